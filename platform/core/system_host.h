// What the system beneath platform/system.h does differently on each
// operating system: preparing the process, folders and paths, the monotonic
// clock and its sleeps. One file per system (posix/, win32/) implements it;
// CMake picks the one. Paths are UTF-8 with '/' (or '\' on Windows) between
// steps.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Run once, first thing: text in UTF-8, the program's own folder as the
// current directory (the menu's art is found relative to it, wherever the
// program was started from), and on Windows the system timer at 1 ms for
// the whole run (put back at exit).
void PrepareProcess();

// Why PrepareProcess could not make the program's folder the current
// directory, in words that follow "could not start: "; empty when it did.
const std::string& ProgramFolderFailure();

// The current directory as an absolute path with '/' between steps ("/" or
// "C:/..." at its root); the root when it cannot be read.
std::string CurrentFolder();

// Whether anything (file or folder) exists at the path.
bool PathExists(const std::string& path);

// Makes the folder the current directory; false when it cannot.
bool EnterFolder(const std::string& path);

// A monotonic clock in milliseconds, and a sleep until it reads deadlineMs
// (returns at once for a deadline passed). The sleep truly sleeps.
std::uint64_t MonotonicNowMs();
void SleepUntilMonotonicMs(std::uint64_t deadlineMs);

// Empty when addresses have a program to be handed to; otherwise why they
// have none, in words that follow "could not be opened: " (POSIX: no
// xdg-open on the PATH; Windows: its shell is always there).
std::string MissingAddressOpener();

// Readies the process for showing a start-up failure box that waits for a
// person: on POSIX, signals that end the program again, and whatever SDL
// forks to draw the box ends with the program.
void PrepareForFailureBox();

}  // namespace platform
