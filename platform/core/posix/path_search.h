// Looking a program up on a PATH-style list of folders, as a shell would,
// with the test for "runnable" handed in. Pure; POSIX builds only.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Whether runnable(folder + "/" + name) holds for a folder of the
// colon-separated list; an empty entry is the current directory ".".
bool FindOnPath(std::string_view name, std::string_view pathList,
                bool (*runnable)(const std::string& path));

}  // namespace platform
