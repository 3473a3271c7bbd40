// The test-support library's own promises, which every end-to-end test, the
// bench and the soak run lean on: how a child starts (exit values, signals at
// their defaults, no inherited descriptors, its environment and folder), how
// it is stopped, a private Xvfb that can be killed under its clients, and a
// window found by its _NET_WM_NAME anywhere in the tree.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/xvfb.h"

namespace support {
namespace {

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ChildTest : public ::testing::Test {
 protected:
  // Runs a shell line to its end; its exit value, its output in output().
  std::optional<int> RunShell(const std::string& line, ChildOptions options = {}) {
    options.output = output_;
    Child child({"sh", "-c", line}, options);
    EXPECT_TRUE(child.started()) << child.error();
    return child.WaitForExit(Ms(10000));
  }
  std::string output() const { return ReadAll(output_); }
  const fs::path& scratch() const { return scratch_.path(); }

 private:
  ScratchDir scratch_{"support-test-"};
  fs::path output_ = scratch_.path() / "output.txt";
};

struct ExitCase {
  const char* name;
  const char* line;
  int exitValue;
};

void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }

const ExitCase kExits[] = {
    {"Code", "exit 3", 3},
    {"Signal", "kill -TERM $$", -SIGTERM},
    // A person's shell gives a program SIGINT at its default even when the
    // test runner was started with it ignored (see IgnoredInterrupt below).
    {"Interrupt", "kill -INT $$", -SIGINT},
};

class ChildExitTest : public ChildTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ChildExitTest, GivesTheExitCodeOrMinusTheSignal) {
  // Ignored here, as in a runner started in the background; inherited unless reset.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &previous);
  EXPECT_EQ(RunShell(GetParam().line), GetParam().exitValue);
  sigaction(SIGINT, &previous, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Support, ChildExitTest, ::testing::ValuesIn(kExits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChildTest, HoldsOnlyItsStandardDescriptorsAndRunsWhereAndWithWhatItIsTold) {
  const int leaked = open("/dev/null", O_RDONLY);  // no close-on-exec
  ASSERT_GE(leaked, 3);
  ChildOptions options;
  SetVariable(options.env, "SUPPORT_TEST", "two words");
  options.workDir = scratch();
  EXPECT_EQ(RunShell("ls /proc/$$/fd; pwd; echo \"$SUPPORT_TEST\"", options), 0);
  close(leaked);
  EXPECT_EQ(output(), "0\n1\n2\n" + fs::canonical(scratch()).string() + "\ntwo words\n");
}

TEST_F(ChildTest, ThatCannotStartSaysWhy) {
  Child child({"support-test-no-such-program"}, {});
  EXPECT_FALSE(child.started());
  EXPECT_NE(child.error().find("support-test-no-such-program"), std::string::npos) << child.error();
  EXPECT_FALSE(child.WaitForExit(Ms(0)).has_value());
}

TEST_F(ChildTest, StillRunningAfterAWaitIsStoppedOrKilled) {
  Child polite({"sleep", "30"}, {});
  EXPECT_FALSE(polite.WaitForExit(Ms(50)).has_value()) << "a wait that times out leaves it running";
  EXPECT_TRUE(polite.Running());
  EXPECT_TRUE(polite.Stop(Ms(10000))) << "sleep ends on SIGTERM";
  EXPECT_EQ(polite.exitValue(), -SIGTERM);

  // An ignored signal stays ignored across exec: only SIGKILL ends this one.
  ChildOptions options;
  options.workDir = scratch();
  Child deaf({"sh", "-c", "trap '' TERM; : > deaf; exec sleep 30"}, options);
  ASSERT_TRUE(deaf.started());
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(scratch() / "deaf"); }, Ms(10000)));
  EXPECT_FALSE(deaf.Stop(Ms(300)));
  EXPECT_EQ(deaf.exitValue(), -SIGKILL);
  EXPECT_FALSE(deaf.Running());
}

TEST(ScratchDirTest, IsRemovedWithItsContentsUnlessKept) {
  fs::path removed, kept;
  {
    ScratchDir gone("support-test-");
    ScratchDir stays("support-test-");
    removed = gone.path();
    kept = stays.path();
    ASSERT_TRUE(fs::is_directory(removed));
    fs::create_directories(removed / "inside");
    std::ofstream(removed / "inside/file") << "x";
    stays.Keep();
  }
  EXPECT_FALSE(fs::exists(removed));
  EXPECT_TRUE(fs::is_directory(kept));
  fs::remove_all(kept);
}

// A top-level frame holding a client window, as a window manager reparents
// one: the name is on the inner window only.
Window MapNamedChild(Display* display, const std::string& name) {
  const Window root = DefaultRootWindow(display);
  const Window frame = XCreateSimpleWindow(display, root, 10, 10, 60, 60, 0, 0, 0);
  const Window client = XCreateSimpleWindow(display, frame, 5, 5, 40, 40, 0, 0, 0);
  XChangeProperty(display, client, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(name.data()), int(name.size()));
  XMapWindow(display, client);
  XMapWindow(display, frame);
  XSync(display, False);
  return client;
}

TEST(XvfbTest, FindsANestedWindowByItsUtf8NameAndSurvivesTheServerBeingKilled) {
  ScratchDir scratch("support-test-");
  Xvfb server(scratch.path() / "xvfb.log", ScreenSize{640, 480});
  ASSERT_TRUE(server.ok()) << server.error();
  Display* display = server.display();
  EXPECT_EQ(DisplayWidth(display, DefaultScreen(display)), 640);
  EXPECT_EQ(DisplayHeight(display, DefaultScreen(display)), 480);

  const std::string name = "Caf\xc3\xa9 \xe2\x80\x94 Pastimes";
  const Window client = MapNamedChild(display, name);
  EXPECT_EQ(WaitForNetWmName(display, name, Ms(5000)), client);
  EXPECT_EQ(WaitForNetWmName(display, "Caf", Ms(0)), 0u) << "names match whole";
  XUnmapWindow(display, client);
  XSync(display, False);
  EXPECT_EQ(WaitForNetWmName(display, name, Ms(0)), 0u) << "only viewable windows count";

  const pid_t pid = server.pid();
  server.Kill();
  EXPECT_EQ(server.display(), nullptr);
  EXPECT_NE(kill(pid, 0), 0) << "the server is gone and reaped";
}

}  // namespace
}  // namespace support
