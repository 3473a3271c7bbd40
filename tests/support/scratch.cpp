// Making and removing scratch folders.
#include "tests/support/scratch.h"

#include <stdlib.h>

namespace support {

// Creates a scratch folder and later deletes it: mkdtemp rewrites the X's inside pattern, and a
// path_ left empty by failure makes the destructor skip removal.
ScratchDir::ScratchDir(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  if (!path_.empty() && !keep_) fs::remove_all(path_, ignored);
}

}  // namespace support
