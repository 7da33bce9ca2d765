// The PostgreSQL ODBC driver keeps a few hundred bytes of every statement
// that the server refuses while preparing it (a missing table or column),
// also when the statement handle is freed; a plain C program shows the
// same. The leak checker of sanitizer builds is told so here. Other builds
// never call this.

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:psqlodbca.so\n";
}
