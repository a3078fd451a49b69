// Speed of the slideshow table text with large byte cells: a table holding TABLE_TEXT_MB
// megabytes (200 by default) of picture bytes, in cells of 2 MB, is encoded and written to table
// text and parsed and decoded back; beside it, a plain hex encode of the same bytes into one text
// and a plain decode of that text back into one buffer are the floor; an honest fast decoder,
// one lookup per pair of digits in a 64K table, is the decoding floor. Goals: each table step
// within 3 x its plain floor; reading the table text in place (as a show reads its file) and
// decoding every byte cell within 2 x the pair-table decode (BM_TableInPlaceParseAndDecode
// against BM_FloorPairTableDecode).
//
//   build-C/bench/table_text_bench --benchmark_min_time=1 --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "slideshow/core/table.h"

namespace {

constexpr size_t kCellBytes = size_t{2} << 20;

size_t total_bytes() {
  const char* mb = std::getenv("TABLE_TEXT_MB");
  const long value = mb ? std::atol(mb) : 200;
  return static_cast<size_t>(value > 0 ? value : 200) << 20;
}

const std::vector<uint8_t>& picture_bytes() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> b(total_bytes());
    std::mt19937_64 random(7);
    for (size_t i = 0; i + 8 <= b.size(); i += 8) {
      const uint64_t v = random();
      for (int k = 0; k < 8; ++k) b[i + k] = static_cast<uint8_t>(v >> (8 * k));
    }
    return b;
  }();
  return bytes;
}

int32_t cell_count() { return static_cast<int32_t>(picture_bytes().size() / kCellBytes); }

// Plain hex: a table lookup per byte into a string, and back through a digit table.
std::string floor_encode(const uint8_t* bytes, size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string text(2 * count, '\0');
  for (size_t i = 0; i < count; ++i) {
    text[2 * i] = digits[bytes[i] >> 4];
    text[2 * i + 1] = digits[bytes[i] & 15];
  }
  return text;
}

std::vector<uint8_t> floor_decode(const std::string& text) {
  static const auto values = [] {
    std::vector<uint8_t> v(256, 0);
    for (int c = 0; c < 10; ++c) v['0' + c] = static_cast<uint8_t>(c);
    for (int c = 0; c < 6; ++c) v['a' + c] = static_cast<uint8_t>(10 + c);
    return v;
  }();
  std::vector<uint8_t> bytes(text.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<uint8_t>(values[static_cast<uint8_t>(text[2 * i])] << 4 |
                                    values[static_cast<uint8_t>(text[2 * i + 1])]);
  }
  return bytes;
}

// One lookup per pair of digits: a table of 65,536 entries indexed by the two characters.
std::vector<uint8_t> pair_table_decode(const std::string& text) {
  static const std::vector<uint8_t> pairs = [] {
    std::vector<uint8_t> t(65536, 0);
    auto value = [](int c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    const char digits[] = "0123456789abcdef";
    for (int h = 0; h < 16; ++h)
      for (int l = 0; l < 16; ++l)
        t[uint8_t(digits[h]) | uint8_t(digits[l]) << 8] = uint8_t(value(digits[h]) * 16 + value(digits[l]));
    return t;
  }();
  std::vector<uint8_t> bytes(text.size() / 2);
  const auto* in = reinterpret_cast<const uint8_t*>(text.data());
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = pairs[in[2 * i] | in[2 * i + 1] << 8];
  return bytes;
}

void fill(slideshow::class_table& table) {
  const auto& bytes = picture_bytes();
  table.set_size(4, 7 + cell_count());
  for (int32_t i = 0; i < cell_count(); ++i) {
    table.set_cell_text(0, 7 + i, "picture" + std::to_string(i) + ".jpg");
    table.set_cell_stream(1, 7 + i, bytes.data() + i * kCellBytes, kCellBytes);
  }
}

const std::string& table_text() {
  static const std::string text = [] {
    slideshow::class_table table;
    fill(table);
    return table.to_xml();
  }();
  return text;
}

void set_bytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(picture_bytes().size()));
}

void BM_FloorHexEncode(benchmark::State& state) {
  const auto& bytes = picture_bytes();
  for (auto _ : state) {
    std::string text = floor_encode(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(text.data());
  }
  set_bytes(state);
}

void BM_TableEncodeAndWriteText(benchmark::State& state) {
  for (auto _ : state) {
    slideshow::class_table table;
    fill(table);
    std::string text = table.to_xml();
    benchmark::DoNotOptimize(text.data());
  }
  set_bytes(state);
}

void BM_TableWriteTextOnly(benchmark::State& state) {
  slideshow::class_table table;
  fill(table);
  for (auto _ : state) {
    std::string text = table.to_xml();
    benchmark::DoNotOptimize(text.data());
  }
  set_bytes(state);
}

// The floor: the pictures' hex text decoded by `decode`, each iteration.
template <typename Decode>
void FloorDecode(benchmark::State& state, Decode decode) {
  const auto& bytes = picture_bytes();
  const std::string text = floor_encode(bytes.data(), bytes.size());
  for (auto _ : state) {
    std::vector<uint8_t> out = decode(text);
    benchmark::DoNotOptimize(out.data());
  }
  set_bytes(state);
}

// The table text read by `parse` into a table (false: it did not parse), then every picture
// cell decoded.
template <typename Parse>
void TableParseAndDecode(benchmark::State& state, Parse parse) {
  const std::string& text = table_text();
  for (auto _ : state) {
    slideshow::class_table table;
    if (!parse(table, text)) state.SkipWithError("table text did not parse");
    std::vector<uint8_t> out(picture_bytes().size() + 1);
    for (int32_t i = 0; i < cell_count(); ++i) {
      int64_t size = static_cast<int64_t>(kCellBytes + 1);
      table.get_cell_stream(1, 7 + i, out.data() + i * kCellBytes, size);
    }
    benchmark::DoNotOptimize(out.data());
  }
  set_bytes(state);
}

void BM_FloorHexDecode(benchmark::State& state) { FloorDecode(state, floor_decode); }

void BM_FloorPairTableDecode(benchmark::State& state) { FloorDecode(state, pair_table_decode); }

void BM_TableParseAndDecode(benchmark::State& state) {
  TableParseAndDecode(state, [](slideshow::class_table& table, const std::string& text) {
    return table.parse_xml(text) == 1;
  });
}

void BM_TableInPlaceParseAndDecode(benchmark::State& state) {
  TableParseAndDecode(state, [](slideshow::class_table& table, const std::string& text) {
    return table.parse_xml_in_place(text, std::make_shared<slideshow::TextBacking>()) == 1;
  });
}

void BM_TableParseOnly(benchmark::State& state) {
  const std::string& text = table_text();
  for (auto _ : state) {
    slideshow::class_table table;
    table.parse_xml(text);
    benchmark::DoNotOptimize(&table);
  }
  set_bytes(state);
}

BENCHMARK(BM_FloorHexEncode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TableEncodeAndWriteText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TableWriteTextOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorHexDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TableParseAndDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TableParseOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorPairTableDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TableInPlaceParseAndDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
