// Scratch folders for the tests, the bench and the soak run: a fresh folder
// under the system's temporary area, removed with everything in it unless
// it is kept for a look afterwards. It copies and stages nothing itself.
#pragma once

#include <filesystem>
#include <string>

namespace support {

namespace fs = std::filesystem;

class ScratchDir {
 public:
  // A new folder named `prefix` and six random characters (mkdtemp). path()
  // is empty when it could not be made.
  explicit ScratchDir(const std::string& prefix);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const fs::path& path() const { return path_; }
  // Leaves the folder in place on destruction, e.g. after a failed run.
  void Keep() { keep_ = true; }

 private:
  fs::path path_;
  bool keep_ = false;
};

}  // namespace support
