// What the menu asks of the world outside it: sleeping, the clock, the
// current directory, opening addresses, starting processes and ending the
// program. How each is done is the platform's business (and a test's).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

void SleepMs(int ms);
// Sleeps until the clock reads deadlineMs (not at all when it already does).
void SleepUntilMs(std::uint64_t deadlineMs);
std::uint64_t NowMs();

// Relative or absolute; backslashes count as slashes and a trailing slash is
// ignored. 1 on success, 0 on failure with no other effect.
int ChangeDirectory(const std::string& path);

// Opens an address or a document with the default handler, after the
// address rules. Returns at once; the outcome is not known.
void OpenAddress(const std::string& text);

// Starts a command line (a double-quoted word keeps its spaces; never a
// shell; a bare name is the file in the current directory). No waiting;
// returns 1 when the process was started, else 0.
int StartProcess(const std::string& commandLine);

// Ends the program with exit code 0; the window closes first.
[[noreturn]] void EndProgram();

// A failure that start-up cannot live with: one line on standard error, a
// message box naming it, then a non-zero exit code.
[[noreturn]] void FailStartup(const std::string& what);

}  // namespace platform
