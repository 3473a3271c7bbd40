// libFuzzer target: PNG decoding and the mask, as the menu loads its art.
// Most random edits of a PNG die on a chunk's CRC before the decoder sees
// them, so the mutator repairs the CRCs of most mutants.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/fuzz/entry_points.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size,
                                        std::size_t maxSize);

namespace {

std::uint32_t ReadBigEndian(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void WriteBigEndian(std::uint8_t* p, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// Walks the chunks after the signature and rewrites each stored CRC.
void RepairCrcs(std::uint8_t* data, std::size_t size) {
  std::size_t at = 8;
  while (at + 12 <= size) {
    const std::uint32_t length = ReadBigEndian(data + at);
    if (length > size - at - 12) return;
    const uLong crc = crc32(0, data + at + 4, static_cast<uInt>(length + 4));
    WriteBigEndian(data + at + 8 + length, static_cast<std::uint32_t>(crc));
    at += 12 + length;
  }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
  size = LLVMFuzzerMutate(data, size, maxSize);
  // One mutant in eight keeps its damage, so CRC faults stay covered.
  if (seed % 8 != 0) RepairCrcs(data, size);
  return size;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string fault = fuzz::CheckPng({data, size});
  if (!fault.empty()) {
    std::fprintf(stderr, "png fuzzer: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
