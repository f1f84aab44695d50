// Under the leak checker: fontconfig keeps its configuration caches for the
// life of the process, which Qt's font code loads; they are not ours.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
