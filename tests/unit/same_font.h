// One check for the font tests: two loads gave the same font, in every
// field a load fills and every atlas byte.
#pragma once

#include <gtest/gtest.h>

#include <tuple>

#include "backend/font_data.h"

namespace platform {

// Everything a load puts in a font, field by field.
inline void ExpectSameFont(const Font& actual, const Font& expected) {
  ASSERT_NE(actual, nullptr);
  ASSERT_NE(expected, nullptr);
  EXPECT_EQ(actual->pixelSize, expected->pixelSize);
  EXPECT_EQ(actual->lineHeight, expected->lineHeight);
  EXPECT_EQ(actual->ascender, expected->ascender);
  EXPECT_EQ(actual->filtered, expected->filtered);
  EXPECT_EQ(actual->sourcePath, expected->sourcePath);
  EXPECT_EQ(actual->atlasWidth, expected->atlasWidth);
  EXPECT_EQ(actual->atlasHeight, expected->atlasHeight);
  EXPECT_TRUE(actual->atlas == expected->atlas) << "atlas bytes differ";
  ASSERT_EQ(actual->glyphs.size(), expected->glyphs.size());
  const auto fields = [](const Glyph& g) {
    return std::tie(g.code, g.advance, g.left, g.top, g.width, g.height, g.atlasX, g.atlasY);
  };
  for (std::size_t i = 0; i < actual->glyphs.size(); ++i) {
    EXPECT_EQ(fields(actual->glyphs[i]), fields(expected->glyphs[i])) << i;
  }
}

}  // namespace platform
