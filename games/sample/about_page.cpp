// Reading the title and screen size out of a game's help page.
#include "about_page.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Both bounds are inclusive and apply to width and height alike.
constexpr int kSmallestSide = 160;
constexpr int kLargestSide = 4096;

// Works byte for byte and keeps the length, so a position found in the lowered copy is valid in
// the original. The unsigned char parameter matters because tolower is undefined for negative
// values.
std::string Lowered(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

// Goes through the text once and never rescans its output, so "&amp;lt;" becomes "&lt;" and not
// "<". An entity outside the list is copied as it stands.
std::string DecodeEntities(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
  std::string decoded;
  for (std::size_t i = 0; i < text.size();) {
    bool matched = false;
    for (const auto& [entity, c] : kEntities) {
      if (text.substr(i, entity.size()) == entity) {
        decoded += c;
        i += entity.size();
        matched = true;
        break;
      }
    }
    if (!matched) decoded += text[i++];
  }
  return decoded;
}

std::string CollapseSpaces(std::string_view text) {
  std::string collapsed;
  bool pendingSpace = false;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      // A space is held back until another visible character follows, which drops leading and
      // trailing runs: "  A \n B " gives "A B".
      pendingSpace = !collapsed.empty();
      continue;
    }
    if (pendingSpace) collapsed += ' ';
    pendingSpace = false;
    collapsed += c;
  }
  return collapsed;
}

// The value of attribute name="..." inside one tag's text, or empty.
std::string Attribute(std::string_view tag, std::string_view lowTag, std::string_view name) {
  // The name is searched in the lowered tag, so it must be given in lower case, but the value is
  // cut from the original to keep its case. Only double quotes directly after the equals sign
  // match.
  const std::string key = std::string(name) + "=\"";
  const std::size_t at = lowTag.find(key);
  if (at == std::string_view::npos) return {};
  const std::size_t start = at + key.size();
  const std::size_t end = tag.find('"', start);
  if (end == std::string_view::npos) return {};
  return std::string(tag.substr(start, end - start));
}

// Accepts only two whole numbers around an "x", such as "640x480". On failure width and height
// stay untouched, so the caller's defaults survive.
bool ParseSize(std::string_view text, int& width, int& height) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  const char* begin = text.data();
  const auto [wEnd, wError] = std::from_chars(begin, begin + x, w);
  const auto [hEnd, hError] = std::from_chars(begin + x + 1, begin + text.size(), h);
  // from_chars stops at the first character that is not part of the number, so the end checks are
  // what reject "640x480px".
  if (wError != std::errc() || hError != std::errc() || wEnd != begin + x ||
      hEnd != begin + text.size()) {
    return false;
  }
  if (w < kSmallestSide || h < kSmallestSide || w > kLargestSide || h > kLargestSide) return false;
  width = w;
  height = h;
  return true;
}

}  // namespace

AboutPage ParseAboutPage(std::string_view html, const std::string& fallbackTitle) {
  AboutPage page;
  page.title = fallbackTitle;
  const std::string low = Lowered(html);

  const std::size_t open = low.find("<title>");
  const std::size_t close = low.find("</title>");
  // The order check keeps close - start from wrapping when a closing tag comes first. The 7 below
  // is the length of "<title>".
  if (open != std::string::npos && close != std::string::npos && close > open) {
    const std::size_t start = open + 7;
    const std::string title = CollapseSpaces(DecodeEntities(html.substr(start, close - start)));
    // A title of nothing but spaces leaves the fallback in place.
    if (!title.empty()) page.title = title;
  }

  for (std::size_t at = low.find("<meta"); at != std::string::npos;
       at = low.find("<meta", at + 5)) {
    const std::size_t end = low.find('>', at);
    if (end == std::string::npos) break;
    const std::string_view tag = html.substr(at, end - at);
    const std::string_view lowTag = std::string_view(low).substr(at, end - at);
    if (Lowered(Attribute(tag, lowTag, "name")) != "pocket-pastimes-resolution") continue;
    // The result can be ignored because a bad size changes nothing. The search ends at the first
    // tag with this name, even if its size was refused.
    ParseSize(Lowered(Attribute(tag, lowTag, "content")), page.width, page.height);
    break;
  }
  return page;
}

AboutPage ReadAboutPage(const std::string& path, const std::string& fallbackTitle) {
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened is treated as an empty page: the fallback title and the default
  // size.
  if (!file) return ParseAboutPage({}, fallbackTitle);
  std::ostringstream text;
  text << file.rdbuf();
  return ParseAboutPage(text.str(), fallbackTitle);
}
