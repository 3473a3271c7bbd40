// UTF-8 decoding, one code point at a time, for the text the fonts lay out,
// the failure box wraps and command lines carry. Decoding only: no encoding,
// no normalisation, nothing about which characters a font can show.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// What a malformed byte decodes as.
constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point starting at `index`, which moves past it. Overlong forms,
// surrogates, code points beyond U+10FFFF and cut-off sequences decode as
// kReplacementCharacter, one byte each. At least one byte must be left.
char32_t NextCodePoint(std::string_view text, std::size_t& index);

}  // namespace platform
