// Addresses of files on a real POSIX file system: a scratch folder made with
// mkdtemp, looked up with stat. The rules themselves, on a fake file system
// and on drives, are in address_test.cpp, which both systems run.
#include "rules/address_rules.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using platform::ResolveAddress;

bool RealExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// The real file system, with a folder and a file whose names need escaping.
TEST(ResolveAddress, ExistingAndMissingRealFiles) {
  std::string pattern = (std::filesystem::temp_directory_path() / "address-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::string root = pattern;
  const std::string folder = root + "/help pages";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  std::FILE* page = std::fopen((folder + "/about me.html").c_str(), "w");
  ASSERT_NE(page, nullptr);
  std::fclose(page);

  EXPECT_EQ(ResolveAddress("help pages/about me.html#end", root, RealExists),
            "file://" + root + "/help%20pages/about%20me.html#end");
  EXPECT_EQ(ResolveAddress("help pages", root, RealExists), "file://" + root + "/help%20pages");
  EXPECT_EQ(ResolveAddress("help pages/missing.html#end", root, RealExists),
            "http:help pages/missing.html#end");

  std::filesystem::remove_all(root);
}

}  // namespace
