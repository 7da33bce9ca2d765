#include "platform/afx/AfxTypes.h"

#include <cstdarg>
#include <cstdio>

void AfxAssertFailed(const char* expression, const char* file, int line)
{
    std::fprintf(stderr, "ASSERT failed: %s at %s:%d\n", expression, file, line);
}

void AfxTrace(const char* format, ...)
{
#ifdef NDEBUG
    (void)format;
#else
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
#endif
}
