#pragma once
// The system's temporary folder, which every user of the machine reaches.
// A test program's own TMPDIR lies in the build tree, and a checkout in a
// private home folder (mode 0700) keeps other users out of it: a folder a
// test hands to another user (a database server's, an unprivileged child
// process's) is made here instead, and removed by the test.

#include <cstdio>
#include <string>

inline std::string SystemTempFolder()
{
    return P_tmpdir;
}
