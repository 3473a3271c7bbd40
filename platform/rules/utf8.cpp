// The UTF-8 decoder: strict, so that every malformed byte is one replacement
// character and decoding always moves on.
#include "rules/utf8.h"

#include <cassert>

namespace platform {

char32_t NextCodePoint(std::string_view text, std::size_t& index) {
  assert(index < text.size() && "NextCodePoint needs at least one byte left");
  if (index >= text.size()) return kReplacementCharacter;
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(index);
  if (lead < 0x80) {
    ++index;
    return lead;
  }
  // Lead byte: sequence length, the bits it carries, and the range the second
  // byte must fall in (this rules out overlong forms, surrogates and code
  // points beyond U+10FFFF).
  int length = 0;
  char32_t code = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    ++index;
    return kReplacementCharacter;
  }
  if (text.size() - index < static_cast<std::size_t>(length)) {
    ++index;
    return kReplacementCharacter;
  }
  for (int k = 1; k < length; ++k) {
    const unsigned char next = byte(index + k);
    const bool inRange = k == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
    if (!inRange) {
      ++index;
      return kReplacementCharacter;
    }
    code = (code << 6) | (next & 0x3F);
  }
  index += length;
  return code;
}

}  // namespace platform
