// The Windows side of reading files and of folders: UTF-8 paths with spaces
// and non-ASCII letters reach the wide calls intact, and files are read as
// bytes (text mode would turn CR LF into LF and stop at Ctrl-Z). Built for
// Windows only; read_file_test.cpp covers the POSIX side.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/read_file.h"
#include "core/system_host.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

// A scratch folder named "Pocket Übung <n>" in the temporary folder,
// removed with the fixture, and the current directory put back.
class WindowsPathsTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           fs::path(u8"Pocket \u00DCbung " + std::u8string(reinterpret_cast<const char8_t*>(
                                                  testing::UnitTest::GetInstance()
                                                      ->current_test_info()
                                                      ->name())));
    fs::create_directories(dir_);
    before_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(before_);
    fs::remove_all(dir_);
  }

  fs::path Write(const char* name, const Bytes& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return dir_ / name;
  }

  fs::path dir_;
  fs::path before_;
};

TEST_F(WindowsPathsTest, ReadsEveryByteFromAUtf8Path) {
  const Bytes bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0x00, '\r', 0xFF};
  const fs::path file = Write("picture \u00E9.png", bytes);
  EXPECT_EQ(platform::ReadWholeFile(Utf8(file)), bytes);
  EXPECT_EQ(platform::ReadWholeFile(Utf8(dir_)), std::nullopt) << "a folder is no file";
  EXPECT_EQ(platform::ReadWholeFile(Utf8(dir_ / "missing.png")), std::nullopt);
}

TEST_F(WindowsPathsTest, EntersAndNamesAFolderWithSpacesAndLetters) {
  Write("about.html", {'x'});
  ASSERT_TRUE(platform::EnterFolder(Utf8(dir_)));
  EXPECT_EQ(platform::CurrentFolder(), Utf8(fs::canonical(dir_)));
  EXPECT_TRUE(platform::PathExists(Utf8(dir_ / "about.html")));
  EXPECT_FALSE(platform::PathExists(Utf8(dir_ / "absent.html")));
  EXPECT_FALSE(platform::EnterFolder(Utf8(dir_ / "absent")));
}

}  // namespace
