/* Makes chosen renames fail, for the tests of an install whose steps fail
 * midway: loaded with LD_PRELOAD into the launcher, it fails with EIO every
 * rename whose source path ends with one of the suffixes listed, one a
 * line, in QUORIX_TEST_FAILING_RENAMES. Every other rename goes through to
 * the C library. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int IsFailing(const char* source)
{
    const char* list = getenv("QUORIX_TEST_FAILING_RENAMES");
    const size_t length = strlen(source);
    while (list != NULL && *list != '\0') {
        const char* end = strchr(list, '\n');
        const size_t suffix = end != NULL ? (size_t)(end - list) : strlen(list);
        if (suffix > 0 && suffix <= length && strncmp(source + length - suffix, list, suffix) == 0)
            return 1;
        list = end != NULL ? end + 1 : NULL;
    }
    return 0;
}

int rename(const char* source, const char* target)
{
    if (IsFailing(source)) {
        errno = EIO;
        return -1;
    }
    int (*next)(const char*, const char*) = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    return next(source, target);
}

int renameat2(int sourceFolder, const char* source, int targetFolder, const char* target, unsigned int flags)
{
    if (IsFailing(source)) {
        errno = EIO;
        return -1;
    }
    int (*next)(int, const char*, int, const char*, unsigned int) =
        (int (*)(int, const char*, int, const char*, unsigned int))dlsym(RTLD_NEXT, "renameat2");
    return next(sourceFolder, source, targetFolder, target, flags);
}
