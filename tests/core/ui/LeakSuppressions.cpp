// Qt loads the font configuration once and keeps it for the life of the
// process; the leak checker of sanitizer builds is told so here. Other
// builds never call this.

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
