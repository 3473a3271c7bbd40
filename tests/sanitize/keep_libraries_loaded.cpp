// Linked into the program in sanitizer builds only. LeakSanitizer names a
// leak by the library its allocation came from, and tests/sanitize/lsan.supp
// suppresses third-party leaks by those names; but at exit SDL unloads the
// OpenGL driver, whose leaks would then come from an "<unknown module>" that
// no suppression can name. Libraries therefore stay loaded until exit.
extern "C" int dlclose(void*) { return 0; }
