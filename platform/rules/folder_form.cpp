// Long-path prefixes dropped for the current directory.
#include "rules/folder_form.h"

namespace platform {
namespace {

// Folds only ASCII a to z, so the result doesn't depend on the locale. The length test comes first
// to keep text[i] in range.
bool StartsWithIgnoringCase(std::wstring_view text, std::wstring_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    wchar_t a = text[i], b = prefix[i];
    if (a >= L'a' && a <= L'z') a = static_cast<wchar_t>(a - L'a' + L'A');
    if (b >= L'a' && b <= L'z') b = static_cast<wchar_t>(b - L'a' + L'A');
    if (a != b) return false;
  }
  return true;
}

}  // namespace

std::wstring CurrentDirectoryForm(std::wstring_view path) {
  constexpr std::wstring_view kShare = L"\\\\?\\UNC\\";
  constexpr std::wstring_view kLocal = L"\\\\?\\";
  if (StartsWithIgnoringCase(path, kShare)) return L"\\\\" + std::wstring(path.substr(kShare.size()));
  // substr throws when its start lies past the end, so a path shorter than the prefix is taken
  // from 0; the prefix test below then fails and it returns unchanged.
  const std::wstring_view rest = path.substr(kLocal.size() <= path.size() ? kLocal.size() : 0);
  const bool drive = rest.size() >= 2 && rest[1] == L':' &&
                     ((rest[0] >= L'A' && rest[0] <= L'Z') || (rest[0] >= L'a' && rest[0] <= L'z'));
  // Without a drive behind it the prefix stays: "\\?\Volume{...}\" stripped would read as a
  // relative name.
  if (StartsWithIgnoringCase(path, kLocal) && drive) return std::wstring(rest);
  return std::wstring(path);
}

}  // namespace platform
