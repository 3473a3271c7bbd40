// The rules that turn what the program asks to open into an address for the
// default handler, and the parsing of a command line. Pure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/address.h"

namespace platform {

// "http:", "https:" or "file:" (any case) pass unchanged. Anything else is a
// path: its "#" anchor is set aside, the rest made absolute against cwd with
// forward slashes and "." and ".." resolved. An existing path becomes
// "file://" + percent-encoded absolute path + anchor; any other text
// "http:" + text + anchor. Where cwd starts with a drive ("C:/..."), so
// does a path that names one ("D:\x" is absolute), ".." stops at the drive,
// and the address is "file:///C:/..." with the colon and the non-ASCII
// letters kept (Windows' shell reads "%XX" there as its code page's).
std::string ResolveAddress(std::string_view text, const std::string& cwd,
                           bool (*exists)(const std::string& path));

// Splits a command line into words: blanks separate words, a double-quoted
// stretch keeps its blanks, the quotes themselves are dropped.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// The 8-bit form of UTF-8 text: each character keeps the low 8 bits of its
// UTF-16 code unit(s).
std::string ToEightBit(std::string_view utf8);

}  // namespace platform
