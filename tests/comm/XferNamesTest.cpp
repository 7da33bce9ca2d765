// Names of received files and the texts of the transfer results.

#include "comm/XferCodes.h"
#include "comm/XferFileNames.h"
#include "tests/comm/XferTestSupport.h"

#include <gtest/gtest.h>

using namespace xfertest;

TEST(XferFileNames, KermitNamesAreShortenedAfterTheirPathIsRemoved)
{
    const struct {
        const char* proposed;
        const char* shortened;
    } cases[] = {
        {"log-2024.csv.bak", "log-2024.csv_"},
        {"DATA", "DATA.DAT"},
        {"LONGFILENAME", "LONGFILE.DAT"},
        {"verylongname.txt", "verylong.txt"},
        {"a.b-c", "a.b_c"},
        {"sonde.dat", "sonde.dat"},
        // Path separators never survive, dotless names included.
        {"sub/dir/DATA", "DATA.DAT"},
        {"../../etc/passwd", "passwd.DAT"},
        {"C:\\LOGS\\DAY1.TXT", "DAY1.TXT"},
        {"/abs/x.y", "x.y"},
        {"..", "._"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ShortenKermitFileName(c.proposed), c.shortened) << c.proposed;
}

TEST(XferFileNames, ReceivedNamesMustStayInsideTheFolder)
{
    const struct {
        const char* name;
        const char* path; // null: refused
    } cases[] = {
        {"data.bin", "/in/data.bin"},
        {"sub/data.bin", "/in/sub/data.bin"},
        {"./a//b.txt", "/in/a/b.txt"},
        {"dir\\file.txt", "/in/dir/file.txt"},
        {"../escape.bin", nullptr},
        {"sub/../../escape.bin", nullptr},
        {"..\\escape.bin", nullptr},
        {"/etc/passwd", nullptr},
        {"C:\\autoexec.bat", nullptr},
        {".", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        CString path;
        CString reason;
        BOOL ok = ResolveReceivePath("/in", c.name, path, reason);
        if (c.path == nullptr) {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_FALSE(reason.IsEmpty()) << c.name;
        } else {
            EXPECT_TRUE(ok) << c.name << ": " << reason.GetString();
            EXPECT_STREQ(path, c.path);
        }
    }
    // A name with format directives is shown as it stands.
    CString path;
    CString reason;
    EXPECT_FALSE(ResolveReceivePath("/in", "../%s%n%d", path, reason));
    EXPECT_NE(reason.Find("'../%s%n%d'"), -1) << reason.GetString();
}

TEST(XferFileNames, NumberedNamesTakeTheFirstFreeNumber)
{
    CScratchFolder folder;
    EXPECT_STREQ(MakeNumberedKermitName(folder.Path().c_str()), "xxxxx000.DAT");
    WriteFile(folder.Path() + "/xxxxx000.DAT", "");
    WriteFile(folder.Path() + "/xxxxx002.DAT", "");
    EXPECT_STREQ(MakeNumberedKermitName(folder.Path().c_str()), "xxxxx001.DAT");
}

TEST(XferCodes, EveryResultHasItsText)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0, "Successfull file transfer"},
        {-601, "Failed to allocate comm buffer"},
        {-602, "Couldn't open transfer file"},
        {-605, "User hit the abort key"},
        {-606, "CAN-CAN abort from remote end"},
        {-608, "Timed out waiting for packet"},
        {-614, "Usually a bad packet type in kerm"},
        {-618, "Lost carrier during Xfer"},
        {-623, "File engine failed"},
        {-600, "Unknown Error code"},
        {-624, "Unknown Error code"},
        {-1, "Unknown Error code"},
        {1, "Unknown Error code"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(GetXferErrorText(c.code), c.text) << c.code;
}
