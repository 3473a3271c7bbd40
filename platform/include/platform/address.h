// Building addresses for OpenAddress (system.h): the percent-encoding of text
// that has to travel inside an address.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Every byte outside the unreserved characters (A-Z a-z 0-9 - . _ ~), and
// '/' too unless keepSlashes, written as %XX with upper-case hex.
std::string PercentEncode(std::string_view text, bool keepSlashes);

}  // namespace platform
