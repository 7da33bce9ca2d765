// The test programs that show pages in the embedded browser (QtWebEngine)
// link this in place of tests/platform/ui/LeakSuppressions.cpp. At exit
// the browser engine's own teardown frees some of its objects through a
// pointer to a base of another size, and leaves a few allocations of its
// own behind; neither report has a frame of this program in it. Both are
// excused here, for these programs only: every other program keeps the
// new-delete type check and reports every leak.

extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}

// Qt's font configuration is loaded once and kept for the life of the
// process, as in every GUI test program.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libQt6WebEngineCore\n";
}
