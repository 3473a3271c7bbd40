// Reading whole files, the one way pictures and fonts are read: what counts
// as a file, the size cap, and that a FIFO or a failed read leaves nothing
// blocked or open behind.
#include "core/read_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

int OpenDescriptors() {
  return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"),
                                        fs::directory_iterator()));
}

class ReadFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(testing::TempDir()) / "read-file-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const char* name, const Bytes& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return dir_ / name;
  }
  // A sparse file of the given size: past the cap without writing it.
  fs::path Sized(const char* name, std::uint64_t size) const {
    const fs::path path = Write(name, {});
    EXPECT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0);
    return path;
  }

  fs::path dir_;
};

TEST_F(ReadFileTest, ReadsRegularFilesWholeAndNothingElse) {
  const Bytes some = {0, 1, 2, 0xFF, '\n', 0x80};
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    const char* name;
    std::function<fs::path()> make;
    std::optional<std::size_t> size;  // none: not read
    const Bytes* content = nullptr;   // checked byte for byte when given
  } cases[] = {
      {"regular file", [&] { return Write("some", some); }, some.size(), &some},
      {"empty file", [&] { return Write("empty", {}); }, 0},
      {"missing", [&] { return dir_ / "missing"; }, std::nullopt},
      {"directory", [&] { return dir_; }, std::nullopt},
      // Opening a FIFO with no writer would wait for one without O_NONBLOCK:
      // the test would hang here.
      {"FIFO with no writer", [&] { return fifo; }, std::nullopt},
      {"at the cap", [&] { return Sized("at-cap", platform::kMaxFileBytes); },
       platform::kMaxFileBytes},
      {"one byte over the cap", [&] { return Sized("over-cap", platform::kMaxFileBytes + 1); },
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = c.make();
    const int descriptorsBefore = OpenDescriptors();
    const std::optional<Bytes> bytes = platform::ReadWholeFile(path.string());
    EXPECT_EQ(OpenDescriptors(), descriptorsBefore) << "the file is closed again";
    ASSERT_EQ(bytes.has_value(), c.size.has_value());
    if (!bytes) continue;
    EXPECT_EQ(bytes->size(), *c.size);
    if (c.content) {
      EXPECT_EQ(*bytes, *c.content);
    }
  }
}

}  // namespace
