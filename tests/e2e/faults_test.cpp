// Faults from outside the menu, seen from outside: its X server going away,
// damaged or odd files in menu/, and games that cannot start. However it
// goes, the menu ends by itself, on time, and leaves no process behind.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/menu_facts.h"
#include "tests/e2e/harness.h"

namespace e2e {
namespace {

// The launch button's test point, in window coordinates.
constexpr int kLaunchY = 520;
// A point only the background covers.
constexpr int kBackgroundX = 20;
constexpr int kBackgroundY = 580;

// Children of this process other than X servers, with their state letters.
// With this process a subreaper, whatever the menu started and left behind
// shows up here once the menu has ended.
std::vector<std::pair<pid_t, char>> StrayChildren() {
  std::vector<std::pair<pid_t, char>> found;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const std::size_t open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(text.substr(close + 2));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    if (parent != getpid() || text.substr(open + 1, close - open - 1) == "Xvfb") continue;
    found.emplace_back(std::stoi(name), state);
  }
  return found;
}

std::string Describe(const std::vector<std::pair<pid_t, char>>& children) {
  std::string text;
  for (const auto& [pid, state] : children) {
    text.append(" ").append(std::to_string(pid)).append(" (").push_back(state);
    text.push_back(')');
  }
  return text.empty() ? " none" : text;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class FaultsTest : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    // Orphans of the menu become this process's children, where the test
    // can see them, instead of init's.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  }
  void TearDown() override {
    E2eTest::TearDown();
    prctl(PR_SET_CHILD_SUBREAPER, 0);
  }

  // The menu's first frame: the staged background at a background point.
  ::testing::AssertionResult FirstFrameShown(Window window) {
    const std::optional<RgbImage> splash = LoadPngFile(stage().dir() / "menu/splash1.png");
    if (!splash) return ::testing::AssertionFailure() << "the staged splash does not decode";
    return WindowPixelBecomes(window, kBackgroundX, kBackgroundY,
                              splash->At(kBackgroundX, kBackgroundY), 1, Ms(10000));
  }

  // Starts the menu and waits until it runs its frame loop with the input
  // focus; 0 on failure.
  Window StartMenu() {
    StartProgram();
    const Window window = WaitForMenuWindow();
    if (window == 0) return 0;
    EXPECT_TRUE(FirstFrameShown(window));
    EXPECT_TRUE(AwaitFocus(window));
    return window;
  }

  // Clicks at a point once a frame with the pointer there has been drawn:
  // a click acts on what the last frame found under the pointer.
  void ClickAt(Window window, int x, int y) {
    MovePointer(dpy(), window, x, y);
    ASSERT_TRUE(WindowPixelBecomes(window, x, y, kPointerPixel, 0));
    Click(dpy(), Button1);
  }

  // Clicks the first game and waits for the panel to change from the idle
  // panel to the game's.
  void SelectFirstGame(Window window) {
    const Rgb idle = WindowPixel(window, kProbeX, kProbeY);
    ClickAt(window, kListX, ListY(0));
    ASSERT_TRUE(WaitUntil([&] { return WindowPixel(window, kProbeX, kProbeY) != idle; }, Ms(5000)))
        << "the click did not select the first game";
  }

  // Selects the first game and clicks the launch button.
  void LaunchFirstGame(Window window) {
    ASSERT_NO_FATAL_FAILURE(SelectFirstGame(window));
    ClickAt(window, kLaunchX, kLaunchY);
  }
};

// ---- Games that cannot start -----------------------------------------------

// The first game's title, as the box and standard error name it.
constexpr const char* kFirstGameTitle = "Viking Pogo Derby";

struct UnstartableCase {
  const char* name;
  void (*install)(const fs::path& exe);
  const char* reason;  // what follows "<title> could not start: games/<dir>"
};

void PrintTo(const UnstartableCase& c, std::ostream* out) { *out << c.name; }

// A stand-in beside the menu with the game's name: what a failed folder
// change once started in the menu's folder. It leaves a mark where it runs.
constexpr const char* kMarkingGame = "#!/bin/sh\ntouch \"$0.ran\"\n";

const UnstartableCase kUnstartable[] = {
    {"NotExecutable",
     [](const fs::path& exe) { fs::permissions(exe, fs::perms::owner_read | fs::perms::owner_write); },
     "/viking.exe is not executable"},
    {"Missing", [](const fs::path& exe) { fs::remove(exe); }, "/viking.exe is missing"},
    {"ADirectory",
     [](const fs::path& exe) {
       fs::remove(exe);
       fs::create_directory(exe);
     },
     "/viking.exe is a folder, not a program"},
    {"NoKnownFormat",
     [](const fs::path& exe) {
       WriteFile(exe, "this is not a program\n");
       fs::permissions(exe, fs::perms::owner_all);
     },
     "/viking.exe is not a program"},
    {"ZeroBytes",
     [](const fs::path& exe) {
       WriteFile(exe, "");
       fs::permissions(exe, fs::perms::owner_all);
     },
     "/viking.exe is not a program"},
    {"FolderGoneAndTheSameNameBesideTheMenu",
     [](const fs::path& exe) {
       fs::remove_all(exe.parent_path());
       const fs::path beside = exe.parent_path().parent_path().parent_path() / exe.filename();
       WriteFile(beside, kMarkingGame);
       fs::permissions(beside, fs::perms::owner_all);
     },
     " is missing"},
};

class UnstartableGameTest : public FaultsTest,
                            public ::testing::WithParamInterface<UnstartableCase> {};

TEST_P(UnstartableGameTest, SaysWhyInABoxAndTheMenuStaysWithTheGameChosen) {
  ASSERT_STREQ(kGames[0].exe, "viking.exe");
  const fs::path exe = stage().dir() / "games" / kGames[0].dir / kGames[0].exe;
  ASSERT_TRUE(fs::exists(exe));
  GetParam().install(exe);
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  ASSERT_NO_FATAL_FAILURE(SelectFirstGame(window));
  const Rgb chosen = WindowPixel(window, kProbeX, kProbeY);
  ClickAt(window, kLaunchX, kLaunchY);

  const Window box = WaitForWindow(
      dpy(), [&](Window w) { return ClientGeometry(dpy(), w).width != kWidth; }, Ms(10000));
  ASSERT_NE(box, 0u) << "no message box\n" << ProgramOutput();
  const std::string line = std::string("pocket-pastimes: ") + kFirstGameTitle +
                           " could not start: games/" + kGames[0].dir + GetParam().reason + "\n";
  EXPECT_EQ(program().Stderr(), line) << ProgramOutput();
  EXPECT_TRUE(program().Running()) << "the menu must stay open\n" << ProgramOutput();

  SendDeleteWindow(dpy(), box);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowViewable(dpy(), box); }, Ms(5000)))
      << "the box stayed on screen";
  // The menu goes on drawing, the game still chosen, the waiting box gone.
  MovePointer(dpy(), window, 100, 590);
  EXPECT_TRUE(WindowPixelBecomes(window, 100, 590, kPointerPixel, 0)) << "the menu stopped drawing";
  EXPECT_EQ(WindowPixel(window, kProbeX, kProbeY), chosen) << "the panel no longer shows the game";
  EXPECT_NE(WindowPixel(window, kBoxInsideX, kBoxInsideY), kBoxInside) << "the waiting box stayed";
  EXPECT_FALSE(fs::exists(stage().dir() / "viking.exe.ran")) << "the program beside the menu ran";

  PressKey(dpy(), XK_Escape);
  const int exit = program().WaitForExit(Ms(5000));
  ReleaseKey(dpy(), XK_Escape);
  EXPECT_EQ(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
  const auto strays = StrayChildren();
  EXPECT_TRUE(strays.empty()) << "left behind:" << Describe(strays);
}

INSTANTIATE_TEST_SUITE_P(Faults, UnstartableGameTest, ::testing::ValuesIn(kUnstartable),
                         [](const auto& info) { return std::string(info.param.name); });

// With nothing on the PATH to hand addresses to, H and Share say so in a
// box; Share then keeps the menu open.
TEST_F(FaultsTest, NoAddressOpenerIsSaidForHelpAndShareAndTheMenuStays) {
  fs::create_directories(temp() / "empty-path");
  ProgramOptions options = DefaultOptions();
  options.env.emplace_back("PATH", (temp() / "empty-path").string());
  StartProgram(options);
  const Window window = WaitForMenuWindow();
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(FirstFrameShown(window));
  ASSERT_TRUE(AwaitFocus(window));
  const auto boxThenDismiss = [&](const std::string& expected) {
    const Window box = WaitForWindow(
        dpy(), [&](Window w) { return ClientGeometry(dpy(), w).width != kWidth; }, Ms(10000));
    ASSERT_NE(box, 0u) << "no message box\n" << ProgramOutput();
    EXPECT_TRUE(Contains(program().Stderr(), expected)) << ProgramOutput();
    SendDeleteWindow(dpy(), box);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowViewable(dpy(), box); }, Ms(5000)));
    ASSERT_TRUE(program().Running()) << ProgramOutput();
  };

  ASSERT_NO_FATAL_FAILURE(SelectFirstGame(window));
  TapKey(dpy(), XK_h);
  ASSERT_NO_FATAL_FAILURE(boxThenDismiss(std::string("The help page of ") + kFirstGameTitle +
                                         " could not be opened: there is no xdg-open"));
  ClickAt(window, kBackgroundX, kBackgroundY);  // back to no game chosen
  ClickAt(window, kShareBodyX, kShareBodyY);
  ASSERT_NO_FATAL_FAILURE(boxThenDismiss("The share page could not be opened: there is no xdg-open"));
  EXPECT_FALSE(fs::exists(openerLog())) << "nothing was to be opened";

  PressKey(dpy(), XK_Escape);
  const int exit = program().WaitForExit(Ms(5000));
  ReleaseKey(dpy(), XK_Escape);
  EXPECT_EQ(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
  const std::string error = program().Stderr();
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 2) << ProgramOutput();
}

// A stand-in game that writes down its process id and then stays up until
// the test ends it.
constexpr const char* kLingeringGame =
    "#!/bin/sh\n"
    "echo $$ > \"$GAME_PID_FILE.partial\" && mv \"$GAME_PID_FILE.partial\" \"$GAME_PID_FILE\"\n"
    "exec sleep 60\n";

TEST_F(FaultsTest, StartedGameKeepsRunningAfterTheMenuEnds) {
  const fs::path exe = stage().dir() / "games" / kGames[0].dir / kGames[0].exe;
  WriteFile(exe, kLingeringGame);
  fs::permissions(exe, fs::perms::owner_all);
  const fs::path pidFile = temp() / "game.pid";
  ProgramOptions options = DefaultOptions();
  options.env.emplace_back("GAME_PID_FILE", pidFile.string());
  StartProgram(options);
  const Window window = WaitForMenuWindow();
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(FirstFrameShown(window));
  ASSERT_TRUE(AwaitFocus(window));
  ASSERT_NO_FATAL_FAILURE(LaunchFirstGame(window));

  const int exit = program().WaitForExit(Ms(5000));
  EXPECT_EQ(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(pidFile); }, Ms(5000)))
      << "the game did not start\n" << ProgramOutput();
  const pid_t game = std::stoi(ReadFile(pidFile));
  // The menu has ended; the game is still there, and not a zombie.
  const auto strays = StrayChildren();
  ASSERT_EQ(strays.size(), 1u) << "expected only the game:" << Describe(strays);
  EXPECT_EQ(strays.front().first, game);
  EXPECT_NE(strays.front().second, 'Z') << "the game ended with the menu";
  kill(game, SIGTERM);
  waitpid(game, nullptr, 0);
}

// ---- The X server going away -------------------------------------------------

// An X server of the test's own, so that the test's connection to the
// fixture's server survives this one being killed.
TEST_F(FaultsTest, XServerGoingAwayEndsTheMenuPromptlyWithALine) {
  Xvfb server(temp() / "private-xvfb.log");
  ASSERT_TRUE(server.ok()) << server.error();
  ProgramOptions options = DefaultOptions();
  options.display = server.name();
  StartProgram(options);
  Display* display = server.display();
  const Window window = FindWindowByTitle(display, kTitle, Ms(10000));
  // The frame loop runs once the background shows anywhere.
  const bool drawing = window != 0 && WaitForPixel(
      display, ClientGeometry(display, window).x + kBackgroundX,
      ClientGeometry(display, window).y + kBackgroundY,
      [](Rgb colour) { return colour != Rgb{0, 0, 0}; }, Ms(10000));
  ASSERT_TRUE(drawing) << "the menu never drew\n" << ProgramOutput();
  ASSERT_TRUE(program().Running());

  server.Kill();
  const int exit = program().WaitForExit(Ms(3000));
  EXPECT_NE(exit, kTimedOut) << "the menu hung without its X server\n" << ProgramOutput();
  EXPECT_NE(program().Stderr(), "") << "nothing said on standard error";
  EXPECT_FALSE(Contains(program().Stderr(), "Sanitizer")) << ProgramOutput();
  const auto strays = StrayChildren();
  EXPECT_TRUE(strays.empty()) << "left behind:" << Describe(strays);
}

// ---- A failed start and its box ---------------------------------------------------

// Once every process the menu left behind has ended, reaps them (they are
// this process's children) and returns true; false when one still runs.
bool StraysEndedAndReaped(Ms timeout) {
  const bool ended = WaitUntil(
      [] {
        const auto strays = StrayChildren();
        return std::all_of(strays.begin(), strays.end(),
                           [](const auto& stray) { return stray.second == 'Z'; });
      },
      timeout, Ms(20));
  if (ended) {
    for (const auto& [pid, state] : StrayChildren()) waitpid(pid, nullptr, 0);
  }
  return ended;
}

struct BoxSignalCase {
  const char* name;
  int signal;
};

void PrintTo(const BoxSignalCase& c, std::ostream* out) { *out << c.name; }

// Each sent to the menu alone, as `kill` or a desktop's task manager would.
const BoxSignalCase kBoxSignals[] = {
    {"SigTerm", SIGTERM}, {"SigInt", SIGINT}, {"SigHup", SIGHUP}, {"SigKill", SIGKILL}};

class FailureBoxSignalTest : public FaultsTest,
                             public ::testing::WithParamInterface<BoxSignalCase> {};

TEST_P(FailureBoxSignalTest, EndsTheProgramAndItsBox) {
  stage().RemoveFile("menu/button.png");
  Program& program = StartProgram();
  const Window box = WaitForWindow(
      dpy(), [&](Window window) { return ClientGeometry(dpy(), window).width != kWidth; },
      Ms(10000));
  ASSERT_NE(box, 0u) << "no message box\n" << ProgramOutput();

  program.Signal(GetParam().signal);
  const int exit = program.WaitForExit(Ms(5000));
  EXPECT_EQ(exit, -GetParam().signal) << DescribeExit(exit) << "\n" << ProgramOutput();
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowViewable(dpy(), box); }, Ms(5000)))
      << "the box stayed on screen";
  EXPECT_TRUE(StraysEndedAndReaped(Ms(5000)))
      << "what showed the box still runs:" << Describe(StrayChildren());
}

INSTANTIATE_TEST_SUITE_P(Faults, FailureBoxSignalTest, ::testing::ValuesIn(kBoxSignals),
                         [](const auto& info) { return std::string(info.param.name); });

// A display where SDL's box cannot be drawn: an X server with only its
// built-in fonts (none of them one the box asks for, as on a desktop without
// the X core fonts) and nothing on PATH, so no zenity to fall back to. The
// program shows the failure in a box of its own.
struct OwnBoxCase {
  const char* name;
  void (*end)(Display* display, Window box, Program& program);
  int exit;
};

void PrintTo(const OwnBoxCase& c, std::ostream* out) { *out << c.name; }

// The OK button sits centred at the bottom, 16 pixels above the edge, 24 high.
constexpr int kOwnButtonFromBottom = 16 + 12;

const OwnBoxCase kOwnBoxEndings[] = {
    {"Return", [](Display* display, Window box, Program&) {
       FocusWindow(display, box);
       TapKey(display, XK_Return);
     }, 1},
    {"Escape", [](Display* display, Window box, Program&) {
       FocusWindow(display, box);
       TapKey(display, XK_Escape);
     }, 1},
    {"ClickOnOk", [](Display* display, Window box, Program&) {
       const Geometry size = ClientGeometry(display, box);
       MovePointer(display, box, size.width / 2, size.height - kOwnButtonFromBottom);
       Click(display, Button1);
     }, 1},
    {"WindowManagerClose", [](Display* display, Window box, Program&) {
       SendDeleteWindow(display, box);
     }, 1},
    {"SigTerm", [](Display*, Window, Program& program) { program.Signal(SIGTERM); }, -SIGTERM},
};

class OwnFailureBoxTest : public FaultsTest, public ::testing::WithParamInterface<OwnBoxCase> {
 protected:
  // The fontless server's screen; a fixture asks for another by overriding.
  virtual ScreenSize FontlessScreen() const { return ScreenSize{}; }

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(FaultsTest::SetUp());
    server_ = std::make_unique<Xvfb>(temp() / "fontless-xvfb.log", FontlessScreen(),
                                     std::vector<std::string>{"-fp", "built-ins"});
    ASSERT_TRUE(server_->ok()) << server_->error();
    display_ = server_->display();
    fs::create_directories(temp() / "empty-path");
  }

  ProgramOptions FontlessOptions() const {
    ProgramOptions options = DefaultOptions();
    options.display = server_->name();
    options.env = {{"PATH", (temp() / "empty-path").string()}};
    return options;
  }

  // What makes the test mean anything: SDL's own box fails on this display.
  ::testing::AssertionResult SdlBoxFailsHere() {
    const fs::path logDir = temp() / "box-probe";
    fs::create_directories(logDir);
    Program probe(E2E_BOX_PROBE, FontlessOptions(), logDir);
    if (!probe.started()) return ::testing::AssertionFailure() << probe.error();
    const int exit = probe.WaitForExit(Ms(10000));
    if (exit == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "SDL's box did not fail here: " << DescribeExit(exit)
                                         << "\n" << probe.Stdout() << probe.Stderr();
  }

  // Whether the box shows dark text on its light face.
  bool ShowsText(Window box) const {
    const Geometry area = ClientGeometry(display_, box);
    const RgbImage shown = ReadScreen(display_, area.x, area.y, area.width, area.height);
    for (int y = 0; y < shown.height; ++y)
      for (int x = 0; x < shown.width; ++x)
        if (Near(shown.At(x, y), Rgb{0x10, 0x10, 0x10}, 0x20)) return true;
    return false;
  }

  // Xft.dpi on the fontless server, as SetXftDpi sets it on the test's own.
  void SetFontlessDpi(const std::string& dpi) {
    const fs::path resources = temp() / "fontless-resources";
    WriteFile(resources, "Xft.dpi: " + dpi + "\n");
    const fs::path log = temp() / "fontless-xrdb.log";
    const int exit = RunTool({"xrdb", "-nocpp", "-merge", resources.string()}, server_->name(),
                             log, Ms(10000));
    ASSERT_EQ(exit, 0) << "xrdb " << DescribeExit(exit) << ": " << ReadFile(log);
  }

  // The program's own box for a missing picture, once it shows; 0 when it
  // does not.
  // The box has the menu's title but not its shape: the menu's window (at
  // any scale, and it may show for a moment before the failure) is 4:3.
  bool IsOwnBox(Window window) const {
    if (WindowTitle(display_, window) != kTitle) return false;
    const Geometry geometry = ClientGeometry(display_, window);
    return geometry.width * 3 != geometry.height * 4;
  }

  Window StartAndAwaitOwnBox(Program*& program) {
    program = &StartProgram(FontlessOptions());
    return WaitForWindow(
        display_,
        [&](Window window) { return IsOwnBox(window); },
        Ms(10000));
  }

  Display* display_ = nullptr;

 private:
  std::unique_ptr<Xvfb> server_;
};

TEST_P(OwnFailureBoxTest, ShowsTheFailureAndEndsWhenDismissed) {
  ASSERT_TRUE(SdlBoxFailsHere());
  stage().RemoveFile("menu/button.png");
  Program& program = StartProgram(FontlessOptions());
  const Window box = WaitForWindow(
      display_,
      [&](Window window) { return IsOwnBox(window); },
      Ms(10000));
  ASSERT_NE(box, 0u) << "no box of the program's own\n" << ProgramOutput();
  EXPECT_TRUE(WaitUntil([&] { return ShowsText(box); }, Ms(5000))) << "the box shows no text";
  EXPECT_TRUE(program.Running()) << "the program must wait for the box to be dismissed";
  EXPECT_TRUE(Contains(program.Stderr(), "menu/button.png"))
      << "the line on standard error comes before the box\n" << ProgramOutput();

  GetParam().end(display_, box, program);
  const int exit = program.WaitForExit(Ms(5000));
  EXPECT_EQ(exit, GetParam().exit) << DescribeExit(exit) << "\n" << ProgramOutput();
  const std::string error = program.Stderr();
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << ProgramOutput();
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowViewable(display_, box); }, Ms(5000)))
      << "the box stayed on screen";
}

INSTANTIATE_TEST_SUITE_P(Faults, OwnFailureBoxTest, ::testing::ValuesIn(kOwnBoxEndings),
                         [](const auto& info) { return std::string(info.param.name); });

// On a desktop at twice the density the box is drawn twice the size, as the
// menu would be.
class ScaledOwnFailureBoxTest : public OwnFailureBoxTest {
 protected:
  ScreenSize FontlessScreen() const override { return {3840, 2160}; }
};

TEST_F(ScaledOwnFailureBoxTest, FollowsTheDesktopsScale) {
  ASSERT_TRUE(SdlBoxFailsHere());
  stage().RemoveFile("menu/button.png");
  Geometry sizes[2];
  const char* const densities[2] = {"96", "192"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(densities[i]);
    ASSERT_NO_FATAL_FAILURE(SetFontlessDpi(densities[i]));
    Program* program = nullptr;
    const Window box = StartAndAwaitOwnBox(program);
    ASSERT_NE(box, 0u) << "no box of the program's own\n" << ProgramOutput();
    sizes[i] = ClientGeometry(display_, box);
    FocusWindow(display_, box);
    TapKey(display_, XK_Return);
    EXPECT_EQ(program->WaitForExit(Ms(5000)), 1) << ProgramOutput();
  }
  EXPECT_EQ(sizes[1].width, 2 * sizes[0].width);
  EXPECT_EQ(sizes[1].height, 2 * sizes[0].height);
}

// ---- Damaged files in menu/ ----------------------------------------------------

// A PNG whose IHDR claims 100000 x 100000 pixels, with a CRC that matches.
std::string EnormousPng() {
  const std::string ihdr("IHDR\x00\x01\x86\xa0\x00\x01\x86\xa0\x08\x06\x00\x00\x00", 17);
  std::string file = std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\x0d", 12) + ihdr;
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(ihdr.data()), 17);
  for (int shift = 24; shift >= 0; shift -= 8) file += static_cast<char>((crc >> shift) & 0xFF);
  return file;
}

enum class Damage { kEmpty, kDirectory, kGarbage, kBadCrc, kEnormous, kTruncated };

void Apply(const StagedProgram& stage, const std::string& file, Damage damage) {
  const fs::path path = stage.dir() / file;
  switch (damage) {
    case Damage::kEmpty: stage.ReplaceFile(file, ""); break;
    case Damage::kDirectory:
      fs::remove(path);
      fs::create_directory(path);
      break;
    case Damage::kGarbage: stage.ReplaceFile(file, std::string(3000, '\x5A')); break;
    case Damage::kBadCrc: {
      // The last byte of the IHDR chunk's CRC.
      std::string bytes = ReadFile(path);
      bytes[32] = static_cast<char>(bytes[32] ^ 0x01);
      stage.ReplaceFile(file, bytes);
      break;
    }
    case Damage::kEnormous: stage.ReplaceFile(file, EnormousPng()); break;
    case Damage::kTruncated: stage.TruncateFile(file, fs::file_size(path) / 3); break;
  }
}

struct DamageCase {
  const char* name;
  const char* file;
  Damage damage;
  // What standard error says after the file's name; empty: nothing at all.
  const char* why;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

// Pictures the menu cannot do without: start-up stops and names the file.
const DamageCase kRequiredDamage[] = {
    {"EmptyTitle", "menu/title.png", Damage::kEmpty, " is not a PNG"},
    {"ArrowIsADirectory", "menu/arrow.png", Damage::kDirectory, " is not a file"},
    {"BadCrcInLaunchButton", "menu/button_play.png", Damage::kBadCrc, " is damaged"},
    {"GarbageBlurb", "menu/previews/blurb.png", Damage::kGarbage, " is not a PNG"},
    {"EnormousSplash", "menu/splash1.png", Damage::kEnormous,
     " is too large: 100000 \u00D7 100000 pixels, over the limit of 16384 a side and 67108864 in all"},
};

class RequiredPictureDamageTest : public FaultsTest,
                                  public ::testing::WithParamInterface<DamageCase> {};

TEST_P(RequiredPictureDamageTest, StartUpFailsNamingTheFile) {
  Apply(stage(), GetParam().file, GetParam().damage);
  Program& program = StartProgram();
  // The failure is shown in a box that waits to be dismissed.
  const Window box = WaitForWindow(
      dpy(), [&](Window window) { return ClientGeometry(dpy(), window).width != kWidth; },
      Ms(10000));
  ASSERT_NE(box, 0u) << "no message box\n" << ProgramOutput();
  // The menu's window, opened before the pictures were read, holds nothing
  // but black: it is gone before the box shows, not left up behind it.
  const Window menu = WaitForWindow(
      dpy(),
      [&](Window window) {
        return WindowTitle(dpy(), window) == kTitle && ClientGeometry(dpy(), window).width == kWidth;
      },
      Ms(0));
  EXPECT_EQ(menu, 0u) << "the menu's empty window stays up behind the box";
  SendDeleteWindow(dpy(), box);
  const int exit = program.WaitForExit(Ms(5000));
  EXPECT_GT(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
  const std::string error = program.Stderr();
  EXPECT_EQ(error, std::string("pocket-pastimes: Pocket Pastimes could not start: the picture ") +
                       GetParam().file + GetParam().why + "\n");
}

INSTANTIATE_TEST_SUITE_P(Faults, RequiredPictureDamageTest, ::testing::ValuesIn(kRequiredDamage),
                         [](const auto& info) { return std::string(info.param.name); });

// Files the menu does without: it runs on, draws and ends normally; a
// preview it leaves out, and a font it draws without, is named on standard
// error.
const DamageCase kSurvivableDamage[] = {
    {"GarbagePreview", "menu/previews/viking.png", Damage::kGarbage, " is not a PNG, left out"},
    {"PreviewIsADirectory", "menu/previews/viking.png", Damage::kDirectory,
     " is not a file, left out"},
    {"TruncatedPreview", "menu/previews/viking.png", Damage::kTruncated, " is truncated, left out"},
    {"EnormousPreview", "menu/previews/viking.png", Damage::kEnormous,
     " is too large: 100000 \u00D7 100000 pixels, over the limit of 16384 a side and 67108864 in "
     "all, left out"},
    {"TruncatedFont", "menu/trebucbd.ttf", Damage::kTruncated,
     " is truncated, the built-in font used instead"},
    {"FontIsADirectory", "menu/trebucbd.ttf", Damage::kDirectory,
     " is not a file, the built-in font used instead"},
    {"EmptyFont", "menu/trebucbd.ttf", Damage::kEmpty,
     " is not a font, the built-in font used instead"},
    {"EnormousIcon", "menu/icon.png", Damage::kEnormous, ""},
};

class SurvivableDamageTest : public FaultsTest,
                             public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SurvivableDamageTest, MenuRunsAndEndsNormally) {
  Apply(stage(), GetParam().file, GetParam().damage);
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  // Selecting the first game draws its preview (if any) and its texts.
  ASSERT_NO_FATAL_FAILURE(SelectFirstGame(window));
  MovePointer(dpy(), window, 100, 590);
  EXPECT_TRUE(WindowPixelBecomes(window, 100, 590, kPointerPixel, 0))
      << "the menu stopped drawing";
  ASSERT_TRUE(program().Running()) << ProgramOutput();

  // Held until the menu has ended: it tests Esc as held at the top of a
  // pass, and on a busy machine one pass can outlast any fixed hold.
  PressKey(dpy(), XK_Escape);
  const int exit = program().WaitForExit(Ms(5000));
  ReleaseKey(dpy(), XK_Escape);
  EXPECT_EQ(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
  const std::string file = GetParam().file;
  const std::string what = file.ends_with(".ttf") ? "the font " : "the preview ";
  const std::string why = GetParam().why;
  EXPECT_EQ(program().Stderr(), why.empty() ? "" : "pocket-pastimes: " + what + file + why + "\n")
      << ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(Faults, SurvivableDamageTest, ::testing::ValuesIn(kSurvivableDamage),
                         [](const auto& info) { return std::string(info.param.name); });

// FreeType opens a TrueType file cut inside its glyph outlines and gives
// every glyph empty: the menu once drew all its texts as nothing. Such a
// font counts as missing: the screen is the one drawn with no font file.
TEST_F(FaultsTest, TruncatedFontDrawsAsWithoutTheFontFile) {
  const std::string font = "menu/trebucbd.ttf";
  // Starts the menu, reads its first screen, and ends it with Esc.
  const auto idleScreen = [&](RgbImage* shown) {
    const Window window = StartMenu();
    ASSERT_NE(window, 0u);
    const Geometry origin = ClientGeometry(dpy(), window);
    *shown = ReadScreen(dpy(), origin.x, origin.y, kWidth, kHeight);
    PressKey(dpy(), XK_Escape);
    const int exit = program().WaitForExit(Ms(5000));
    ReleaseKey(dpy(), XK_Escape);
    ASSERT_EQ(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
  };
  Apply(stage(), font, Damage::kTruncated);
  RgbImage cut;
  ASSERT_NO_FATAL_FAILURE(idleScreen(&cut));
  EXPECT_EQ(program().Stderr(),
            "pocket-pastimes: the font " + font + " is truncated, the built-in font used instead\n");
  // The first list button's label, in white, is the only white on it.
  int labelPixels = 0;
  for (int y = ListY(0) - 20; y <= ListY(0) + 27; ++y) {
    for (int x = kListLeft; x <= kListRight; ++x) labelPixels += cut.At(x, y) == Rgb{255, 255, 255};
  }
  EXPECT_GT(labelPixels, 0) << "no label on the first button: " << SaveBeside(cut, "cut-font");

  stage().RemoveFile(font);
  RgbImage without;
  ASSERT_NO_FATAL_FAILURE(idleScreen(&without));
  EXPECT_EQ(program().Stderr(), "") << "a missing font is not reported";
  int differing = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) differing += cut.At(x, y) != without.At(x, y);
  }
  EXPECT_EQ(differing, 0) << "with the cut font " << SaveBeside(cut, "cut-font")
                          << ", without a font file " << SaveBeside(without, "no-font");
}

}  // namespace
}  // namespace e2e
