// The form of a Windows folder path that the system takes as a current
// directory. Pure text: no Windows calls, so it is tested on every system.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A path the system names with its long-path prefix, as Wine hands the
// program's own path on a network share ("\\?\UNC\server\share\x"), in the
// form a current directory takes ("\\server\share\x"; "\\?\C:\x" becomes
// "C:\x"); any other path unchanged. The current directory never takes the
// prefixed forms.
std::wstring CurrentDirectoryForm(std::wstring_view path);

}  // namespace platform
