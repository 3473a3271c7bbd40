// Where the menu's pictures are: each in menu/, and its twin of twice the
// size for big screens under the same name in menu/2x/. The platform is
// handed both paths and guesses neither.
#include <gtest/gtest.h>

#include "launcher/menu.h"

namespace {

TEST(MenuPictureFiles, EachPictureInMenuAndItsTwinInMenu2x) {
  struct Case {
    const char* name;
    const char* path;
    const char* sharpPath;
  };
  const Case cases[] = {
      {"button.png", "menu/button.png", "menu/2x/button.png"},
      {"previews/rocket.png", "menu/previews/rocket.png", "menu/2x/previews/rocket.png"},
      {"two words.png", "menu/two words.png", "menu/2x/two words.png"},
  };
  for (const Case& c : cases) {
    const platform::PictureFiles files = MenuPictureFiles(c.name);
    EXPECT_EQ(files.path, c.path) << c.name;
    EXPECT_EQ(files.sharpPath, c.sharpPath) << c.name;
  }
}

}  // namespace
