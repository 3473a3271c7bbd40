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
// file exists, else "http:" + text). Returns at once; whether a handler was
// found is not known.
void OpenAddress(const std::string& text);

// Starts a command line: the first word is the program file (a bare name is
// the file in the current directory, never a PATH search, never a shell),
// the rest its arguments; a double-quoted stretch keeps its spaces. The new
// process runs in the current directory, in a session of its own, and is not
// waited for. 1 when it was started, 0 when not (empty line, missing or not
// runnable file).
int StartProcess(const std::string& commandLine);

// Ends the program with exit code 0; the window closes first. Never returns.
[[noreturn]] void EndProgram();

// A failure that start-up cannot live with: one line naming `what` on
// standard error, a message box saying the same (when a display is there),
// then exit code 1. Never returns.
[[noreturn]] void FailStartup(const std::string& what);

}  // namespace platform
