// The logger firmware container and its Intel HEX lines: which lines are
// records, what the user is told about the others, and how the header's
// image blocks are read and found.

#include "core/CPelkHexFile.h"
#include "core/ParseHexRecord.h"
#include "tests/core/CoreTempDir.h"
#include "tests/core/CoreTestShell.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

struct HexLineCase {
    const char* line;
    HexSource source;
    int expected;          // ParseHexRecord's result
    const char* box;       // the message box shown, "" for none
    int length;            // data bytes held after a valid line
    int endFlag;
    int segment;
};

constexpr const char* kHexPrefix = "Corrupted code image file.\n\n";

// 32 data bytes 00..1F at 0x0100; the checksum makes the line valid.
std::string DataLine(int count, int address = 0x0100, bool goodSum = true)
{
    char buf[16];
    std::string line = ":";
    int sum = count + (address >> 8) + (address & 0xFF);
    std::snprintf(buf, sizeof buf, "%02X%04X00", count, address);
    line += buf;
    for (int i = 0; i < count; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", i);
        line += buf;
        sum += i;
    }
    std::snprintf(buf, sizeof buf, "%02X", (0x100 - (sum & 0xFF) + (goodSum ? 0 : 1)) & 0xFF);
    return line + buf;
}

} // namespace

// Each line against both readers: the valid records fill the record, the
// others are refused with the message the user sees.
TEST(ParseHexRecord, LinesAreRecordsOrRefusedWithTheirMessage)
{
    const std::string data32 = DataLine(32);
    const std::string data33 = DataLine(33);
    const std::string data32Bad = DataLine(32, 0x0100, false);
    const std::string odd = DataLine(3);
    const HexLineCase cases[] = {
        {":00000001FF", HexSource::Container, 1, "", 0, 1, 0},
        {":00000001FF", HexSource::PlainFile, 1, "", 0, 1, 0},
        {":00000001ff", HexSource::Container, 1, "", 0, 1, 0},
        {":00010001FE", HexSource::Container, 0, "Line 7: Bad end record.", 0, 0, 0},
        {":00010001FE", HexSource::PlainFile, 1, "", 0, 1, 0},
        {":0100000100FE", HexSource::PlainFile, 0, "Line 7: Bad end record.", 0, 0, 0},
        {data32.c_str(), HexSource::Container, 1, "", 32, 0, 0},
        {data33.c_str(), HexSource::Container, 0, "Line 7: Record length too long '33'", 0, 0, 0},
        {odd.c_str(), HexSource::PlainFile, 0, "Line 7: Uneven record length.", 0, 0, 0},
        {data32Bad.c_str(), HexSource::Container, 0, "Line 7: bad checksum.", 0, 0, 0},
        {":020000022000DC", HexSource::Container, 1, "", 0, 0, 0x2000},
        {":020001022000DB", HexSource::Container, 0, "Line 7: Bad extended segment record.", 0, 0, 0},
        {":0400000300001234B3", HexSource::Container, 1, "", 0, 0, 0},
        {":020000040001F9", HexSource::PlainFile, 1, "", 0, 0, 0},
        {":0400000500001234B1", HexSource::Container, 1, "", 0, 0, 0},
        // Not records: no colon, blank, digits that are not hexadecimal,
        // a line shorter than its length byte says.
        {"10000000", HexSource::Container, 0, "", 0, 0, 0},
        {"", HexSource::PlainFile, 0, "", 0, 0, 0},
        {":02000000G0011D", HexSource::Container, 0, "", 0, 0, 0},
        {":0200000000", HexSource::PlainFile, 0, "", 0, 0, 0},
        {":1000", HexSource::Container, 0, "", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CCoreTestShell shell;
        HexRecord record;
        record.m_nLineNum = 7;
        EXPECT_EQ(ParseHexRecord(c.line, record, c.source), c.expected);
        if (*c.box == '\0') {
            EXPECT_TRUE(shell.boxes.empty()) << shell.boxes.front();
        } else {
            ASSERT_EQ(shell.boxes.size(), 1u);
            const std::string prefix = c.source == HexSource::Container ? kHexPrefix : "";
            EXPECT_EQ(shell.boxes.front(), prefix + c.box);
        }
        if (c.expected == 1) {
            EXPECT_EQ(record.m_nLength, c.length);
            EXPECT_EQ(record.m_nEndFlag, c.endFlag);
            EXPECT_EQ(record.m_wSegment, c.segment);
        } else {
            EXPECT_EQ(record.m_nEndFlag, 0);
        }
    }
}

// The record's data and address come from the line; the segment stays from
// line to line and only a valid segment record changes it; only data of a
// valid record reaches the image CRC.
TEST(ParseHexRecord, RecordCarriesAddressDataAndSegmentAcrossLines)
{
    CCoreTestShell shell;
    HexRecord record;
    record.m_bFirstWord = 1;
    ASSERT_EQ(ParseHexRecord(":020000021000EC", record, HexSource::Container), 1);
    EXPECT_TRUE(shell.DiagHas("Found extended segment record = 0x1000"));
    ASSERT_EQ(ParseHexRecord(":04EF8000DEADBEEF55", record, HexSource::Container), 1);
    EXPECT_EQ(record.m_wAddress, 0xEF80);
    EXPECT_EQ(record.m_wSegment, 0x1000);
    EXPECT_EQ(record.m_Data[0], 0xDE);
    EXPECT_EQ(record.m_Data[3], 0xEF);
    const DWORD crcAfterGood = record.m_dwCrc;
    EXPECT_EQ(ParseHexRecord(":020000022000DD", record, HexSource::Container), 0);
    EXPECT_EQ(record.m_wSegment, 0x1000);
    EXPECT_EQ(ParseHexRecord(":04EF8000DEADBEEF56", record, HexSource::Container), 0);
    EXPECT_EQ(record.m_dwCrc, crcAfterGood);
}

namespace {

class PelkHexFileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    CCoreTempDir dir;
    CCoreTestShell shell;
};

constexpr const char* kGoodHeader =
    "[CRC]\n"
    "anything = at all\n"
    "[General]\n"
    "FileVersion=2\n"
    "ProgVersion=7\n"
    "[CodeDesc]\n"
    "NumImage=2\n"
    "Version0=61503 0 61502 169758\n"
    "Version1=61601 60000 70000 0\n";

constexpr const char* kImage0 = "[CodeImage0]\n:0400000001020304F2\n:00000001FF\n";
constexpr const char* kImage1 = "[CodeImage1]\n:02000000AABB99\n:00000001FF\n";

} // namespace

// Header faults give their error codes, in the order the header is read.
TEST_F(PelkHexFileTest, HeaderFaultsGiveTheirErrorCodes)
{
    struct HeaderCase {
        const char* text;
        int error;
    };
    const HeaderCase cases[] = {
        {"", CPelkHexFile::ERR_NO_FIRST_SECTION},
        {"[General]\nFileVersion=1\n", CPelkHexFile::ERR_FIRST_NOT_CRC},
        {"[crc]\n[General]\n", CPelkHexFile::ERR_FIRST_NOT_CRC},
        {"[CRC]\nx=1\n", CPelkHexFile::ERR_NO_SECOND_SECTION},
        {"[CRC]\n[CodeDesc]\n", CPelkHexFile::ERR_SECOND_NOT_GENERAL},
        {"[CRC]\n[General]\nProgVersion=1\n", CPelkHexFile::ERR_FILE_VERSION},
        {"[CRC]\n[General]\nFileVersion=1\n", CPelkHexFile::ERR_PROG_VERSION},
        {"[CRC]\n[General]\nFileVersion=1\nProgVersion=1\n", CPelkHexFile::ERR_NO_THIRD_SECTION},
        {"[CRC]\n[General]\nFileVersion=1\nProgVersion=1\n[Code]\n", CPelkHexFile::ERR_THIRD_NOT_CODEDESC},
        {"[CRC]\n[General]\nFileVersion=1\nProgVersion=1\n[CodeDesc]\nNumImage=x\n", CPelkHexFile::ERR_NUM_IMAGE},
        // FileVersion 2 asks four numbers of every Version line.
        {"[CRC]\n[General]\nFileVersion=2\nProgVersion=1\n[CodeDesc]\nNumImage=1\nVersion0=1 2 3\n",
         CPelkHexFile::ERR_VERSION_LINE},
        {"[CRC]\n[General]\nFileVersion=1\nProgVersion=1\n[CodeDesc]\nNumImage=2\nVersion0=1 2 3\n",
         CPelkHexFile::ERR_VERSION_LINE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CPelkHexFile file;
        ASSERT_TRUE(file.OpenImageFile(Write("h.hex", c.text).c_str()));
        EXPECT_FALSE(file.ReadHeader());
        EXPECT_EQ(file.GetLastError(), c.error);
    }
    CPelkHexFile missing;
    EXPECT_FALSE(missing.OpenImageFile((dir / "none.hex").c_str()));
    EXPECT_EQ(missing.GetLastError(), CPelkHexFile::ERR_NO_FILE);
}

// Image blocks: index first, the CPU signature 0 for three-number lines;
// the first image whose range holds the version wins; images are found by
// their section and sized up to the next section or the end of the file.
TEST_F(PelkHexFileTest, ImagesAreFoundByVersionAndPositionedByIndex)
{
    const std::string path = Write("MPU_PELK_061601.HEX", std::string(kGoodHeader) + kImage0 + kImage1);
    CPelkHexFile file;
    ASSERT_TRUE(file.OpenImageFile(path.c_str()));
    ASSERT_TRUE(file.ReadHeader());
    ASSERT_EQ(file.GetImageCount(), 2);
    const CDWordArray* pFirst = file.FindImageForVersion(61000);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ((*pFirst)[CPelkHexFile::IMG_INDEX], 0u);
    EXPECT_EQ((*pFirst)[CPelkHexFile::IMG_CPU_SIGNATURE], 169758u);
    const CDWordArray* pSecond = file.FindImageForVersion(61503);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ((*pSecond)[CPelkHexFile::IMG_INDEX], 1u);
    EXPECT_EQ(file.FindImageForVersion(70001), nullptr);

    // Image 0 counts up to and with the next section line, image 1 to the end.
    EXPECT_EQ(file.GetImageSize(0), static_cast<LONGLONG>(std::string(kImage0).size()));
    // The search goes on from where the last one stopped.
    EXPECT_EQ(file.GetImageSize(1), -1);
    file.SeekToBegin();
    EXPECT_EQ(file.GetImageSize(1), static_cast<LONGLONG>(std::string(kImage1).size() - 13));
    ASSERT_TRUE(file.RewindToImage(1));
    EXPECT_STREQ(file.GetNextRawLine(), ":02000000AABB99");
    EXPECT_FALSE(file.RewindToImage(2));
    EXPECT_EQ(file.GetLastError(), CPelkHexFile::ERR_IMAGE_INDEX);

    CPelkHexFile cut;
    ASSERT_TRUE(cut.OpenImageFile(Write("cut.hex", std::string(kGoodHeader) + kImage0).c_str()));
    ASSERT_TRUE(cut.ReadHeader());
    EXPECT_FALSE(cut.RewindToImage(1));
    EXPECT_EQ(cut.GetLastError(), CPelkHexFile::ERR_IMAGE_NOT_FOUND);
    EXPECT_EQ(cut.GetImageSize(1), -1);
}

TEST_F(PelkHexFileTest, OldFileVersionBlocksHaveNoSignature)
{
    const std::string text = "[CRC]\n[General]\nFileVersion=1\nProgVersion=0\n[CodeDesc]\nNumImage=1\n"
                             "Version0=61503 0 61502\n[CodeImage0]\n:00000001FF\n";
    CPelkHexFile file;
    ASSERT_TRUE(file.OpenImageFile(Write("old.hex", text).c_str()));
    ASSERT_TRUE(file.ReadHeader());
    const CDWordArray* pBlock = file.GetImage(0);
    ASSERT_NE(pBlock, nullptr);
    const DWORD expected[] = {0, 61503, 0, 61502, 0};
    ASSERT_EQ(pBlock->GetSize(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ((*pBlock)[i], expected[i]) << i;
}

TEST(PelkHexFileName, NumberOfTheContainerName)
{
    struct NameCase {
        const char* name;
        LONG number;
    };
    const NameCase cases[] = {
        {"MPU_PELK_061503.HEX", 61503}, {"mpu_pelk_061601.hex", 61601}, {"MPU_PELK_0615.HEX", -1},
        {"firmware.hex", -1},           {"MPU_PELK_06150x.HEX", -1},    {"MPU_PELK_061503.HEX.bak", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPelkHexFile::ImageFileNumber(c.name), c.number) << c.name;
}
