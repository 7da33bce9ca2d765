// The monthly data file: its two headers byte for byte, the checks a reader
// makes of them, the record count from the stream length, and records read
// back through the enciphered-file layer.

#include "datasrc/CDataFile.h"
#include "datasrc/CDataStorage.h"

#include "StorageTestSupport.h"
#include "tests/model/ParmTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::vector<BYTE> FromHex(const std::string& hex)
{
    std::vector<BYTE> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<BYTE>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::vector<BYTE> ToVector(const CDataFile::HeaderBlock& block)
{
    return std::vector<BYTE>(block.begin(), block.end());
}

// Worked out by hand from the layout tables (and checked with a few lines of
// Python): device type 0x00140003, id 0x0a1b, interval 900 s, created at
// 1700000000, 8 parameters (16 slots), checksum 0x4d.
const char* const kFileHeaderHex =
    "0100800000f1536584030000030014001b0a4c616b65205661726e2070696572"
    "2073746174696f6e000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000010008000100000000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000004d";
// NID 0x00030001 of the shipped library: "Water Temperature", "°F" (UTF-8),
// item id 11, 2 decimals; header code 7, flag 1, checksum 0xfd.
const char* const kParmHeaderHex =
    "01008000010003000b0057617465722054656d70657261747572650000000000"
    "00000000000000000000c2b04600000000000000000000000000000000000000"
    "0000000000000000000007020100000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000000000000000000000000fd";

class DataFileTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return project.Folder() + name; }

    // Writes a data file whose plain stream after the magic words is bytes.
    void WriteStream(const std::string& path, const std::string& bytes)
    {
        CCryptoBaseFile file(path.c_str());
        ASSERT_TRUE(file.OpenFile(CCryptoBaseFile::OpenWrite));
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Close();
    }

    std::string ValidHeaders()
    {
        const CDataFile::HeaderBlock file = CDataFile::MakeFileHeader(src, 1700000000);
        const CDataFile::HeaderBlock parm = CDataFile::MakeParmHeader(src.Parm(0));
        return std::string(file.begin(), file.end()) + std::string(parm.begin(), parm.end());
    }

    std::string Records(int count)
    {
        std::string bytes;
        for (int i = 0; i < count; ++i) {
            const CTimeStampData rec = Sample(1700000000 + 60 * i, i * 1.5);
            bytes.append(reinterpret_cast<const char*>(&rec), sizeof rec);
        }
        return bytes;
    }

    CCoreTestShell shell;
    CTestProject project;
    CStorageTestDataSrc src{8};
};

TEST_F(DataFileTest, HeadersMatchTheLayoutByteForByte)
{
    CParmTempHome home;
    home.UseAsProgramFolder(std::string(QUORIX_SOURCE_DIR) + "/resources/");
    CParmDB library;
    ASSERT_TRUE(library.Load());
    CParmTestServices services(library);
    CTestParm waterTempF(3, 0x00030001);

    EXPECT_EQ(ToVector(CDataFile::MakeFileHeader(src, 1700000000)), FromHex(kFileHeaderHex));
    EXPECT_EQ(ToVector(CDataFile::MakeParmHeader(waterTempF)), FromHex(kParmHeaderHex));
}

TEST_F(DataFileTest, CreateWritesBothHeadersAfterTheMagicWords)
{
    const std::string path = PathOf("a.qdt");
    CDataFile file(path.c_str());
    ASSERT_TRUE(file.Create(src, src.Parm(0)));

    const std::string stream = ReadPlainStream(path);
    ASSERT_EQ(stream.size(), 256u);
    const std::vector<BYTE> fileHeader(stream.begin(), stream.begin() + 128);
    std::vector<BYTE> expected = ToVector(CDataFile::MakeFileHeader(src, 1700000000));
    // Only the creation time and so the checksum differ.
    for (int i : {4, 5, 6, 7, 127})
        expected[static_cast<std::size_t>(i)] = fileHeader[static_cast<std::size_t>(i)];
    EXPECT_EQ(fileHeader, expected);
    EXPECT_EQ(std::vector<BYTE>(stream.begin() + 128, stream.end()), ToVector(CDataFile::MakeParmHeader(src.Parm(0))));
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    // The reader of the file, not the writer, finds the headers sound.
    EXPECT_TRUE(CDataFile(path.c_str()).Verify(&src.Parm(0)));
}

TEST_F(DataFileTest, ParameterSlotsAreAlwaysMoreThanTheParameters)
{
    const struct {
        int parms;
        int slots;
    } cases[] = {{0, 8}, {1, 8}, {7, 8}, {8, 16}, {15, 16}, {16, 24}};
    for (const auto& c : cases) {
        CStorageTestDataSrc many(c.parms);
        const CDataFile::HeaderBlock header = CDataFile::MakeFileHeader(many, 0);
        EXPECT_EQ(header[80] | (header[81] << 8), c.slots) << c.parms << " parameters";
        EXPECT_TRUE(CDataFile::HeaderSumIsZero(header));
    }
}

TEST_F(DataFileTest, LongDeviceNameKeepsSixtyOneCharactersAndANul)
{
    src.SetName(CString(std::string(70, 'n')));
    const CDataFile::HeaderBlock header = CDataFile::MakeFileHeader(src, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&header[18])), std::string(61, 'n'));
    EXPECT_EQ(header[80], 16); // the slot count after the name is intact
}

// The count comes from the length of the plain stream, not the larger size
// on disk (the layer adds its own header there).
TEST_F(DataFileTest, RecordCountFromTheStreamLength)
{
    const struct {
        const char* what;
        int records;
        int tail;
        LONG expected;
    } cases[] = {
        {"headers only", 0, 0, -1},
        {"one record", 1, 0, 1},
        {"three records", 3, 0, 3},
        {"three records and a torn tail", 3, 5, 3},
        {"a thousand records", 1000, 0, 1000},
    };
    for (const auto& c : cases) {
        const std::string path = PathOf(std::string(c.what) + ".qdt");
        WriteStream(path, ValidHeaders() + Records(c.records) + std::string(static_cast<std::size_t>(c.tail), 'x'));
        EXPECT_EQ(CDataFile::GetNumRec(path.c_str()), c.expected) << c.what;
        EXPECT_EQ(CDataFile::HasTornTail(path.c_str()), c.tail != 0) << c.what;
    }
    EXPECT_EQ(CDataFile::GetNumRec(PathOf("missing.qdt").c_str()), -1);
    std::ofstream(PathOf("empty.qdt")).close();
    EXPECT_EQ(CDataFile::GetNumRec(PathOf("empty.qdt").c_str()), -1);
    EXPECT_TRUE(shell.DiagHas("Empty data file."));
}

// The line that a count cannot be told names only files that are wrong: a
// file not made yet and a new one with its headers and no record yet are
// what every storage meets at the start of a month.
TEST_F(DataFileTest, OnlyAWrongFileIsLoggedAsUncountable)
{
    const std::filesystem::path logPath = PathOf("quorix.log");
    shell.logFile.SetFileName(logPath.c_str());
    shell.logFile.SetEnabled(TRUE);
    const struct {
        const char* what;
        std::string stream; // "-": no file at all
        bool logged;
    } cases[] = {
        {"missing", "-", false},
        {"headers only", ValidHeaders(), false},
        {"one record", ValidHeaders() + Records(1), false},
        {"cut inside its headers", ValidHeaders().substr(0, 200), true},
    };
    for (const auto& c : cases) {
        const std::string path = PathOf(std::string(c.what) + ".qdt");
        if (c.stream != "-")
            WriteStream(path, c.stream);
        CDataFile::GetNumRec(path.c_str());
        const std::string line = "Unable to determine num data rec: '" + path + "'";
        EXPECT_EQ(ReadText(logPath).find(line) != std::string::npos, c.logged) << c.what;
    }
    const std::string empty = PathOf("empty.qdt");
    std::ofstream(empty).close();
    EXPECT_EQ(CDataFile::GetNumRec(empty.c_str()), -1);
    EXPECT_NE(ReadText(logPath).find("Unable to determine num data rec: '" + empty + "'"), std::string::npos);

    // A storage opened for logging in a month it has no files for makes
    // them and reads their last records: nothing to report.
    CDataStorage storage;
    ASSERT_TRUE(storage.OpenForLogging(project.Path().c_str(), src, CTime(static_cast<__time64_t>(1700000000)), 1));
    storage.CloseAll();
    const std::string log = ReadText(logPath);
    EXPECT_EQ(log.find("Unable to determine num data rec: '" + project.Folder() + "Site.Data"), std::string::npos)
        << log;
}

TEST_F(DataFileTest, HeaderChecksOfAReader)
{
    enum Outcome { Opens, Refused };
    const struct {
        const char* what;
        int offset; // in the two headers
        BYTE value;
        Outcome outcome;
        const char* message; // on the status bar, "" for none
    } cases[] = {
        {"sound", -1, 0, Opens, ""},
        {"file header version 0", 0, 0, Opens, ""},
        {"file header version 2", 0, 2, Refused, "Bad file version in file header - '%s'."},
        {"file header size 127", 2, 127, Refused, "Bad data file header '%s'."},
        {"parm header size in the file header", 82, 64, Refused, "Bad data file header '%s'."},
        {"file header checksum", 127, 0x55, Refused, "Bad data file header '%s'."},
        {"record size is not checked", 84, 32, Opens, ""},
        {"parm header checksum", 128 + 127, 0x55, Opens, "Bad parm header in file '%s'."},
        {"parm header version 2", 128, 2, Opens, "Bad parm header version in  file '%s'."},
    };
    for (const auto& c : cases) {
        std::string headers = ValidHeaders();
        if (c.offset >= 0) {
            headers[static_cast<std::size_t>(c.offset)] = static_cast<char>(c.value);
            const bool keepSum = c.offset != 127 && c.offset != 255;
            if (keepSum) { // repair the checksum so that only the field is wrong
                const std::size_t base = c.offset < 128 ? 0 : 128;
                BYTE sum = 0;
                for (std::size_t i = base; i < base + 127; ++i)
                    sum = static_cast<BYTE>(sum + static_cast<BYTE>(headers[i]));
                headers[base + 127] = static_cast<char>(static_cast<BYTE>(-sum));
            }
        }
        const std::string path = PathOf(std::string(c.what) + ".qdt");
        WriteStream(path, headers + Records(2));
        shell.status.clear();
        CDataFile file(path.c_str());
        EXPECT_EQ(file.Verify(&src.Parm(0)), c.outcome == Opens) << c.what;
        CString expected;
        expected.Format(c.message, path.c_str());
        if (*c.message != '\0') {
            ASSERT_FALSE(shell.status.empty()) << c.what;
            EXPECT_EQ(shell.status.back(), std::string(expected)) << c.what;
        } else {
            EXPECT_TRUE(shell.status.empty()) << c.what << ": " << shell.status.front();
        }
    }
}

TEST_F(DataFileTest, VerifyRefusesAnotherParameterSilently)
{
    const std::string path = PathOf("a.qdt");
    ASSERT_TRUE(CDataFile(path.c_str()).Create(src, src.Parm(0)));
    shell.status.clear();
    EXPECT_FALSE(CDataFile(path.c_str()).Verify(&src.Parm(1)));
    EXPECT_TRUE(shell.status.empty());
    EXPECT_TRUE(CDataFile(path.c_str()).Verify(nullptr));
}

TEST_F(DataFileTest, CreateLeavesAnExistingFileAlone)
{
    const std::string path = PathOf("a.qdt");
    ASSERT_TRUE(CDataFile(path.c_str()).Create(src, src.Parm(0)));
    ASSERT_TRUE(CDataFile(path.c_str()).AppendRecord(Sample(1700000000, 4.25)));
    const std::string before = ReadPlainStream(path);

    EXPECT_FALSE(CDataFile(path.c_str()).Create(src, src.Parm(1)));
    EXPECT_TRUE(shell.Showed("Attempt to create an existing file '" + path + "'."));
    EXPECT_EQ(ReadPlainStream(path), before);
}

TEST_F(DataFileTest, RecordsRoundTripWithTheirStatusBits)
{
    const std::string path = PathOf("a.qdt");
    ASSERT_TRUE(CDataFile(path.c_str()).Create(src, src.Parm(0)));
    CDataFile empty(path.c_str());
    CTimeStampData rec;
    EXPECT_FALSE(empty.ReadLastLogData(rec));
    EXPECT_TRUE(empty.GetLastRec().IsInvalid());

    const CTimeStampData written[] = {Sample(1700000000, 1.25), Sample(1700000060, -9999999.0, 0x2),
                                      Sample(1700000120, 3.5, 0x80000048)};
    for (const CTimeStampData& one : written)
        ASSERT_TRUE(CDataFile(path.c_str()).AppendRecord(one));

    const std::vector<StoredRecord> stored = ReadStoredRecords(path);
    ASSERT_EQ(stored.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(stored[i].status, written[i].GetStatus());
        EXPECT_EQ(stored[i].time, written[i].GetTime().GetTime());
        EXPECT_EQ(stored[i].value, written[i].GetValue());
    }
    CDataFile reader(path.c_str());
    ASSERT_TRUE(reader.ReadLastLogData(rec));
    EXPECT_EQ(rec.GetTime().GetTime(), 1700000120);
    EXPECT_EQ(rec.GetStatus(), 0x80000048u);
    EXPECT_EQ(reader.GetLastRec().GetValue(), 3.5);
    EXPECT_EQ(reader.GetDeviceID(), 0x0a1b);
    EXPECT_EQ(std::string(reader.GetDevName()), "Lake Varn pier station");
    EXPECT_EQ(reader.GetParmNID(), 0x30000u);
}

// Appending to a file that is not there creates nothing: such a file would
// have no headers.
TEST_F(DataFileTest, AppendingToAMissingFileCreatesNothing)
{
    const std::string path = PathOf("missing.qdt");
    EXPECT_FALSE(CDataFile(path.c_str()).AppendRecord(Sample(1700000000, 1.0)));
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The files are enciphered under the layer's pass-phrase setting: a file
// written under a replaced list cannot be read with the built-in one.
TEST_F(DataFileTest, PassPhrasesAreTheLayersSetting)
{
    const std::vector<CString> builtIn = CCryptoBaseFile::GetPassPhrases();
    ASSERT_TRUE(CCryptoBaseFile::SetPassPhrases({CString("a site's own phrase, not built in")}));
    const std::string path = PathOf("a.qdt");
    const BOOL created = CDataFile(path.c_str()).Create(src, src.Parm(0));
    ASSERT_TRUE(CCryptoBaseFile::SetPassPhrases(CCryptoBaseFile::GetDefaultPassPhrases()));
    EXPECT_TRUE(created);
    EXPECT_FALSE(CDataFile(path.c_str()).Verify(&src.Parm(0)));
    ASSERT_TRUE(CCryptoBaseFile::SetPassPhrases({CString("a site's own phrase, not built in")}));
    EXPECT_TRUE(CDataFile(path.c_str()).Verify(&src.Parm(0)));
    ASSERT_TRUE(CCryptoBaseFile::SetPassPhrases(builtIn));
}

} // namespace
