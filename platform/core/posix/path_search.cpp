// The PATH walk of path_search.h.
#include "core/posix/path_search.h"

#include <algorithm>

namespace platform {

bool FindOnPath(std::string_view name, std::string_view pathList,
                bool (*runnable)(const std::string& path)) {
  // Inclusive, so a trailing colon still yields its empty entry: for "/bin:" start runs 0, 5, then
  // 6 ends the loop.
  for (std::size_t start = 0; start <= pathList.size();) {
    // With no colon left, find returns npos, which would wrap to 0 at end + 1.
    const std::size_t end = std::min(pathList.find(':', start), pathList.size());
    const std::string_view folder = pathList.substr(start, end - start);
    const std::string candidate =
        (folder.empty() ? std::string(".") : std::string(folder)) + "/" + std::string(name);
    if (runnable(candidate)) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace platform
