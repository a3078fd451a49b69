#include "slideshow/core/picture_exif.h"

#include "slideshow/core/native_file_name.h"

#include <exiv2/exiv2.hpp>

#include <mutex>

struct picture_exif::data {
  Exiv2::ExifData exif;
  Exiv2::IptcData iptc;
};

namespace {

const Exiv2::ExifKey& orientation_key() {
  static const Exiv2::ExifKey key("Exif.Image.Orientation");
  return key;
}

// Serialises the XMP toolkit's namespace registry, which list thumbnails read on several
// threads at once.
void xmp_lock(void* data, bool lock) {
  auto* mutex = static_cast<std::mutex*>(data);
  if (lock) mutex->lock();
  else mutex->unlock();
}

// exiv2 reports damaged metadata on standard error by default; the holder reports failures
// through its results instead. The XMP toolkit is set up once here, before any thread reads a
// file: its own lazy set-up is not safe on several threads.
void quiet_exiv2() {
  static std::once_flag once;
  std::call_once(once, [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    static std::mutex xmp_mutex;
    Exiv2::XmpParser::initialize(xmp_lock, &xmp_mutex);
  });
}

// Throws exiv2's errors on to the caller.
bool read_metadata(Exiv2::Image* image, Exiv2::ExifData& exif, Exiv2::IptcData& iptc) {
  if (image == nullptr) return false;
  image->readMetadata();
  exif = image->exifData();
  iptc = image->iptcData();
  return true;
}

std::string native_path(const QString& file_name) {
  return native_file_name::Encode(file_name).toStdString();
}

}  // namespace

picture_exif::picture_exif() : data_(std::make_unique<data>()) { quiet_exiv2(); }
picture_exif::~picture_exif() = default;

void picture_exif::reset() {
  data_->exif.clear();
  data_->iptc.clear();
}

bool picture_exif::process_file(const QString& file_name) {
  reset();
  try {
    auto image = Exiv2::ImageFactory::open(native_path(file_name), false);
    if (read_metadata(image.get(), data_->exif, data_->iptc)) return true;
  } catch (const std::exception&) {
  }
  reset();
  return false;
}

bool picture_exif::process_exif_block(const QByteArray& tiff) {
  reset();
  if (tiff.isEmpty()) return false;
  try {
    Exiv2::ExifParser::decode(data_->exif, reinterpret_cast<const Exiv2::byte*>(tiff.constData()),
                              static_cast<uint32_t>(tiff.size()));
    return true;
  } catch (const std::exception&) {
    reset();
    return false;
  }
}

bool picture_exif::has_exif() const { return !data_->exif.empty(); }
bool picture_exif::has_iptc() const { return !data_->iptc.empty(); }

std::optional<long> picture_exif::orientation() const {
  const auto found = data_->exif.findKey(orientation_key());
  if (found == data_->exif.end() || found->count() == 0) return std::nullopt;
  try {
    return found->toLong();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void picture_exif::set_orientation_if_present(long value) {
  auto found = data_->exif.findKey(orientation_key());
  if (found == data_->exif.end()) return;
  found->setValue(std::to_string(value));
}

bool picture_exif::write_into_jpeg(const QString& file_name) const {
  try {
    auto image = Exiv2::ImageFactory::open(native_path(file_name), false);
    if (image.get() == nullptr || image->imageType() != Exiv2::ImageType::jpeg) return false;
    image->readMetadata();
    image->setExifData(data_->exif);
    image->setIptcData(data_->iptc);
    image->writeMetadata();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
