// What the sample game learns from the help page next to it: its title and
// its screen size. A forgiving reader for the pages this project ships, not
// an HTML parser.
#pragma once

#include <string>
#include <string_view>

struct AboutPage {
  std::string title;
  int width = 640;
  int height = 480;
};

// Reads the <title> element (entities &amp; &lt; &gt; &quot; &#39; decoded,
// runs of white space made one space) and the content "WxH" of
// <meta name="pocket-pastimes-resolution">. What is missing or unusable keeps
// the fallback title and 640 x 480.
AboutPage ParseAboutPage(std::string_view html, const std::string& fallbackTitle);

// The same for a file; a missing file gives the fallbacks.
AboutPage ReadAboutPage(const std::string& path, const std::string& fallbackTitle);
