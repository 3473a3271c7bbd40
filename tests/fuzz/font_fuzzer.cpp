// libFuzzer target: loading a font file (its first byte picks the size) and
// measuring and laying out text with it.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/entry_points.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string fault = fuzz::CheckFont({data, size});
  if (!fault.empty()) {
    std::fprintf(stderr, "font fuzzer: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
