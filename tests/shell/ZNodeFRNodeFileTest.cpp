// The Z-Node FR node file: which lines give nodes, which are bad entries
// and what the diagnostic output says of them, the limit of nodes taken,
// the nodes of a test run and the names of the verification's files.

#include "core/CBaseFile.h"
#include "platform/afx/CTime.h"
#include "shell/ZNodeFRNodeFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

struct ReadBack {
    std::vector<ZNodeFRNode> nodes;
    int nBadEntries = 0;
    std::vector<std::string> diag;
};

class ZNodeFRNodeFileTest : public ::testing::Test {
protected:
    ReadBack ReadText(const std::string& text)
    {
        const std::string path = dir.filePath("nodes.csv").toStdString();
        std::ofstream(path, std::ios::binary) << text;
        CBaseFile file(path.c_str());
        EXPECT_TRUE(file.OpenFile(CBaseFile::OpenRead));
        ReadBack back;
        const ZNodeFRNodeFile::Contents contents =
            ZNodeFRNodeFile::Read(file, [&back](const CString& line) { back.diag.emplace_back(line.GetString()); });
        back.nodes = contents.nodes;
        back.nBadEntries = contents.nBadEntries;
        return back;
    }

    QTemporaryDir dir;
};

TEST_F(ZNodeFRNodeFileTest, EachLineIsANodeOrABadEntryWithItsReason)
{
    struct Case {
        const char* line;
        int nSerial; // 0: a bad entry
        int nAddr;
        const char* diag;
    };
    const Case cases[] = {
        {"2001,247", 2001, 247, nullptr},
        {"2000,1", 2000, 1, nullptr},
        {"10000,100", 10000, 100, nullptr},
        {" 2500 , 17 ", 2500, 17, nullptr},
        {"2001,248", 0, 0, "Bad Z-Node FR Modbus address '248'.  Modbus address must be from 1 to 247.\n"},
        {"2001,0", 0, 0, "Bad Z-Node FR Modbus address '0'.  Modbus address must be from 1 to 247.\n"},
        {"1999,5", 0, 0, "Bad Z-Node FR serial number '1999'.  Serial number must be between 2000 to 10000.\n"},
        {"10001,5", 0, 0, "Bad Z-Node FR serial number '10001'.  Serial number must be between 2000 to 10000.\n"},
        {"2001", 0, 0, "Bad format at line '1'\n"},
        {"2001;5", 0, 0, "Bad format at line '1'\n"},
        {"2001,5,7", 0, 0, "Bad format at line '1'\n"},
        {"2001,5x", 0, 0, "Bad format at line '1'\n"},
        {"two thousand,5", 0, 0, "Bad format at line '1'\n"},
        {"99999999999999999999,5", 0, 0, "Bad format at line '1'\n"},
        {"%s%n,%d", 0, 0, "Bad format at line '1'\n"},
    };
    for (const Case& c : cases) {
        const ReadBack back = ReadText(std::string(c.line) + "\r\n");
        if (c.nSerial != 0) {
            ASSERT_EQ(back.nodes.size(), 1u) << c.line;
            EXPECT_EQ(back.nodes[0].nSerialNumber, c.nSerial) << c.line;
            EXPECT_EQ(back.nodes[0].byModbusAddr, c.nAddr) << c.line;
            EXPECT_EQ(back.nBadEntries, 0) << c.line;
            EXPECT_TRUE(back.diag.empty()) << c.line;
        } else {
            EXPECT_TRUE(back.nodes.empty()) << c.line;
            EXPECT_EQ(back.nBadEntries, 1) << c.line;
            ASSERT_EQ(back.diag.size(), 1u) << c.line;
            EXPECT_EQ(back.diag[0], c.diag) << c.line;
        }
    }
}

TEST_F(ZNodeFRNodeFileTest, BadLinesAreCountedByTheirLineInTheFile)
{
    // Comment and blank lines are skipped but still counted; the last line
    // has no line end.
    const ReadBack back = ReadText("; serial,address\r\n2001,1\r\n\r\nbad\r\n2002,2\r\n2003,x");
    ASSERT_EQ(back.nodes.size(), 2u);
    EXPECT_EQ(back.nodes[1].nSerialNumber, 2002);
    EXPECT_EQ(back.nBadEntries, 2);
    EXPECT_EQ(back.diag, (std::vector<std::string>{"Bad format at line '4'\n", "Bad format at line '6'\n"}));
}

TEST_F(ZNodeFRNodeFileTest, AtMost248NodesAreTakenAndTheRestIsNotRead)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += std::to_string(2000 + i) + "," + std::to_string(1 + i % 247) + "\n";
    text += "not read,at all\n";
    const ReadBack back = ReadText(text);
    ASSERT_EQ(back.nodes.size(), 248u);
    EXPECT_EQ(back.nodes.back().nSerialNumber, 2247);
    EXPECT_EQ(back.nBadEntries, 0);

    const ReadBack empty = ReadText("; only a comment\n\n");
    EXPECT_TRUE(empty.nodes.empty());
    EXPECT_EQ(empty.nBadEntries, 0);
}

TEST_F(ZNodeFRNodeFileTest, TestNodesAreNumberedFromOneWithAddressesModulo256)
{
    const std::vector<ZNodeFRNode> nodes = ZNodeFRNodeFile::MakeTestNodes(4, 254);
    ASSERT_EQ(nodes.size(), 4u);
    const int expectedAddr[] = {254, 255, 0, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(nodes[static_cast<size_t>(i)].nSerialNumber, i + 1);
        EXPECT_EQ(nodes[static_cast<size_t>(i)].byModbusAddr, expectedAddr[i]);
    }
    EXPECT_TRUE(ZNodeFRNodeFile::MakeTestNodes(0, 1).empty());
}

TEST_F(ZNodeFRNodeFileTest, OutputFilesAreNamedAfterTheNodeFileAndTheTime)
{
    const CTime when(2026, 3, 7, 9, 5, 30);
    struct Case {
        const char* input;
        const char* kind;
        const char* output;
    };
    const Case cases[] = {
        {"/home/ann/string1.csv", "verification", "/home/ann/string1_verification_260307_090530.csv"},
        {"/home/ann/string1.nodes.txt", "raw", "/home/ann/string1.nodes_raw_260307_090530.csv"},
        // A dot in a folder's name is not the file's extension.
        {"/home/ann.b/string1", "raw", "/home/ann.b/string1_raw_260307_090530.csv"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ZNodeFRNodeFile::OutputPath(c.input, c.kind, when), c.output) << c.input;
}

} // namespace
