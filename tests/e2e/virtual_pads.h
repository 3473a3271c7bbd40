// The command FIFO of the test build of the menu with virtual gamepads
// (tools/virtual_pad.cpp): what a test plugs in and presses through it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "tests/e2e/harness.h"

namespace e2e {

// Held long enough for the menu's pump to see a press: a pad is polled, so a
// press let go before the next poll would be lost.
constexpr Ms kPadTap{100};

// The command FIFO of the test build's virtual pads.
class PadCommands {
 public:
  explicit PadCommands(const fs::path& path) : path_(path) { mkfifo(path.c_str(), 0600); }
  ~PadCommands() {
    if (fd_ >= 0) close(fd_);
  }
  PadCommands(const PadCommands&) = delete;
  PadCommands& operator=(const PadCommands&) = delete;

  const fs::path& path() const { return path_; }

  // Waits for the menu's reading end; false when it never opens.
  bool Connect() {
    // A write after the menu has ended must fail, not kill the test.
    signal(SIGPIPE, SIG_IGN);
    WaitUntil([&] { return (fd_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; },
              Ms(5000), Ms(10));
    if (fd_ < 0) return false;
    fcntl(fd_, F_SETFL, 0);
    return true;
  }

  void Send(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(write(fd_, text.data(), text.size()), ssize_t(text.size())) << "pad command " << line;
  }

  void Tap(int pad, int button) {
    Send("button " + std::to_string(pad) + " " + std::to_string(button) + " 1");
    std::this_thread::sleep_for(kPadTap);
    Send("button " + std::to_string(pad) + " " + std::to_string(button) + " 0");
    std::this_thread::sleep_for(kPadTap);
  }

 private:
  fs::path path_;
  int fd_ = -1;
};

}  // namespace e2e
