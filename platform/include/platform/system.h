// What the menu asks of the world outside it: sleeping, the clock, the
// current directory, opening addresses, starting processes and ending the
// program. How each is done is the platform's business (and a test's).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Sleeps for ms milliseconds (none at all for 0 or less). Window messages
// wait meanwhile; the next input query processes them.
void SleepMs(int ms);
// Sleeps until the clock reads deadlineMs (not at all when it already does).
void SleepUntilMs(std::uint64_t deadlineMs);
// A monotonic clock in milliseconds from an arbitrary start; never goes back.
std::uint64_t NowMs();

// Changes the current directory: relative or absolute, backslashes count as
// slashes, a trailing slash is ignored. 1 on success; 0 on failure (missing,
// not a folder, not allowed, empty path) with no other effect.
int ChangeDirectory(const std::string& path);

// Opens an address or a document with the desktop's default handler: an
// "http:", "https:" or "file:" address as it is; any other text as a path
// from the current directory, with its "#" anchor kept ("file://" when the
// file exists, else "http:" + text). Returns at once, without waiting for
// the handler. Empty when the address was handed over; otherwise why not
// ("there is no xdg-open on the PATH to open it", ...).
std::string OpenAddress(const std::string& text);

// Starts a command line inside a folder (from the current directory): the
// first word is the program file in that folder, started by its full path
// (never a PATH search, never a shell, never a file of the same name
// elsewhere), the rest its arguments; a double-quoted stretch keeps its
// spaces. The new process runs with the folder as its working directory, in
// a session of its own, and is not waited for; the caller's current
// directory does not change. Empty when it was started; otherwise why not,
// naming the folder or the file as "folder/file" ("games/viking/viking.exe
// is missing", "games/viking is not a folder", "... is not executable",
// "... is not a program", ...).
std::string StartProcessIn(const std::string& folder, const std::string& commandLine);

// A failure the program lives through: one line on standard error, then the
// message in the system's message box over the window (when a display is
// there). Returns when the box has been dismissed.
void ReportFailure(const std::string& message);

// One line on standard error ("pocket-pastimes: " + what), nothing shown.
void Warn(const std::string& what);

// Ends the program with exit code 0; the window closes first. Never returns.
[[noreturn]] void EndProgram();

// A failure that start-up cannot live with: one line naming `what` on
// standard error, a message box saying the same (when a display is there),
// then exit code 1. Never returns.
[[noreturn]] void FailStartup(const std::string& what);

}  // namespace platform
