// Linked into a test build of the menu (never the shipped one): gamepads that
// a test plugs in, presses and pulls out while the menu runs, through SDL's
// virtual joystick API, so that they reach the menu through its own event
// pump, mappings and all. These machines have no input devices to fake.
//
// When VIRTUAL_PAD_FIFO names a FIFO, a thread reads commands from it, one a
// line (pads are numbered by the test; buttons and axes in SDL's controller
// numbering, which the virtual pad's automatic mapping keeps):
//   attach PAD [VENDOR PRODUCT]   plug in a pad (vendor and product in hex)
//   button PAD BUTTON 0|1         let go of or press a button
//   axis PAD AXIS VALUE           move an axis (-32768 .. 32767)
//   detach PAD                    pull it out
// SDL's joystick calls lock the joystick list, so they may come from this
// thread while the menu pumps events on its own.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr int kButtons = SDL_CONTROLLER_BUTTON_MAX;
constexpr int kAxes = SDL_CONTROLLER_AXIS_MAX;
// How long a command waits for the menu to take it in.
constexpr int kMenuWaitMs = 5000;

std::map<int, SDL_Joystick*> pads;

void Attach(int pad, int vendor, int product) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = kAxes;
  desc.nbuttons = kButtons;
  desc.vendor_id = static_cast<Uint16>(vendor);
  desc.product_id = static_cast<Uint16>(product);
  desc.name = "Virtual Test Pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) {
    std::fprintf(stderr, "virtual pad: attach failed: %s\n", SDL_GetError());
    return;
  }
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  pads[pad] = joystick;
  // A press made before the menu has opened the pad as a controller would
  // never reach it as one: the next command waits for that.
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
  for (int waited = 0; waited < kMenuWaitMs && !SDL_GameControllerFromInstanceID(id); ++waited) {
    SDL_Delay(1);
  }
}

// A virtual pad holds only its present state, which the menu reads when it
// polls its pads: a press let go of before that poll (a slow frame) would
// never reach it. So each change waits until the menu's poll has taken it,
// as a real pad's queued events would be taken.
template <typename ReadValue>
void AwaitPoll(ReadValue read, int value) {
  for (int waited = 0; waited < kMenuWaitMs && read() != value; ++waited) SDL_Delay(1);
}

void Detach(int pad) {
  SDL_Joystick* joystick = pads[pad];
  if (!joystick) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
  SDL_JoystickClose(joystick);
  pads.erase(pad);
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (SDL_JoystickGetDeviceInstanceID(index) == id) SDL_JoystickDetachVirtual(index);
  }
}

void Run(const std::string& line) {
  std::istringstream words(line);
  std::string command;
  int pad = 0;
  words >> command >> pad;
  if (command == "attach") {
    std::string vendor = "0";
    std::string product = "0";
    words >> vendor >> product;
    Attach(pad, std::stoi(vendor, nullptr, 16), std::stoi(product, nullptr, 16));
  } else if (command == "button" || command == "axis") {
    int which = 0;
    int value = 0;
    words >> which >> value;
    SDL_Joystick* joystick = pads[pad];
    if (!joystick) return;
    if (command == "button") {
      SDL_JoystickSetVirtualButton(joystick, which, static_cast<Uint8>(value));
      AwaitPoll([&] { return int(SDL_JoystickGetButton(joystick, which)); }, value);
    } else {
      SDL_JoystickSetVirtualAxis(joystick, which, static_cast<Sint16>(value));
      AwaitPoll([&] { return int(SDL_JoystickGetAxis(joystick, which)); }, value);
    }
  } else if (command == "detach") {
    Detach(pad);
  }
}

// Reopens the FIFO whenever the writer closes it, so a test may write in
// several goes. Plain read(): the menu ends with exit(), which flushes every
// stdio stream and would wait for one locked by a reader blocked here. The
// thread is detached and simply ends with the process.
void ReadCommands(std::string fifo) {
  for (;;) {
    const int fd = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    std::string pending;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
      pending.append(buffer, static_cast<std::size_t>(got));
      for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
        Run(pending.substr(0, end));
        pending.erase(0, end + 1);
      }
    }
    close(fd);
  }
}

struct StartReading {
  StartReading() {
    const char* fifo = std::getenv("VIRTUAL_PAD_FIFO");
    if (fifo && *fifo) std::thread(ReadCommands, std::string(fifo)).detach();
  }
};

const StartReading startReading;

}  // namespace
