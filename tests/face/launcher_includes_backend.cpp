// Compiled with the menu's include path by the LauncherSeesOnlyThePublicFace
// test, which expects the compiler to stop at the second include: the menu
// can reach the platform's public face, never its backend face.
#include "platform/draw.h"
#include "backend/draw_target.h"
