// The end-to-end harness's workings: temporary folders, the staged program
// copy, the private Xvfb, the program as a child process, and the X11 reading
// and input the tests drive it with.
#include "tests/e2e/harness.h"

#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <thread>

#include "platform/backend/picture_data.h"

extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

void SleepFor(Ms duration) { std::this_thread::sleep_for(duration); }

// A window can vanish between listing and asking about it; such errors are
// expected here and must not end the test process, as Xlib's default would.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

Atom Intern(Display* display, const char* name) { return XInternAtom(display, name, False); }

// Runs argv with posix_spawn; the file actions and attributes say how the
// child starts. Returns the pid, or -1 with `error` set.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            posix_spawn_file_actions_t* actions, posix_spawnattr_t* attr, std::string& error) {
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& var : env) envp.push_back(const_cast<char*>(var.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, args[0], actions, attr, args.data(), envp.data());
  if (rc != 0) {
    error = "cannot start " + argv[0] + ": " + std::strerror(rc);
    return -1;
  }
  return pid;
}

std::vector<std::string> CurrentEnvironment() {
  std::vector<std::string> env;
  for (char** var = environ; *var != nullptr; ++var) env.emplace_back(*var);
  return env;
}

void SetVariable(std::vector<std::string>& env, const std::string& name,
                 const std::optional<std::string>& value) {
  const std::string prefix = name + "=";
  std::erase_if(env, [&](const std::string& var) { return var.starts_with(prefix); });
  if (value) env.push_back(prefix + *value);
}

std::string FindExecutable(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return name;
}

int ChannelShift(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// Ends a child that was asked to stop with SIGTERM, killing it when it
// outlives `grace`.
void StopChild(pid_t pid, Ms grace) {
  kill(pid, SIGTERM);
  const auto deadline = Clock::now() + grace;
  while (waitpid(pid, nullptr, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return;
    }
    SleepFor(Ms(2));
  }
}

// stdin from /dev/null, stdout and stderr to `log`, nothing else inherited.
void RedirectToLog(posix_spawn_file_actions_t* actions, const fs::path& log) {
  posix_spawn_file_actions_addopen(actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(actions, 1, 2);
  posix_spawn_file_actions_addclosefrom_np(actions, 3);
}

std::string SafeFileName(std::string name) {
  for (char& c : name) {
    if (c == '/' || c == ' ' || c == ':') c = '_';
  }
  return name;
}

}  // namespace

// ---- Pixels ---------------------------------------------------------------

std::ostream& operator<<(std::ostream& out, const Rgb& colour) {
  return out << '(' << int(colour.r) << ", " << int(colour.g) << ", " << int(colour.b) << ')';
}

bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

Rgb RgbImage::At(int x, int y) const {
  const std::size_t i = (std::size_t(y) * width + x) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

std::optional<RgbImage> LoadPngFile(const fs::path& path) {
  const std::string bytes = ReadFile(path);
  auto decoded = platform::DecodePng(std::span(
      reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  if (!decoded) return std::nullopt;
  RgbImage image{decoded->width, decoded->height, {}};
  image.rgb.reserve(std::size_t(image.width) * image.height * 3);
  for (std::size_t i = 0; i + 3 < decoded->rgba.size(); i += 4) {
    image.rgb.insert(image.rgb.end(), decoded->rgba.begin() + i, decoded->rgba.begin() + i + 3);
  }
  return image;
}

bool WritePng(const RgbImage& image, const fs::path& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = image.width;
  png.height = image.height;
  png.format = PNG_FORMAT_RGB;
  const bool ok = png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(),
                                          image.width * 3, nullptr) != 0;
  png_image_free(&png);
  return ok;
}

// ---- Files ----------------------------------------------------------------

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "pocket-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed: " + std::string(std::strerror(errno)));
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> ReadLines(const fs::path& path) {
  std::istringstream in(ReadFile(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

StagedProgram::StagedProgram(const fs::path& parent) : dir_(parent / "program") {
  const fs::path built = POCKET_DIST_DIR;
  if (!fs::exists(built / "pocket-pastimes")) {
    throw std::runtime_error(built.string() + " holds no pocket-pastimes: build the program first");
  }
  // copy_file keeps permission bits, so the executables stay executable.
  fs::copy(built, dir_, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

void StagedProgram::RemoveFile(const fs::path& relative) const {
  if (!fs::remove(dir_ / relative)) {
    throw std::runtime_error("nothing to remove at " + (dir_ / relative).string());
  }
}

void StagedProgram::ReplaceFile(const fs::path& relative, const std::string& bytes) const {
  fs::create_directories((dir_ / relative).parent_path());
  WriteFile(dir_ / relative, bytes);
}

void StagedProgram::TruncateFile(const fs::path& relative, std::uintmax_t size) const {
  fs::resize_file(dir_ / relative, size);
}

void StagedProgram::InstallProbeGame(const std::string& dir, const std::string& exe) const {
  const fs::path target = dir_ / "games" / dir / exe;
  fs::create_directories(target.parent_path());
  fs::copy_file(E2E_PROBE_GAME, target, fs::copy_options::overwrite_existing);
  fs::permissions(target, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}

// ---- The X server ---------------------------------------------------------

Xvfb::Xvfb(const fs::path& logFile, ScreenSize size) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error_ = "pipe failed";
    return;
  }
  // The server writes its display number on descriptor 3 of its own.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  posix_spawn_file_actions_addclosefrom_np(&actions, 4);
  const std::string screen = std::to_string(size.width) + "x" + std::to_string(size.height) + "x24";
  const std::vector<std::string> argv = {FindExecutable("Xvfb"), "-displayfd", "3", "-noreset",
                                         "-screen", "0", screen, "-nolisten", "tcp"};
  pid_ = Spawn(argv, CurrentEnvironment(), &actions, nullptr, error_);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);

  std::string number;
  const auto deadline = Clock::now() + Ms(10000);
  while (pid_ > 0 && number.find('\n') == std::string::npos && Clock::now() < deadline) {
    pollfd ready{fds[0], POLLIN, 0};
    if (poll(&ready, 1, 50) <= 0) continue;
    char buffer[32];
    const ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, std::size_t(got));
  }
  close(fds[0]);
  if (pid_ <= 0) return;
  if (number.find('\n') == std::string::npos) {
    error_ = "Xvfb gave no display number; its log: " + ReadFile(logFile);
    return;
  }
  name_ = ":" + number.substr(0, number.find('\n'));
  XSetErrorHandler(IgnoreXError);
  display_ = XOpenDisplay(name_.c_str());
  int event = 0, error = 0, major = 0, minor = 0;
  if (display_ == nullptr) {
    error_ = "cannot connect to Xvfb at " + name_;
  } else if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
    error_ = "Xvfb at " + name_ + " has no XTEST";
    XCloseDisplay(display_);
    display_ = nullptr;
  }
}

Xvfb::~Xvfb() {
  if (display_ != nullptr) XCloseDisplay(display_);
  if (pid_ > 0) StopChild(pid_, Ms(3000));
}

int RunTool(const std::vector<std::string>& argv, const std::string& display, const fs::path& log,
            Ms timeout) {
  std::vector<std::string> env = CurrentEnvironment();
  SetVariable(env, "DISPLAY", display);
  std::vector<std::string> resolved = argv;
  resolved[0] = FindExecutable(argv[0]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  RedirectToLog(&actions, log);
  std::string error;
  const pid_t pid = Spawn(resolved, env, &actions, nullptr, error);
  posix_spawn_file_actions_destroy(&actions);
  if (pid <= 0) {
    WriteFile(log, error);
    return 127;
  }
  int status = 0;
  const bool ended = WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeout, Ms(2));
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return kTimedOut;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

WindowManager::WindowManager(const std::string& display, const fs::path& home,
                             const std::string& rcXml) {
  const fs::path config = home / ".config";
  fs::create_directories(config / "openbox");
  fs::create_directories(home / ".cache");
  fs::create_directories(home / ".local/share");
  WriteFile(config / "openbox/rc.xml", rcXml);

  std::vector<std::string> env = CurrentEnvironment();
  SetVariable(env, "DISPLAY", display);
  SetVariable(env, "HOME", home.string());
  SetVariable(env, "XDG_CONFIG_HOME", config.string());
  SetVariable(env, "XDG_CACHE_HOME", (home / ".cache").string());
  SetVariable(env, "XDG_DATA_HOME", (home / ".local/share").string());
  SetVariable(env, "SESSION_MANAGER", std::nullopt);
  const std::vector<std::string> argv = {FindExecutable("openbox"), "--sm-disable", "--config-file",
                                         (config / "openbox/rc.xml").string()};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  RedirectToLog(&actions, home / "openbox.log");
  pid_ = Spawn(argv, env, &actions, nullptr, error_);
  posix_spawn_file_actions_destroy(&actions);
  if (pid_ <= 0) return;

  // A connection of our own, so the wait does not disturb the test's.
  Display* watcher = XOpenDisplay(display.c_str());
  if (watcher == nullptr) {
    error_ = "cannot connect to " + display + " to watch the window manager";
    return;
  }
  bool exited = false;
  const bool managing = WaitUntil(
      [&] {
        exited = waitpid(pid_, nullptr, WNOHANG) == pid_;
        return exited || SupportingWmCheck(watcher) != 0;
      },
      Ms(10000), Ms(10)) && !exited;
  const bool framing = managing && FramesAWindow(watcher);
  XCloseDisplay(watcher);
  if (exited) pid_ = -1;
  if (!managing) {
    error_ = std::string(exited ? "openbox ended" : "openbox did not announce itself within 10 s") +
             "; its log:\n" + ReadFile(home / "openbox.log");
  } else if (!framing) {
    error_ = "openbox never framed a window within 30 s; its log:\n" + ReadFile(home / "openbox.log");
  }
}

// Openbox announces itself before it manages windows, and a window mapped in
// between is neither framed nor shown: SDL would wait for it forever. A probe
// window is mapped again until openbox frames it (reparents it), then goes.
bool WindowManager::FramesAWindow(Display* display) {
  const Window root = DefaultRootWindow(display);
  const Window probe = XCreateSimpleWindow(display, root, 0, 0, 16, 16, 0, 0, 0);
  const auto framed = [&] {
    Window probeRoot = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, probe, &probeRoot, &parent, &children, &count)) return false;
    if (children) XFree(children);
    return parent != root;
  };
  bool done = false;
  for (int attempt = 0; attempt < 60 && !done; ++attempt) {
    XUnmapWindow(display, probe);
    XMapWindow(display, probe);
    XSync(display, False);
    done = WaitUntil(framed, Ms(500), Ms(10));
  }
  XDestroyWindow(display, probe);
  XSync(display, False);
  return done;
}

WindowManager::~WindowManager() {
  if (pid_ > 0) StopChild(pid_, Ms(3000));
}

Window SupportingWmCheck(Display* display) {
  const std::vector<long> root =
      WindowProperty32(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", "WINDOW");
  if (root.size() != 1) return 0;
  const auto check = static_cast<Window>(root[0]);
  const std::vector<long> self =
      WindowProperty32(display, check, "_NET_SUPPORTING_WM_CHECK", "WINDOW");
  return self.size() == 1 && static_cast<Window>(self[0]) == check ? check : 0;
}

// ---- The program under test -----------------------------------------------

Program::Program(const fs::path& executable, const ProgramOptions& options, const fs::path& logDir)
    : stdoutPath_(logDir / "stdout.txt"), stderrPath_(logDir / "stderr.txt") {
  std::vector<std::string> env = CurrentEnvironment();
  // Nothing from the test's own session may steer SDL to another display.
  SetVariable(env, "DISPLAY", options.display);
  SetVariable(env, "WAYLAND_DISPLAY", std::nullopt);
  SetVariable(env, "SDL_VIDEODRIVER", std::nullopt);
  std::string path;
  for (const auto& dir : options.pathPrefix) path += dir.string() + ":";
  const char* inherited = std::getenv("PATH");
  SetVariable(env, "PATH", path + (inherited ? inherited : "/usr/bin:/bin"));
  for (const auto& [name, value] : options.env) SetVariable(env, name, value);

  // A relative argv[0] is run from the working folder, as a shell would.
  const std::string argv0 = options.argv0.empty() ? executable.string() : options.argv0;
  // A shell's `exec` does the PATH search with the child's own PATH, as a
  // person's shell would, and leaves argv[0] the bare name.
  const std::vector<std::string> argv =
      options.searchPath ? std::vector<std::string>{"/bin/sh", "-c", "exec \"$0\"", argv0}
                         : std::vector<std::string>{argv0};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, stdoutPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, stderrPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  if (!options.workDir.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.workDir.c_str());
  }
  // A test runner may have been started in the background with SIGINT
  // ignored; the program must see the signals a person would send.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGPIPE);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_ = Spawn(argv, env, &actions, &attr, error_);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
}

Program::~Program() {
  if (pid_ > 0 && !exitValue_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

void Program::Reap(int status) {
  exitValue_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

bool Program::Running() {
  if (pid_ <= 0 || exitValue_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    Reap(status);
    return false;
  }
  return true;
}

int Program::WaitForExit(Ms timeout) {
  if (pid_ <= 0) {
    ADD_FAILURE() << "the program was never started: " << error_;
    return kTimedOut;
  }
  if (WaitUntil([&] { return !Running(); }, timeout, Ms(2))) return *exitValue_;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  Reap(status);
  ADD_FAILURE() << "the program did not end within " << timeout.count() << " ms; killed it";
  return kTimedOut;
}

void Program::Signal(int signal) const {
  if (pid_ > 0 && !exitValue_) kill(pid_, signal);
}

std::string DescribeExit(int exitValue) {
  if (exitValue == kTimedOut) return "killed after a timeout";
  if (exitValue < 0) return std::string("ended by signal ") + strsignal(-exitValue);
  return "exit code " + std::to_string(exitValue);
}

// ---- Windows --------------------------------------------------------------

std::optional<std::string> NetWmName(Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom utf8 = Intern(display, "UTF8_STRING");
  if (XGetWindowProperty(display, window, Intern(display, "_NET_WM_NAME"), 0, 1 << 16, False,
                         utf8, &type, &format, &count, &after, &data) != Success) {
    return std::nullopt;
  }
  std::optional<std::string> name;
  if (data != nullptr && type == utf8 && format == 8) {
    name = std::string(reinterpret_cast<char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return name;
}

std::string WindowTitle(Display* display, Window window) {
  if (auto name = NetWmName(display, window)) return *name;
  XTextProperty property{};
  if (XGetWMName(display, window, &property) == 0 || property.value == nullptr) return {};
  std::string name(reinterpret_cast<char*>(property.value), property.nitems);
  XFree(property.value);
  return name;
}

bool IsWindowViewable(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

std::vector<Window> AllWindows(Display* display) {
  std::vector<Window> found;
  std::vector<Window> pending{DefaultRootWindow(display)};
  while (!pending.empty()) {
    const Window parent = pending.back();
    pending.pop_back();
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) continue;
    for (unsigned i = 0; i < count; ++i) {
      found.push_back(children[i]);
      pending.push_back(children[i]);
    }
    if (children != nullptr) XFree(children);
  }
  return found;
}

bool WaitUntil(const std::function<bool()>& condition, Ms timeout, Ms poll) {
  const auto deadline = Clock::now() + timeout;
  while (true) {
    if (condition()) return true;
    if (Clock::now() >= deadline) return false;
    SleepFor(poll);
  }
}

Window WaitForWindow(Display* display, const std::function<bool(Window)>& match, Ms timeout) {
  Window result = 0;
  WaitUntil(
      [&] {
        for (Window window : AllWindows(display)) {
          if (IsWindowViewable(display, window) && match(window)) {
            result = window;
            return true;
          }
        }
        return false;
      },
      timeout, Ms(10));
  return result;
}

Window FindWindowByTitle(Display* display, const std::string& title, Ms timeout) {
  return WaitForWindow(
      display, [&](Window window) { return WindowTitle(display, window) == title; }, timeout);
}

Geometry ClientGeometry(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return {};
  Geometry geometry{0, 0, attributes.width, attributes.height};
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &geometry.x,
                        &geometry.y, &child);
  return geometry;
}

SizeHints NormalHints(Display* display, Window window) {
  XSizeHints hints{};
  long supplied = 0;
  SizeHints result;
  if (XGetWMNormalHints(display, window, &hints, &supplied) == 0) return result;
  if (hints.flags & PMinSize) result.min = std::pair(hints.min_width, hints.min_height);
  if (hints.flags & PMaxSize) result.max = std::pair(hints.max_width, hints.max_height);
  return result;
}

std::vector<long> WindowProperty32(Display* display, Window window, const char* name,
                                   const char* type) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> items;
  if (XGetWindowProperty(display, window, Intern(display, name), 0, 1024, False,
                         Intern(display, type), &actualType, &format, &count, &after,
                         &data) != Success) {
    return items;
  }
  // Xlib hands 32-bit items over as longs.
  if (data != nullptr && format == 32 && actualType == Intern(display, type)) {
    const long* values = reinterpret_cast<const long*>(data);
    items.assign(values, values + count);
  }
  if (data != nullptr) XFree(data);
  return items;
}

std::vector<std::string> WindowAtomNames(Display* display, Window window, const char* name) {
  std::vector<std::string> names;
  for (const long atom : WindowProperty32(display, window, name, "ATOM")) {
    char* text = XGetAtomName(display, static_cast<Atom>(atom));
    if (text == nullptr) continue;
    names.emplace_back(text);
    XFree(text);
  }
  return names;
}

// ---- Screen ---------------------------------------------------------------

RgbImage ReadScreen(Display* display, int x, int y, int width, int height) {
  RgbImage image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
  XImage* grab = XGetImage(display, DefaultRootWindow(display), x, y, unsigned(width),
                           unsigned(height), AllPlanes, ZPixmap);
  if (grab == nullptr) {
    ADD_FAILURE() << "XGetImage failed for " << width << "x" << height << " at " << x << "," << y;
    return image;
  }
  const int redShift = ChannelShift(grab->red_mask);
  const int greenShift = ChannelShift(grab->green_mask);
  const int blueShift = ChannelShift(grab->blue_mask);
  std::uint8_t* out = image.rgb.data();
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const unsigned long pixel = XGetPixel(grab, column, row);
      *out++ = std::uint8_t((pixel & grab->red_mask) >> redShift);
      *out++ = std::uint8_t((pixel & grab->green_mask) >> greenShift);
      *out++ = std::uint8_t((pixel & grab->blue_mask) >> blueShift);
    }
  }
  XDestroyImage(grab);
  return image;
}

Rgb ReadPixel(Display* display, int x, int y) { return ReadScreen(display, x, y, 1, 1).At(0, 0); }

bool WaitForPixel(Display* display, int x, int y, const std::function<bool(Rgb)>& match,
                  Ms timeout, Rgb* last) {
  Rgb seen;
  const bool ok = WaitUntil(
      [&] {
        seen = ReadPixel(display, x, y);
        return match(seen);
      },
      timeout, Ms(5));
  if (last != nullptr) *last = seen;
  return ok;
}

// ---- Input ----------------------------------------------------------------

void MovePointer(Display* display, Window window, int x, int y) {
  const Geometry origin = ClientGeometry(display, window);
  XTestFakeMotionEvent(display, DefaultScreen(display), origin.x + x, origin.y + y, CurrentTime);
  XSync(display, False);
}

void Click(Display* display, unsigned button, Ms hold) {
  XTestFakeButtonEvent(display, button, True, CurrentTime);
  XSync(display, False);
  SleepFor(hold);
  XTestFakeButtonEvent(display, button, False, CurrentTime);
  XSync(display, False);
}

void PressKey(Display* display, KeySym key) {
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, CurrentTime);
  XSync(display, False);
}

void ReleaseKey(Display* display, KeySym key) {
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), False, CurrentTime);
  XSync(display, False);
}

void TapKey(Display* display, KeySym key, Ms hold) {
  PressKey(display, key);
  SleepFor(hold);
  ReleaseKey(display, key);
}

void FocusWindow(Display* display, Window window) {
  XRaiseWindow(display, window);
  XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
  XSync(display, False);
}

void SendDeleteWindow(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = Intern(display, "WM_PROTOCOLS");
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(Intern(display, "WM_DELETE_WINDOW"));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
}

// ---- Helpers standing in for games and the desktop ------------------------

std::optional<ProbeRecord> ParseProbeRecord(const std::string& text) {
  ProbeRecord record;
  bool complete = false;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    if (key == "pid") record.pid = std::stoi(value);
    if (key == "cwd") record.cwd = value;
    if (key == "argv") record.argv.push_back(value);
    if (key == "session_leader") record.sessionLeader = value == "yes";
    if (key == "fds") {
      std::istringstream list(value);
      for (std::string fd; std::getline(list, fd, ',');) record.fds.push_back(std::stoi(fd));
    }
    if (key == "end") complete = true;
  }
  if (!complete) return std::nullopt;
  return record;
}

std::optional<ProbeRecord> WaitForProbeRecord(const fs::path& file, Ms timeout) {
  std::optional<ProbeRecord> record;
  WaitUntil([&] { return fs::exists(file) && (record = ParseProbeRecord(ReadFile(file))); },
            timeout, Ms(10));
  return record;
}

std::vector<std::vector<std::string>> ReadOpenerCalls(const fs::path& log) {
  std::vector<std::vector<std::string>> calls;
  const std::vector<std::string> lines = ReadLines(log);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].starts_with("argc=")) continue;
    const std::size_t count = std::stoul(lines[i].substr(5));
    std::vector<std::string> args;
    for (std::size_t k = 0; k < count && i + 1 < lines.size(); ++k) args.push_back(lines[++i]);
    calls.push_back(std::move(args));
  }
  return calls;
}

// ---- The fixture ----------------------------------------------------------

void E2eTest::SetUp() {
  temp_ = std::make_unique<TempDir>();
  xvfb_ = std::make_unique<Xvfb>(temp() / "xvfb.log", XvfbScreen());
  ASSERT_TRUE(xvfb_->ok()) << xvfb_->error();
  stage_ = std::make_unique<StagedProgram>(temp());
  elsewhere_ = temp() / "elsewhere";
  fs::create_directories(elsewhere_);
  binDir_ = temp() / "bin";
  fs::create_directories(binDir_);
  fs::copy_file(E2E_OPENER_SCRIPT, binDir_ / "xdg-open");
  fs::permissions(binDir_ / "xdg-open", fs::perms::owner_all);
  openerLog_ = temp() / "opener-log.txt";
}

void E2eTest::TearDown() {
  // The program before its display, or it dies of a lost connection.
  program_.reset();
  windowManager_.reset();
  xvfb_.reset();
  stage_.reset();
  temp_.reset();
}

void E2eTest::SetXftDpi(const std::string& dpi) {
  const fs::path resources = temp() / "resources";
  WriteFile(resources, "Xft.dpi: " + dpi + "\n");
  const fs::path log = temp() / "xrdb.log";
  const int exit = RunTool({"xrdb", "-nocpp", "-merge", resources.string()}, xvfb_->name(), log,
                           Ms(10000));
  ASSERT_EQ(exit, 0) << "xrdb " << DescribeExit(exit) << ": " << ReadFile(log);
}

// Nothing but what the tests rely on: new windows take the focus, and no key
// is bound, so every key reaches the program.
constexpr const char* kOpenboxConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <theme><name>Clearlooks</name></theme>
  <desktops><number>1</number></desktops>
  <keyboard></keyboard>
  <mouse></mouse>
</openbox_config>
)";

void E2eTest::StartWindowManager() {
  windowManager_ = std::make_unique<WindowManager>(xvfb_->name(), temp() / "wm-home", kOpenboxConfig);
  ASSERT_TRUE(windowManager_->ok()) << windowManager_->error();
}

ProgramOptions E2eTest::DefaultOptions() const {
  ProgramOptions options;
  options.display = xvfb_->name();
  options.workDir = elsewhere_;
  options.pathPrefix = {binDir_};
  options.env = {{"OPENER_LOG", openerLog_.string()}};
  return options;
}

Program& E2eTest::StartProgram(const ProgramOptions& options) {
  program_.reset();
  const fs::path logDir = temp() / ("run" + std::to_string(++runs_));
  fs::create_directories(logDir);
  program_ = std::make_unique<Program>(stage_->executable(), options, logDir);
  EXPECT_TRUE(program_->started()) << program_->error();
  return *program_;
}

Window E2eTest::WaitForMenuWindow(Ms timeout) {
  const Window window = FindWindowByTitle(dpy(), kTitle, timeout);
  if (window == 0) {
    ADD_FAILURE() << "no viewable window titled \"" << kTitle << "\" within " << timeout.count()
                  << " ms\n" << ProgramOutput();
  }
  return window;
}

std::string E2eTest::SaveBeside(const RgbImage& image, const std::string& label) const {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir = E2E_FAILURE_DIR;
  fs::create_directories(dir);
  const fs::path file =
      dir / SafeFileName(std::string(info->test_suite_name()) + "." + info->name() + "-" + label + ".png");
  if (!WritePng(image, file)) return "(could not write " + file.string() + ")";
  return file.string();
}

std::string E2eTest::SaveScreenshot(const std::string& label) const {
  const Screen* screen = DefaultScreenOfDisplay(dpy());
  return SaveBeside(ReadScreen(dpy(), 0, 0, WidthOfScreen(screen), HeightOfScreen(screen)), label);
}

std::string E2eTest::ProgramOutput() const {
  if (!program_) return "(the program was not started)";
  return "program stdout:\n" + program_->Stdout() + "\nprogram stderr:\n" + program_->Stderr();
}

::testing::AssertionResult E2eTest::AwaitFocus(Window window, Ms timeout) const {
  const bool focused = WaitUntil(
      [&] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(dpy(), &focus, &revert);
        return focus == window;
      },
      timeout);
  if (focused) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the menu's window never got the input focus";
}

Rgb E2eTest::WindowPixel(Window window, int x, int y) const {
  const Geometry origin = ClientGeometry(dpy(), window);
  return ReadPixel(dpy(), origin.x + x, origin.y + y);
}

::testing::AssertionResult E2eTest::WindowPixelBecomes(Window window, int x, int y, Rgb expected,
                                                       int tolerance, Ms timeout) const {
  const Geometry origin = ClientGeometry(dpy(), window);
  Rgb seen;
  if (WaitForPixel(dpy(), origin.x + x, origin.y + y,
                   [&](Rgb pixel) { return Near(pixel, expected, tolerance); }, timeout, &seen)) {
    return ::testing::AssertionSuccess();
  }
  const std::string label = "pixel-" + std::to_string(x) + "-" + std::to_string(y);
  return ::testing::AssertionFailure()
         << "window pixel (" << x << ", " << y << ") is " << seen << ", expected " << expected
         << " +-" << tolerance << " within " << timeout.count() << " ms; screen saved to "
         << SaveScreenshot(label);
}

}  // namespace e2e
