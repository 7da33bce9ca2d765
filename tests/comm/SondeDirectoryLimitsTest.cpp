// Directory rows whose numbers do not fit the entry: the sonde's interval in
// minutes is kept in seconds, its file number in a byte. A row that cannot
// be held is refused rather than stored wrapped.

#include "comm/CComm6000.h"
#include "tests/comm/KorvaneTestRig.h"

#include <gtest/gtest.h>

TEST(SondeDirectoryRowLimits, NumbersBeyondTheEntryAreRefused)
{
    CKorvaneTestShell shell;
    CComm6000 sonde;
    struct Case {
        const char* line;
        bool ok;
        DWORD interval;
    } const cases[] = {
        // The longest interval whose seconds fit.
        {"   1   03/22/24 10:00  03/25/24 16:30   71582788   SITE.DAT", true, 71582788u * 60u},
        {"   1   03/22/24 10:00  03/25/24 16:30   71582789   SITE.DAT", false, 0},
        {"   1   03/22/24 10:00  03/25/24 16:30   99999999999999999999999   SITE.DAT", false, 0},
        // A file number that would wrap to 1 in an int.
        {"   4294967297   03/22/24 10:00  03/25/24 16:30   15   SITE.DAT", false, 0},
        {"   99999999999999999999   03/22/24 10:00  03/25/24 16:30   15   SITE.DAT", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CSondeFile file;
        ASSERT_EQ(c.ok, sonde.ParseDirLine(c.line, file) == TRUE);
        if (c.ok) {
            EXPECT_EQ(c.interval, file.m_interval);
        }
    }
}
