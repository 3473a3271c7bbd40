// The program's folder in the form the current directory takes.
#include "rules/folder_form.h"

#include <gtest/gtest.h>

namespace {

TEST(CurrentDirectoryForm, DropsTheLongPathPrefixOnly) {
  struct Case {
    const wchar_t* path;
    const wchar_t* form;
  };
  const Case cases[] = {
      {L"\\\\?\\UNC\\server\\share\\Pocket Games", L"\\\\server\\share\\Pocket Games"},
      {L"\\\\?\\unc\\nas\\b\u00fcro", L"\\\\nas\\b\u00fcro"},
      {L"\\\\?\\C:\\Pocket Games", L"C:\\Pocket Games"},
      {L"\\\\server\\share\\x", L"\\\\server\\share\\x"},
      {L"C:\\Program Files\\Pocket Pastimes", L"C:\\Program Files\\Pocket Pastimes"},
      {L"\\\\?\\Volume{0123}\\x", L"\\\\?\\Volume{0123}\\x"},  // no other form names it
      {L"\\\\?\\", L"\\\\?\\"},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::CurrentDirectoryForm(c.path), c.form);
}

}  // namespace
