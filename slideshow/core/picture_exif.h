// EXIF and IPTC data of JPEG files through exiv2: reading, copying into a newly written JPEG and
// rewriting the orientation tag.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class picture_exif {
 public:
  picture_exif();
  ~picture_exif();
  picture_exif(const picture_exif&) = delete;
  picture_exif& operator=(const picture_exif&) = delete;

  // Forgets the data of the last file read.
  void reset();
  // Replaces the data by the EXIF and IPTC data of `file_name`; false when the file cannot be
  // read as a picture with metadata (the data is then empty).
  bool process_file(const QString& file_name);
  // Replaces the data by an EXIF block in its TIFF form (a JPEG's APP1 marker after its
  // "Exif\0\0"); IPTC data is then empty.
  bool process_exif_block(const QByteArray& tiff);

  bool has_exif() const;
  bool has_iptc() const;

  // The Orientation tag's value (1 upright, 3 half turn, 6 needs a clockwise quarter turn, 8 a
  // counter-clockwise one, 2/4/5/7 mirrored); empty when the tag is absent.
  std::optional<long> orientation() const;
  // Sets the Orientation tag where it exists; an absent tag stays absent.
  void set_orientation_if_present(long value);

  // Writes the held EXIF and IPTC data into the JPEG `file_name`, replacing what it has.
  bool write_into_jpeg(const QString& file_name) const;

 private:
  struct data;
  std::unique_ptr<data> data_;
};
