// The open-address rules, the command-line splitter and the 8-bit conversion
// of command lines. Pure string work: the caller supplies the current
// directory and the existence test.
#include "rules/address_rules.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/utf8.h"

namespace platform {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool IsPassedOn(std::string_view text) {
  return StartsWithIgnoringCase(text, "http:") || StartsWithIgnoringCase(text, "file:") ||
         StartsWithIgnoringCase(text, "https:");
}

// "C:" where a path starts with a drive letter, else empty.
std::string_view DriveOf(std::string_view path) {
  const bool letter = !path.empty() && ((path[0] >= 'A' && path[0] <= 'Z') ||
                                        (path[0] >= 'a' && path[0] <= 'z'));
  return letter && path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string_view();
}

// "//server/share" where a path (forward slashes) names a network share,
// else empty. ".." stops there as it stops at a drive.
std::string_view ShareOf(std::string_view path) {
  if (path.size() < 3 || path[0] != '/' || path[1] != '/' || path[2] == '/') return {};
  const std::size_t serverEnd = path.find('/', 2);
  if (serverEnd == std::string_view::npos || serverEnd + 1 >= path.size()) return {};
  const std::size_t shareEnd = path.find('/', serverEnd + 1);
  return path.substr(0, shareEnd == std::string_view::npos ? path.size() : shareEnd);
}

// The part of a path no ".." climbs above where paths start with a drive
// or a share (as on Windows): "C:" or "//server/share"; else empty.
std::string_view RootOf(std::string_view path) {
  const std::string_view drive = DriveOf(path);
  return drive.empty() ? ShareOf(path) : drive;
}

void UseForwardSlashes(std::string& path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
}

// Joins path to cwd unless it is absolute, then walks the steps: empty and
// "." steps vanish, ".." drops the step before it and stays at the root when
// there is none. Where cwd starts with a drive ("C:/...", as on Windows), a
// path starting with one is absolute too and the drive is its root;
// elsewhere "c:" is an ordinary name. The result starts with '/' (or the
// drive and '/') and has no trailing slash.
std::string AbsolutePath(std::string_view path, const std::string& cwd) {
  std::string joined(path);
  UseForwardSlashes(joined);
  std::string base = cwd;
  UseForwardSlashes(base);
  const bool drives = !RootOf(base).empty();
  const bool rooted =
      !joined.empty() && (joined.front() == '/' || (drives && !DriveOf(joined).empty()));
  if (!rooted) joined = base + "/" + joined;
  const std::string drive(drives ? RootOf(joined) : std::string_view());
  std::vector<std::string_view> steps;
  std::string_view rest = std::string_view(joined).substr(drive.size());
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view step = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      if (!steps.empty()) steps.pop_back();
      continue;
    }
    steps.push_back(step);
  }
  if (steps.empty()) return drive + "/";
  std::string absolute = drive;
  for (std::string_view step : steps) {
    absolute += '/';
    absolute.append(step);
  }
  return absolute;
}

// Percent-encodes the ASCII of a path and keeps its other letters as they
// are: Windows' shell reads a "%XX" of a file address as a byte of the
// system's code page, not of UTF-8, and takes the letters themselves.
std::string EncodeKeepingLetters(std::string_view path) {
  std::string encoded;
  std::size_t start = 0;
  while (start < path.size()) {
    const bool ascii = static_cast<unsigned char>(path[start]) < 0x80;
    std::size_t end = start;
    while (end < path.size() && (static_cast<unsigned char>(path[end]) < 0x80) == ascii) ++end;
    const std::string_view run = path.substr(start, end - start);
    encoded += ascii ? PercentEncode(run, true) : std::string(run);
    start = end;
  }
  return encoded;
}

// "file://" with the absolute path. A drive path ("file:///C:/...", as on
// Windows) keeps its colon, which percent-encoding would turn into %3A, and
// its non-ASCII letters; a share's path names its server where a local
// path has none ("file://server/share/...").
std::string FileAddress(const std::string& absolute, bool drives) {
  const std::string_view root = drives ? RootOf(absolute) : std::string_view();
  const std::string_view rest = std::string_view(absolute).substr(root.size());
  if (root.empty()) return "file://" + PercentEncode(rest, true);
  if (root.front() == '/') return "file:" + EncodeKeepingLetters(absolute);
  return "file:///" + std::string(root) + EncodeKeepingLetters(rest);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string PercentEncode(std::string_view text, bool keepSlashes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~';
    if (unreserved || (keepSlashes && byte == '/')) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

std::string ResolveAddress(std::string_view text, const std::string& cwd,
                           bool (*exists)(const std::string& path)) {
  if (IsPassedOn(text)) return std::string(text);

  const std::size_t hash = text.find('#');
  const std::string_view anchor =
      hash == std::string_view::npos ? std::string_view() : text.substr(hash);
  const std::string_view path = text.substr(0, hash);

  // "file://" with the absolute path (rather than "file:" + path) is the
  // form every opener on this system recognises as a local file.
  const std::string absolute = AbsolutePath(path, cwd);
  if (exists && exists(absolute)) {
    // Openers parse "file://" addresses as URIs, so a space, '#', '%' or any
    // non-ASCII byte of a real file name has to be escaped to survive.
    std::string base = cwd;
    UseForwardSlashes(base);
    return FileAddress(absolute, !RootOf(base).empty()) + std::string(anchor);
  }
  return "http:" + std::string(path) + std::string(anchor);
}

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;  // a quote pair alone ("") still makes a word
  bool quoted = false;
  for (char c : commandLine) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (IsBlank(c) && !quoted) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

std::string ToEightBit(std::string_view utf8) {
  std::string eightBit;
  eightBit.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t code = NextCodePoint(utf8, i);
    if (code > 0xFFFF) {
      // The low 8 bits of the surrogate pair's two code units.
      const char32_t offset = code - 0x10000;
      eightBit += static_cast<char>((0xD800 + (offset >> 10)) & 0xFF);
      eightBit += static_cast<char>((0xDC00 + (offset & 0x3FF)) & 0xFF);
    } else {
      eightBit += static_cast<char>(code & 0xFF);
    }
  }
  return eightBit;
}

}  // namespace platform
