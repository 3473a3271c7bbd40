// Building addresses for OpenAddress (system.h): the percent-encoding of text
// that has to travel inside an address.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The text's bytes with every byte outside the unreserved characters
// (A-Z a-z 0-9 - . _ ~), and '/' too unless keepSlashes, written as %XX in
// upper-case hex. Any bytes in (UTF-8 or not); ASCII out; never fails.
std::string PercentEncode(std::string_view text, bool keepSlashes);

}  // namespace platform
