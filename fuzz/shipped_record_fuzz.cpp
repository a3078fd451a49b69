// Reads any bytes as a copy's record of shipped files, in the current form and in the form of
// earlier launchers (sha256sum lines). Whatever is read must be written back and read again to
// the same record: paths with backslashes and line ends survive the round trip.
// fuzz-sources: data/install/launcher/shipped_record.cpp
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/install/launcher/shipped_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const launcher::ShippedRecord& record :
       {launcher::parse_record(bytes), launcher::parse_sha256sum_record(bytes)}) {
    if (launcher::parse_record(launcher::format_record(record)) != record) std::abort();
  }
  return 0;
}
