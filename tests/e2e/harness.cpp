// The end-to-end harness's workings: the staged program copy, the window
// manager, the program as a child process, and the X11 reading and input the
// tests drive it with.
#include "tests/e2e/harness.h"

#include <png.h>

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <thread>

#include "core/picture_files.h"

namespace e2e {
namespace {

void SleepFor(Ms duration) { std::this_thread::sleep_for(duration); }

// False asks the server to create the atom when it does not exist yet, so a name no client has
// used still gives a valid atom and the property lookup simply finds nothing.
Atom Intern(Display* display, const char* name) { return XInternAtom(display, name, False); }

// One channel of a pixel as 8 bits, to the nearest step: 5 bits of a 16-bit
// screen and 10 of a 30-bit one become 0..255 as on a 24-bit screen.
struct Channel {
  // The loop shifts the parameter, which hides the member of the same name; the member was copied
  // first and keeps the mask in place. For a mask of 0xF800 that gives shift 11 and largest 31.
  // The test for 0 keeps an empty mask from looping forever.
  explicit Channel(unsigned long mask) : mask(mask) {
    while (mask != 0 && (mask & 1) == 0) {
      mask >>= 1;
      ++shift;
    }
    largest = mask;
  }
  std::uint8_t Of(unsigned long pixel) const {
    // An empty mask has no largest value to divide by, so the channel reads as 0.
    if (largest == 0) return 0;
    const unsigned long value = (pixel & mask) >> shift;
    // Adding half of `largest` before dividing rounds to the nearest step: in a 5-bit channel 16
    // becomes (4080 + 15) / 31 = 132, and 31 becomes 255.
    return std::uint8_t((value * 255 + largest / 2) / largest);
  }
  unsigned long mask;
  int shift = 0;
  unsigned long largest = 0;
};

// Parameterised tests have slashes in their names, which would otherwise turn into subfolders:
// "Suite/Case.Draws/0" becomes "Suite_Case.Draws_0".
std::string SafeFileName(std::string name) {
  for (char& c : name) {
    if (c == '/' || c == ' ' || c == ':') c = '_';
  }
  return name;
}

}  // namespace

// ---- Pixels ---------------------------------------------------------------

std::ostream& operator<<(std::ostream& out, const Rgb& colour) {
  // Without the casts the 8-bit channels would print as characters instead of numbers.
  return out << '(' << int(colour.r) << ", " << int(colour.g) << ", " << int(colour.b) << ')';
}

bool Near(Rgb a, Rgb b, int tolerance) {
  // The channels are promoted to int before the subtraction, so 3 - 5 is -2 and not a wrapped 254.
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

Rgb RgbImage::At(int x, int y) const {
  // The caller keeps x and y inside the picture. In one 10 pixels wide, (2, 1) starts at byte (10
  // + 2) * 3 = 36. Widening y first does the arithmetic in size_t, not int.
  const std::size_t i = (std::size_t(y) * width + x) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

std::optional<RgbImage> LoadPngFile(const fs::path& path) {
  // A missing file reads as an empty string and goes to the decoder like a damaged one.
  const std::string bytes = ReadFile(path);
  auto decoded = platform::DecodePng(std::span(
      reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  if (!decoded) return std::nullopt;
  RgbImage image{decoded->width, decoded->height, {}};
  image.rgb.reserve(std::size_t(image.width) * image.height * 3);
  // Copies three of every four bytes and leaves out the alpha. The bound admits whole pixels only:
  // with 8 bytes, i takes 0 and 4 and then stops.
  for (std::size_t i = 0; i + 3 < decoded->rgba.size(); i += 4) {
    image.rgb.insert(image.rgb.end(), decoded->rgba.begin() + i, decoded->rgba.begin() + i + 3);
  }
  return image;
}

bool WritePng(const RgbImage& image, const fs::path& path) {
  // libpng's simplified API wants the structure zeroed and its version set before use.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = image.width;
  png.height = image.height;
  png.format = PNG_FORMAT_RGB;
  // The row stride is width * 3 because the rows are packed without padding. The 0 means no
  // conversion to 8 bits, which the samples already are, and the null means no colour map.
  const bool ok = png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(),
                                          image.width * 3, nullptr) != 0;
  png_image_free(&png);
  return ok;
}

// ---- Files ----------------------------------------------------------------

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // For an empty or unopened file this inserts nothing and only sets the string stream's fail bit,
  // so the result is an empty string and nothing is thrown.
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> ReadLines(const fs::path& path) {
  std::istringstream in(ReadFile(path));
  std::vector<std::string> lines;
  // A newline at the end of the file adds no empty last line, but the '\r' of a "\r\n" ending
  // stays in the line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // A failed open leaves the stream failed too, so this one check reports that as well as a failed
  // insertion.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

ProgramBuild LinuxBuild() {
  // The empty runner and environment at the end mean that the executable is started directly.
  return {POCKET_DIST_DIR, "pocket-pastimes", E2E_PROBE_GAME, "program", {}, {}};
}

StagedProgram::StagedProgram(const fs::path& parent, ProgramBuild build)
    : build_(std::move(build)), dir_(parent / build_.folderName) {
  // Members initialise in declaration order, so build_ already holds the moved value when dir_ is
  // formed from it. Use build_ from here on, as the parameter has been moved from.
  const fs::path& built = build_.distDir;
  if (!fs::exists(built / build_.executable)) {
    throw std::runtime_error(built.string() + " holds no " + build_.executable +
                             ": build the program first");
  }
  // copy_file keeps permission bits, so the executables stay executable.
  fs::copy(built, dir_, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

void StagedProgram::RemoveFile(const fs::path& relative) const {
  // fs::remove returns false when the path does not exist. Throwing then stops a test that
  // misspells a path from going on with the file still in place.
  if (!fs::remove(dir_ / relative)) {
    throw std::runtime_error("nothing to remove at " + (dir_ / relative).string());
  }
}

void StagedProgram::ReplaceFile(const fs::path& relative, const std::string& bytes) const {
  // The folders are created first, so this can also add a file at a path the build never had.
  fs::create_directories((dir_ / relative).parent_path());
  WriteFile(dir_ / relative, bytes);
}

void StagedProgram::TruncateFile(const fs::path& relative, std::uintmax_t size) const {
  // The file must exist, and a size above its present one would lengthen it with zeros.
  fs::resize_file(dir_ / relative, size);
}

void StagedProgram::BreakFile(const fs::path& relative, bool truncate) const {
  if (truncate) {
    // The division rounds down: 1001 bytes become 500, and a file of one byte becomes empty.
    TruncateFile(relative, fs::file_size(dir_ / relative) / 2);
  } else {
    RemoveFile(relative);
  }
}

void StagedProgram::InstallProbeGame(const std::string& dir, const std::string& exe) const {
  const fs::path target = dir_ / "games" / dir / exe;
  fs::create_directories(target.parent_path());
  // A game the build already has under that name is replaced, and the mode is then set to 0755
  // whatever the probe's own file had.
  fs::copy_file(build_.probeGame, target, fs::copy_options::overwrite_existing);
  fs::permissions(target, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}

// ---- The X server ---------------------------------------------------------

int RunTool(const std::vector<std::string>& argv, const std::optional<std::string>& display,
            const fs::path& log, Ms timeout,
            const std::vector<std::pair<std::string, std::string>>& env) {
  support::ChildOptions options;
  for (const auto& [name, value] : env) support::SetVariable(options.env, name, value);
  support::SetVariable(options.env, "DISPLAY", display);
  options.output = log;
  options.append = true;
  support::Child tool(argv, options);
  if (!tool.started()) {
    WriteFile(log, tool.error());
    // Shells give 127 for a command they cannot find, so callers can treat both kinds of failed
    // start as a plain non-zero exit.
    return 127;
  }
  // An empty result means the time ran out. The tool is then killed before returning, and
  // kTimedOut, being INT_MIN, cannot be mistaken for an exit code or a negated signal.
  if (const auto exit = tool.WaitForExit(timeout)) return *exit;
  tool.Kill();
  return kTimedOut;
}

WindowManager::WindowManager(const std::string& display, const fs::path& home,
                             const std::string& rcXml) {
  // The folders and rc.xml must be in place before the child starts, because its command line and
  // environment point at them. Trouble with openbox itself goes into error_, while a file that
  // cannot be written throws.
  const fs::path config = home / ".config";
  fs::create_directories(config / "openbox");
  fs::create_directories(home / ".cache");
  fs::create_directories(home / ".local/share");
  WriteFile(config / "openbox/rc.xml", rcXml);

  support::ChildOptions options;
  support::SetVariable(options.env, "DISPLAY", display);
  support::SetVariable(options.env, "HOME", home.string());
  support::SetVariable(options.env, "XDG_CONFIG_HOME", config.string());
  support::SetVariable(options.env, "XDG_CACHE_HOME", (home / ".cache").string());
  support::SetVariable(options.env, "XDG_DATA_HOME", (home / ".local/share").string());
  support::SetVariable(options.env, "SESSION_MANAGER", std::nullopt);
  options.output = home / "openbox.log";
  openbox_ = std::make_unique<support::Child>(
      std::vector<std::string>{"openbox", "--sm-disable", "--config-file",
                               (config / "openbox/rc.xml").string()},
      options);
  if (!openbox_->started()) {
    error_ = openbox_->error();
    return;
  }

  // A connection of our own, so the wait does not disturb the test's.
  Display* watcher = XOpenDisplay(display.c_str());
  if (watcher == nullptr) {
    error_ = "cannot connect to " + display + " to watch the window manager";
    return;
  }
  bool exited = false;
  // The wait also ends when openbox dies, which saves sitting out the 10 s, so its success alone
  // proves nothing and `exited` has to be checked as well. Running() is asked first for the same
  // reason.
  const bool managing = WaitUntil(
      [&] {
        exited = !openbox_->Running();
        return exited || SupportingWmCheck(watcher) != 0;
      },
      Ms(10000), Ms(10)) && !exited;
  // Announcing itself is only the first half; the probe window is tried only once that has
  // succeeded.
  const bool framing = managing && FramesAWindow(watcher);
  // Closed before the outcome is looked at, so the failing paths below do not leave the connection
  // open.
  XCloseDisplay(watcher);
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
  // An unframed top-level window has the root as its parent; once openbox reparents it, the parent
  // is the frame. XQueryTree allocates the list of children, which has to be freed although only
  // the parent matters here.
  const auto framed = [&] {
    Window probeRoot = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, probe, &probeRoot, &parent, &children, &count)) return false;
    if (children) XFree(children);
    return parent != root;
  };
  bool done = false;
  // 60 attempts of 500 ms make up the 30 s named in the constructor's error message.
  for (int attempt = 0; attempt < 60 && !done; ++attempt) {
    // Mapping a window that is already mapped does nothing, so it is unmapped first to make each
    // attempt a new request to the manager. On the first pass the unmapping has no effect.
    XUnmapWindow(display, probe);
    XMapWindow(display, probe);
    XSync(display, False);
    done = WaitUntil(framed, Ms(500), Ms(10));
  }
  XDestroyWindow(display, probe);
  // Makes sure the server has handled the destruction before the test goes on to look at windows.
  XSync(display, False);
  return done;
}

WindowManager::~WindowManager() {
  if (openbox_) openbox_->Stop(Ms(3000));
}

Window SupportingWmCheck(Display* display) {
  const std::vector<long> root =
      WindowProperty32(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", "WINDOW");
  if (root.size() != 1) return 0;
  const auto check = static_cast<Window>(root[0]);
  // The root's property can outlive the manager that set it, so the window it names must confirm
  // it: if the root names 0x400001, the same property on 0x400001 must hold 0x400001 too.
  const std::vector<long> self =
      WindowProperty32(display, check, "_NET_SUPPORTING_WM_CHECK", "WINDOW");
  return self.size() == 1 && static_cast<Window>(self[0]) == check ? check : 0;
}

// ---- The program under test -----------------------------------------------

Program::Program(const fs::path& executable, const ProgramOptions& options, const fs::path& logDir)
    : stdoutPath_(logDir / "stdout.txt"), stderrPath_(logDir / "stderr.txt") {
  support::ChildOptions run;
  // Nothing from the test's own session may steer SDL to another display.
  support::SetVariable(run.env, "DISPLAY", options.display);
  support::SetVariable(run.env, "WAYLAND_DISPLAY", std::nullopt);
  support::SetVariable(run.env, "SDL_VIDEODRIVER", std::nullopt);
  std::string path;
  // Folders listed earlier are searched earlier: {a, b} before a PATH of /usr/bin gives
  // "a:b:/usr/bin".
  for (const auto& dir : options.pathPrefix) path += dir.string() + ":";
  const char* inherited = std::getenv("PATH");
  // With PATH unset the string would end in a colon, which a PATH search reads as the current
  // folder, so a plain default is put there.
  support::SetVariable(run.env, "PATH", path + (inherited ? inherited : "/usr/bin:/bin"));
  for (const auto& [name, value] : options.env) support::SetVariable(run.env, name, value);
  run.workDir = options.workDir;
  run.output = stdoutPath_;
  run.errors = stderrPath_;

  // A relative argv[0] is run from the working folder, as a shell would.
  const std::string argv0 = options.argv0.empty() ? executable.string() : options.argv0;
  // A shell's `exec` does the PATH search with the child's own PATH, as a
  // person's shell would, and leaves argv[0] the bare name.
  std::vector<std::string> argv =
      options.searchPath ? std::vector<std::string>{"/bin/sh", "-c", "exec \"$0\"", argv0}
                         : std::vector<std::string>{argv0};
  // A runner replaces the whole command line built above, and the executable's path becomes its
  // last argument.
  if (!options.runner.empty()) {
    argv = options.runner;
    argv.push_back(executable.string());
  }
  // The child object is made even when the launch fails, so started() and error() can be asked in
  // either case.
  child_ = std::make_unique<support::Child>(argv, run);
}

int Program::WaitForExit(Ms timeout) {
  if (!started()) {
    // ADD_FAILURE records the failure and carries on, which a function with a return value needs;
    // the ASSERT macros return nothing.
    ADD_FAILURE() << "the program was never started: " << error();
    return kTimedOut;
  }
  if (const auto exit = child_->WaitForExit(timeout)) return *exit;
  child_->Kill();
  ADD_FAILURE() << "the program did not end within " << timeout.count() << " ms; killed it";
  return kTimedOut;
}

std::string DescribeExit(int exitValue) {
  // INT_MIN is neither an exit code nor a negated signal, so it is dealt with before the general
  // description.
  if (exitValue == kTimedOut) return "killed after a timeout";
  return support::DescribeExit(exitValue);
}

// ---- Windows --------------------------------------------------------------

std::string WindowTitle(Display* display, Window window) {
  if (auto name = NetWmName(display, window)) return *name;
  XTextProperty property{};
  if (XGetWMName(display, window, &property) == 0 || property.value == nullptr) return {};
  // The length comes from nitems, and the bytes are copied before Xlib's buffer is freed. They are
  // taken as they stand, with no conversion of their encoding.
  std::string name(reinterpret_cast<char*>(property.value), property.nitems);
  XFree(property.value);
  return name;
}

Window FindWindowByTitle(Display* display, const std::string& title, Ms timeout) {
  // The whole title must match, not a part of it. It is read again on each look, so a window that
  // gets its title late is still found.
  return WaitForWindow(
      display, [&](Window window) { return WindowTitle(display, window) == title; }, timeout);
}

Geometry ClientGeometry(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return {};
  Geometry geometry{0, 0, attributes.width, attributes.height};
  Window child = 0;
  // The position in the attributes is relative to the parent, which is the frame once a manager
  // has reparented the window. Translating (0, 0) to the root gives the true corner: a client at
  // (1, 20) in a borderless frame at (100, 50) gives (101, 70).
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &geometry.x,
                        &geometry.y, &child);
  return geometry;
}

FrameExtents FrameExtentsOf(Display* display, Window window) {
  const std::vector<long> sides = WindowProperty32(display, window, "_NET_FRAME_EXTENTS", "CARDINAL");
  // The property holds left, right, top and bottom in that order, which is also the field order of
  // FrameExtents.
  if (sides.size() != 4) return {};
  return {int(sides[0]), int(sides[1]), int(sides[2]), int(sides[3])};
}

SizeHints NormalHints(Display* display, Window window) {
  XSizeHints hints{};
  long supplied = 0;
  SizeHints result;
  if (XGetWMNormalHints(display, window, &hints, &supplied) == 0) return result;
  // The flags say which fields the program really set. Without its flag a limit stays empty, so a
  // test can tell "no minimum" from a minimum of 0.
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
  // Reads from the start of the property, at most 1024 items, and leaves it in place (the False is
  // the delete flag).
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
  // Xlib can hand back a buffer even when nothing was accepted from it, so the freeing stands
  // outside the copy.
  if (data != nullptr) XFree(data);
  return items;
}

std::vector<std::string> WindowAtomNames(Display* display, Window window, const char* name) {
  std::vector<std::string> names;
  for (const long atom : WindowProperty32(display, window, name, "ATOM")) {
    char* text = XGetAtomName(display, static_cast<Atom>(atom));
    // An atom without a name is skipped, so positions in the result need not match those in the
    // property.
    if (text == nullptr) continue;
    names.emplace_back(text);
    XFree(text);
  }
  return names;
}

// ---- Screen ---------------------------------------------------------------

RgbImage ReadScreen(Display* display, int x, int y, int width, int height) {
  // The buffer gets its full size, filled with zeros, before the grab. After a failed grab the
  // caller still has a black picture of the right size, and ReadPixel can index it.
  RgbImage image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
  // The rectangle must lie wholly on the screen, or the X server refuses the request.
  XImage* grab = XGetImage(display, DefaultRootWindow(display), x, y, unsigned(width),
                           unsigned(height), AllPlanes, ZPixmap);
  if (grab == nullptr) {
    ADD_FAILURE() << "XGetImage failed for " << width << "x" << height << " at " << x << "," << y;
    return image;
  }
  const Channel red(grab->red_mask);
  const Channel green(grab->green_mask);
  const Channel blue(grab->blue_mask);
  std::uint8_t* out = image.rgb.data();
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      // XGetPixel copes with the image's depth, byte order and row padding, so the loop needs no
      // case for each screen format.
      const unsigned long pixel = XGetPixel(grab, column, row);
      *out++ = red.Of(pixel);
      *out++ = green.Of(pixel);
      *out++ = blue.Of(pixel);
    }
  }
  XDestroyImage(grab);
  return image;
}

Rgb ReadPixel(Display* display, int x, int y) { return ReadScreen(display, x, y, 1, 1).At(0, 0); }

bool WaitForPixel(Display* display, int x, int y, const std::function<bool(Rgb)>& match,
                  Ms timeout, Rgb* last) {
  // Black until the first poll. Afterwards it holds the latest reading, so `last` tells what was
  // on the screen after a timeout as well.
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
  // Looked up on each call, so a window that has moved is still hit: with its corner at (100, 50),
  // the point (10, 20) becomes (110, 70) on the screen.
  const Geometry origin = ClientGeometry(display, window);
  XTestFakeMotionEvent(display, DefaultScreen(display), origin.x + x, origin.y + y, CurrentTime);
  XSync(display, False);
}

void Click(Display* display, unsigned button, Ms hold) {
  XTestFakeButtonEvent(display, button, True, CurrentTime);
  // Without this sync the press would wait in Xlib's buffer and reach the server together with the
  // release, so the button would not be held at all.
  XSync(display, False);
  SleepFor(hold);
  XTestFakeButtonEvent(display, button, False, CurrentTime);
  XSync(display, False);
}

void Tap(Display* display, Window window, int x, int y, Ms hold) {
  // The geometry is asked before any event is queued, because a round trip after the motion would
  // flush it ahead of the press.
  const Geometry origin = ClientGeometry(display, window);
  XTestFakeMotionEvent(display, DefaultScreen(display), origin.x + x, origin.y + y, CurrentTime);
  // There must be no sync between the motion and this press: the program would get a chance to see
  // the pointer hover first, which a tap does not give it.
  XTestFakeButtonEvent(display, Button1, True, CurrentTime);
  XSync(display, False);
  SleepFor(hold);
  XTestFakeButtonEvent(display, Button1, False, CurrentTime);
  XSync(display, False);
}

void PressKey(Display* display, KeySym key) {
  // The keysym is turned into a physical key and no modifier is added, so XK_A and XK_a press the
  // same key without Shift. The key stays down until ReleaseKey is called with the same keysym
  // under the same layout.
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
  // The window must be viewable, or the server answers with an error instead of moving the focus.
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
  // With an empty event mask the server delivers the message to the client that created the
  // window. It only asks: whether the window closes is up to that program.
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
}

// ---- Helpers standing in for games and the desktop ------------------------

std::optional<ProbeRecord> ParseProbeRecord(const std::string& text) {
  ProbeRecord record;
  bool complete = false;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Splits at the first '=', so a value may contain more of them: "argv=--size=2" gives the
    // value "--size=2".
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    if (key == "pid") record.pid = std::stoi(value);
    if (key == "cwd") record.cwd = value;
    // This key repeats, one line per argument, and the file's order becomes the argument order.
    if (key == "argv") record.argv.push_back(value);
    if (key == "cmdline") record.commandLine = value;
    if (key == "session_leader") record.sessionLeader = value == "yes";
    if (key == "fds") {
      // "0,1,2" gives three numbers, and an empty value gives an empty list.
      std::istringstream list(value);
      for (std::string fd; std::getline(list, fd, ',');) record.fds.push_back(std::stoi(fd));
    }
    // The closing entry proves that the record was written to its end; without it the text counts
    // as no record.
    if (key == "end") complete = true;
  }
  if (!complete) return std::nullopt;
  return record;
}

std::optional<ProbeRecord> WaitForProbeRecord(const fs::path& file, Ms timeout) {
  std::optional<ProbeRecord> record;
  // The assignment inside the condition keeps the parsed record for the return below. A file that
  // is there but incomplete counts as not ready and is read again.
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
    // Advancing the outer index takes the arguments out of the scan, so one that itself begins
    // with "argc=" does not start a new call. "argc=2", "a", "b" gives {a, b}; a log that stops
    // early gives what there is.
    for (std::size_t k = 0; k < count && i + 1 < lines.size(); ++k) args.push_back(lines[++i]);
    calls.push_back(std::move(args));
  }
  return calls;
}

// ---- The fixture ----------------------------------------------------------

void E2eTest::SetUp() {
  // Everything else is placed or logged in this folder, so it comes first. A failed ASSERT leaves
  // SetUp at once, but gtest still calls TearDown, where resetting a pointer that was never filled
  // does nothing.
  temp_ = std::make_unique<support::ScratchDir>("pocket-e2e-");
  ASSERT_FALSE(temp().empty()) << "cannot make a scratch folder";
  xvfb_ = std::make_unique<Xvfb>(temp() / "xvfb.log", XvfbScreen());
  ASSERT_TRUE(xvfb_->ok()) << xvfb_->error();
  // Build() is virtual, as XvfbScreen() is. Calling them here and not in a constructor lets a
  // derived fixture's override take effect.
  stage_ = std::make_unique<StagedProgram>(temp(), Build());
  elsewhere_ = temp() / "elsewhere";
  fs::create_directories(elsewhere_);
  binDir_ = temp() / "bin";
  fs::create_directories(binDir_);
  // The script takes the name xdg-open in a folder that DefaultOptions puts at the front of PATH,
  // so a lookup of that name finds it before the system's.
  fs::copy_file(E2E_OPENER_SCRIPT, binDir_ / "xdg-open");
  fs::permissions(binDir_ / "xdg-open", fs::perms::owner_all);
  // Only the path is set here. While no file exists there, ReadOpenerCalls gives an empty list,
  // which reads as no calls.
  openerLog_ = temp() / "opener-log.txt";
}

void E2eTest::TearDown() {
  // The program before its display, or it dies of a lost connection.
  program_.reset();
  // The manager is a client of the server too, so it has to stop while its display still exists.
  windowManager_.reset();
  xvfb_.reset();
  stage_.reset();
  temp_.reset();
}

void E2eTest::ReplaceXvfb(ScreenSize screen) {
  // Clients go before their server, as in TearDown. A Display pointer or window id the test took
  // earlier belongs to the old server and must be fetched again.
  program_.reset();
  windowManager_.reset();
  xvfb_.reset();
  // The first server logs to xvfb.log and its replacements to xvfb-1.log, xvfb-2.log and so on, so
  // no log is overwritten.
  xvfb_ = std::make_unique<Xvfb>(temp() / ("xvfb-" + std::to_string(++servers_) + ".log"), screen);
  ASSERT_TRUE(xvfb_->ok()) << xvfb_->error();
}

void E2eTest::SetXftDpi(const std::string& dpi) {
  const fs::path resources = temp() / "resources";
  // For "144" the file holds the single line "Xft.dpi: 144". The value lives in the running
  // server, so it must be set again after ReplaceXvfb.
  WriteFile(resources, "Xft.dpi: " + dpi + "\n");
  const fs::path log = temp() / "xrdb.log";
  const int exit = RunTool({"xrdb", "-nocpp", "-merge", resources.string()}, xvfb_->name(), log,
                           Ms(10000));
  ASSERT_EQ(exit, 0) << "xrdb " << DescribeExit(exit) << ": " << ReadFile(log);
}

void E2eTest::SetKeyboardLayout(const std::string& layout) {
  const fs::path log = temp() / "setxkbmap.log";
  // The layout belongs to the running server as well, and a replaced one needs it set anew. It
  // also decides which keycode PressKey finds for a keysym.
  const int exit = RunTool({"setxkbmap", "-layout", layout}, xvfb_->name(), log, Ms(10000));
  ASSERT_EQ(exit, 0) << "setxkbmap " << DescribeExit(exit) << ": " << ReadFile(log);
}

// Nothing but what the tests rely on: new windows take the focus, and no key
// is bound, so every key reaches the program; `mouse` the mouse bindings.
static std::string OpenboxConfig(const std::string& mouse) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <theme><name>Clearlooks</name></theme>
  <desktops><number>1</number></desktops>
  <keyboard></keyboard>
  )" + mouse + R"(
</openbox_config>
)";
}

// None: no click does anything but reach the window under it.
constexpr const char* kNoMouseBindings = "<mouse></mouse>";

// As desktops have it: a click in a window that lacks the focus gives it the
// focus, and then reaches the window.
constexpr const char* kClickToFocus = R"(<mouse>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
  </mouse>)";

void E2eTest::StartWindowManager(WindowManagerClicks clicks) {
  const std::string config =
      OpenboxConfig(clicks == WindowManagerClicks::kFocus ? kClickToFocus : kNoMouseBindings);
  // The new manager is started before the old pointer is dropped, so call this only while none is
  // running on the server.
  windowManager_ = std::make_unique<WindowManager>(xvfb_->name(), temp() / "wm-home", config);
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

Program& E2eTest::StartProgram(const ProgramOptions& options) { return StartProgram(*stage_, options); }

Program& E2eTest::StartProgram(const StagedProgram& staged, ProgramOptions options) {
  // The earlier run is ended first; otherwise it would still be on the display while the new one
  // starts, and a search by title could find its window.
  program_.reset();
  const fs::path logDir = temp() / ("run" + std::to_string(++runs_));
  fs::create_directories(logDir);
  // A runner given by the caller takes precedence over the build's own.
  if (options.runner.empty()) options.runner = staged.build().runner;
  // The build's variables go in front, so Program applies the caller's after them.
  options.env.insert(options.env.begin(), staged.build().env.begin(), staged.build().env.end());
  program_ = std::make_unique<Program>(staged.executable(), options, logDir);
  EXPECT_TRUE(program_->started()) << program_->error();
  return *program_;
}

Window E2eTest::WaitForMenuWindow(Ms timeout) {
  const Window window = FindWindowByTitle(dpy(), kTitle, timeout);
  // The failure is recorded here, but the test goes on, so a caller must check for 0 before using
  // the window.
  if (window == 0) {
    ADD_FAILURE() << "no viewable window titled \"" << kTitle << "\" within " << timeout.count()
                  << " ms\n" << ProgramOutput();
  }
  return window;
}

std::string E2eTest::SaveBeside(const RgbImage& image, const std::string& label) const {
  // There is a current test only while one is running, so this must not be called outside it.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir = E2E_FAILURE_DIR;
  fs::create_directories(dir);
  const fs::path file =
      dir / SafeFileName(std::string(info->test_suite_name()) + "." + info->name() + "-" + label + ".png");
  // The result goes into failure messages, so a failed write is reported as text there and does
  // not hide the failure being described.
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

::testing::AssertionResult E2eTest::DrewWith(const std::string& renderer) const {
  const std::string output = ProgramOutput();
  for (const char* end : {"\n", "\r\n"}) {
    // The line ending is part of the search, so a renderer whose name merely begins with the one
    // asked for does not match: looking for "gl" passes over "drawing with gles".
    if (output.find("drawing with " + renderer + end) != std::string::npos)
      return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "not drawn with " << renderer << ":\n" << output;
}

::testing::AssertionResult E2eTest::AwaitDrawingWith(const std::string& renderer,
                                                     Ms timeout) const {
  if (WaitUntil([&] { return static_cast<bool>(DrewWith(renderer)); }, timeout, Ms(20)))
    return ::testing::AssertionSuccess();
  // Checked once more so that the failure message quotes the latest output; a line that came just
  // after the last poll still counts.
  return DrewWith(renderer);
}

::testing::AssertionResult E2eTest::AwaitFocus(Window window, Ms timeout) const {
  const bool focused = WaitUntil(
      [&] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(dpy(), &focus, &revert);
        // Only the window itself counts, not a child of it that holds the focus.
        return focus == window;
      },
      timeout);
  if (focused) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "window " << window << " never got the input focus";
}

Rgb E2eTest::WindowPixel(Window window, int x, int y) const {
  const Geometry origin = ClientGeometry(dpy(), window);
  return ReadPixel(dpy(), origin.x + x, origin.y + y);
}

::testing::AssertionResult E2eTest::WindowPixelBecomes(Window window, int x, int y, Rgb expected,
                                                       int tolerance, Ms timeout) const {
  // The corner is read once, before the polling, so the window must stay where it is during the
  // wait.
  const Geometry origin = ClientGeometry(dpy(), window);
  Rgb seen;
  if (WaitForPixel(dpy(), origin.x + x, origin.y + y,
                   [&](Rgb pixel) { return Near(pixel, expected, tolerance); }, timeout, &seen)) {
    return ::testing::AssertionSuccess();
  }
  // The picture is taken after the wait has ended, so it may already differ from the `seen` value
  // in the message. Pixel (40, 25) gets the label "pixel-40-25".
  const std::string label = "pixel-" + std::to_string(x) + "-" + std::to_string(y);
  return ::testing::AssertionFailure()
         << "window pixel (" << x << ", " << y << ") is " << seen << ", expected " << expected
         << " +-" << tolerance << " within " << timeout.count() << " ms; screen saved to "
         << SaveScreenshot(label);
}

}  // namespace e2e
