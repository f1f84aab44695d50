// Linked into every test program of the sanitizer build. The leak checker
// reads this list at exit: fontconfig keeps its configuration caches for
// the life of the process, which Qt's font code loads (the CJK fallback
// fonts of the language menu among them); they are not ours.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
