#pragma once
// Checks that a writer of a file holding passwords makes it for its owner
// alone under the usual file-creation mask (022), and leaves the mode of a
// file the user made already as the user set it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>

namespace secretfiles {

inline unsigned PermissionBits(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// write makes or rewrites path; before is run first (it may make the file
// and give it a mode). The mask is put back afterwards.
inline void ExpectModeAfterWrite(const std::string& path, const std::function<void()>& before,
                                 const std::function<bool()>& write, unsigned expected)
{
    const mode_t previous = ::umask(022);
    before();
    const bool written = write();
    ::umask(previous);
    ASSERT_TRUE(written) << path;
    EXPECT_EQ(PermissionBits(path), expected) << path << std::oct << " has mode " << PermissionBits(path);
}

// The two cases every writer of such a file meets: no file yet (made 0600),
// and a file the user gave 0640 (kept). write makes or rewrites the file;
// remove takes it away between the cases.
inline void ExpectSecretFileModes(const std::string& path, const std::function<bool()>& write)
{
    struct Case {
        const char* what;
        bool userMode;
        unsigned expected;
    };
    const Case cases[] = {
        {"new file", false, 0600},
        {"file the user gave 0640", true, 0640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::remove(path.c_str());
        auto before = [&] {
            if (!c.userMode)
                return;
            ASSERT_TRUE(write());
            ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
        };
        ExpectModeAfterWrite(path, before, write, c.expected);
    }
}

} // namespace secretfiles
