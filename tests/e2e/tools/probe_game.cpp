// Stands in for a game: writes down how it was started (working folder,
// arguments, session, open descriptors) for a test to read, stays up long
// enough to be seen running, then ends with 0.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Listed before the record file is opened, so the list is what we inherited.
std::vector<int> OpenDescriptors() {
  std::vector<int> fds;
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return fds;
  const int own = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const int fd = std::atoi(entry->d_name);
    if (fd != own) fds.push_back(fd);
  }
  closedir(dir);
  return fds;
}

std::string Record(int argc, char** argv) {
  const std::vector<int> fds = OpenDescriptors();
  std::string text = "pid=" + std::to_string(getpid()) + "\n";
  char cwd[4096];
  text += std::string("cwd=") + (getcwd(cwd, sizeof cwd) ? cwd : "?") + "\n";
  for (int i = 0; i < argc; ++i) text += std::string("argv=") + argv[i] + "\n";
  text += std::string("session_leader=") + (getsid(0) == getpid() ? "yes" : "no") + "\n";
  text += "fds=";
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(fds[i]);
  }
  return text + "\nend=1\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string text = Record(argc, argv);
  const char* out = std::getenv("PROBE_OUT");
  const std::string path = out != nullptr && *out != '\0' ? out : "probe-record.txt";
  // Written whole and renamed into place: a reader never sees half a record.
  const std::string partial = path + ".partial";
  if (FILE* file = std::fopen(partial.c_str(), "we")) {
    std::fputs(text.c_str(), file);
    std::fclose(file);
    std::rename(partial.c_str(), path.c_str());
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));
  return 0;
}
