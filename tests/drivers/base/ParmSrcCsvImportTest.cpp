// Importing a device's data from a CSV file into its data files: what is
// stored, skipped and counted, how the per-parameter comparison with the
// stored times works, and every way an import can fail.

#include "drivers/base/CBaseParmSrc.h"
#include "drivers/base/CImportDevContext.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/CCSVFile.h"

#include "ParmSrcTestSupport.h"
#include "tests/core/CoreTempDir.h"
#include "tests/core/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace parmsrctest;

constexpr DWORD kNew = CTimeStampData::kNew;
constexpr DWORD kNotValid = CTimeStampData::kNotValid;

long At(int hour, int minute = 0)
{
    return static_cast<long>(CTime(2021, 3, 4, hour, minute, 0).GetTime());
}

class ParmSrcCsvImport : public ParmSrcTest {
protected:
    ParmSrcCsvImport() { MakeParms(src, {kCelsius, kVolt}); }

    // Imports the text as the data source's CSV import does.
    BOOL Import(const std::string& text)
    {
        const std::string path = dir / "import.csv";
        CCoreTempDir::WriteFile(path, text);
        return ImportFile(path);
    }
    BOOL ImportFile(const std::string& path)
    {
        shell.diag.clear();
        CImportDevContext context;
        context.m_pDataStorage = &storage;
        context.m_strProjectPath = "/p/lake.qpr";
        context.m_nFileType = CImportDevContext::kFileTypeCSV;
        context.m_strFilePath = path.c_str();
        return src.importDevData(&context);
    }

    // (parameter, time, value) of every sample stored.
    std::vector<std::string> Stored() const
    {
        std::vector<std::string> lines;
        for (const StoredSample& s : storage.stored)
            lines.push_back(std::to_string(s.parmIndex) + "@" + std::to_string(s.time) + "=" +
                            std::to_string(s.value));
        return lines;
    }
    static std::string Entry(int parm, long time, double value)
    {
        return std::to_string(parm) + "@" + std::to_string(time) + "=" + std::to_string(value);
    }

    CScopedTimeZone zone{"UTC"};
    CCoreTempDir dir;
    CBaseParmSrc src;
    CTestSampleStorage storage;
};

const char* const kThreeRecords = "m/d/y h:m:s,Temp,Battery\r\n"
                                  "03/04/2021 10:00:00,12.5,13.1\r\n"
                                  "03/04/2021 10:15:00,12.75,13.0\r\n"
                                  "03/04/2021 10:30:00,13,12.9\r\n";

TEST_F(ParmSrcCsvImport, EveryValueIsStoredNewAndBecomesTheCurrentValue)
{
    EXPECT_TRUE(Import(kThreeRecords));
    EXPECT_EQ(src.GetLastError(), PARMSRC_OK);
    EXPECT_EQ(Stored(), (std::vector<std::string>{Entry(0, At(10), 12.5), Entry(1, At(10), 13.1),
                                                  Entry(0, At(10, 15), 12.75), Entry(1, At(10, 15), 13.0),
                                                  Entry(0, At(10, 30), 13.0), Entry(1, At(10, 30), 12.9)}));
    for (const StoredSample& s : storage.stored)
        EXPECT_EQ(s.status, kNew);
    EXPECT_EQ(storage.opens, 1);
    EXPECT_EQ(storage.openTime, At(10)) << "opened at the first record's time";
    EXPECT_EQ(storage.openMode, 1);
    EXPECT_EQ(storage.closes, 1);
    EXPECT_EQ(src.GetParmData(0)->GetLastRec().GetValue(), 13.0);
    EXPECT_EQ(src.GetParmData(1)->GetLastRec().GetTime().GetTime(), At(10, 30));
    EXPECT_TRUE(shell.DiagHas("Num data parsed=6; num rec successfully read=3; num duplicated data=0."))
        << shell.diag;
}

// The second import of the same file finds every value stored: it stores
// nothing, counts every value as a duplicate, and is still a success.
TEST_F(ParmSrcCsvImport, ImportingTheSameFileTwiceStoresItOnce)
{
    ASSERT_TRUE(Import(kThreeRecords));
    ASSERT_EQ(storage.stored.size(), 6u);
    EXPECT_TRUE(Import(kThreeRecords));
    EXPECT_EQ(src.GetLastError(), PARMSRC_OK);
    EXPECT_EQ(storage.stored.size(), 6u);
    EXPECT_TRUE(shell.DiagHas("Num data parsed=0; num rec successfully read=3; num duplicated data=6."))
        << shell.diag;
}

// A record older than one stored before it in the same import is skipped;
// the comparison is per parameter, so a record can be stored in part.
TEST_F(ParmSrcCsvImport, OlderRecordsAreSkippedParameterByParameter)
{
    storage.lastTimes[1] = static_cast<LONG>(At(10, 30));
    EXPECT_TRUE(Import("m/d/y h:m:s,Temp,Battery\r\n"
                       "03/04/2021 10:30:00,1,2\r\n"
                       "03/04/2021 10:00:00,3,4\r\n"
                       "03/04/2021 11:00:00,5,6\r\n"));
    EXPECT_EQ(Stored(), (std::vector<std::string>{Entry(0, At(10, 30), 1.0), Entry(0, At(11), 5.0),
                                                  Entry(1, At(11), 6.0)}));
    EXPECT_TRUE(shell.DiagHas("Num data parsed=3; num rec successfully read=3; num duplicated data=3."))
        << shell.diag;
}

TEST_F(ParmSrcCsvImport, MissingValuesAreStoredNotValid)
{
    EXPECT_TRUE(Import("m/d/y h:m:s,Temp,Battery\r\n03/04/2021 10:00:00,NaN,2\r\n03/04/2021 10:15:00,,null\r\n"));
    ASSERT_EQ(storage.stored.size(), 4u);
    EXPECT_EQ(storage.stored[0].value, -9999999.0);
    EXPECT_EQ(storage.stored[0].status, kNew | kNotValid);
    EXPECT_EQ(storage.stored[1].value, 2.0);
    EXPECT_EQ(storage.stored[1].status, kNew);
    EXPECT_EQ(storage.stored[2].status, kNew | kNotValid);
    EXPECT_EQ(storage.stored[3].status, kNew | kNotValid);
}

TEST_F(ParmSrcCsvImport, FailuresAndTheirErrorCodes)
{
    struct Case {
        const char* name;
        const char* text; // null: no file
        bool refuseOpen;
        int refuseAppendAt;
        int error;
        size_t stored;
        const char* diag; // null: no count line
    };
    const Case cases[] = {
        {"missing file", nullptr, false, -1, PARMSRC_IMPORT_OPEN, 0, nullptr},
        {"empty file", "", false, -1, PARMSRC_NO_RECORD, 0,
         "Num data parsed=0; num rec successfully read=0; num duplicated data=0."},
        {"header and no record", "m/d/y h:m:s,Temp,Battery\r\n", false, -1, PARMSRC_NO_RECORD, 0,
         "Num data parsed=0; num rec successfully read=0; num duplicated data=0."},
        {"storage that does not open", kThreeRecords, true, -1, PARMSRC_STORAGE_OPEN, 0,
         "Num data parsed=0; num rec successfully read=1; num duplicated data=0."},
        {"append that fails", kThreeRecords, false, 3, PARMSRC_STORAGE_APPEND, 3,
         "Num data parsed=3; num rec successfully read=2; num duplicated data=0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBaseParmSrc fresh;
        MakeParms(fresh, {kCelsius, kVolt});
        storage = CTestSampleStorage();
        storage.refuseOpen = c.refuseOpen ? TRUE : FALSE;
        storage.refuseAppendAt = c.refuseAppendAt;
        const std::string path = dir / "failing.csv";
        if (c.text != nullptr)
            CCoreTempDir::WriteFile(path, c.text);
        shell.diag.clear();
        const int result = fresh.importCSVDevData(&storage, "/p/lake.qpr", nullptr,
                                                  c.text != nullptr ? path.c_str() : "/no/such/file.csv");
        EXPECT_EQ(result, 0);
        EXPECT_EQ(fresh.GetLastError(), c.error);
        EXPECT_EQ(storage.stored.size(), c.stored) << "values stored before the failure stay stored";
        EXPECT_EQ(storage.closes, storage.opens - (c.refuseOpen ? 1 : 0));
        if (c.diag != nullptr) {
            EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
        } else {
            EXPECT_TRUE(shell.DiagHas("Unable to open file /no/such/file.csv")) << shell.diag;
            EXPECT_FALSE(shell.DiagHas("Num data parsed")) << shell.diag;
        }
    }
    // Without a prompt for the layout, the empty file told the user so.
    EXPECT_TRUE(shell.Showed("Unknown date and time format."));
}

// Lines the reader refuses are skipped with their reason; every good line
// around them is imported.
TEST_F(ParmSrcCsvImport, BadLinesAreSkippedAndGoodLinesImported)
{
    std::string text = "m/d/y h:m:s,Temp,Battery\r\n";
    text += "03/04/2021 10:00:00,1,2\r\n";
    text += "02/30/2021 10:05:00,9,9\r\n";               // no such day
    text += "03/04/2021 25:00:00,9,9\r\n";               // no such hour
    text += "03/04/2021 10:10:00,9\r\n";                 // a value short
    text += "03/04/2021 10:12:00,abc,9\r\n";             // not a number
    text += "03/04/2021 10:14:00,9," + std::string(5000, '9') + "\r\n"; // longer than a line
    text += std::string("\x01\xff\x00garbage\x7f,,\xfe", 13) + "\n";   // binary garbage
    text += "03/04/2021 10:15:00,3,4\r\n";
    EXPECT_TRUE(Import(text));
    EXPECT_EQ(Stored(), (std::vector<std::string>{Entry(0, At(10), 1.0), Entry(1, At(10), 2.0),
                                                  Entry(0, At(10, 15), 3.0), Entry(1, At(10, 15), 4.0)}));
    EXPECT_TRUE(shell.DiagHas("Num data parsed=4; num rec successfully read=2; num duplicated data=0."))
        << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Expect 2 data; found 1.  Bad record.")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Value 1 is not a number.  Bad record.")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("longer than 2047 characters.  Bad record.")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("is not text.  Bad record.")) << shell.diag;
}

} // namespace

namespace {

// Answers the layout question of a file whose dates do not tell their order.
class CAnsweringLayoutPrompt : public CCSVLayoutPrompt {
public:
    CAnsweringLayoutPrompt() { SetCSVLayoutPrompt(this); }
    ~CAnsweringLayoutPrompt() override { SetCSVLayoutPrompt(nullptr); }
    BOOL AskLayout(CCSVDateTimeLayout& layout) override
    {
        ++calls;
        if (!answer)
            return FALSE;
        layout = {CCSVDateTimeLayout::DateDMY, CCSVDateTimeLayout::TimeHMS, CCSVDateTimeLayout::Hour24, 0};
        return TRUE;
    }
    bool answer = true;
    int calls = 0;
};

// The user tells the layout the file leaves open; a user who will not is
// told that the import cannot go on.
TEST_F(ParmSrcCsvImport, TheUserChoosesTheLayoutTheFileLeavesOpen)
{
    CAnsweringLayoutPrompt prompt;
    EXPECT_TRUE(Import("03/04/2021 10:00:00,1,2\r\n"));
    EXPECT_EQ(prompt.calls, 1);
    EXPECT_EQ(Stored(), (std::vector<std::string>{Entry(0, CTime(2021, 4, 3, 10, 0, 0).GetTime(), 1.0),
                                                  Entry(1, CTime(2021, 4, 3, 10, 0, 0).GetTime(), 2.0)}));
    EXPECT_TRUE(shell.boxes.empty());

    prompt.answer = false;
    EXPECT_FALSE(Import("05/04/2021 10:00:00,1,2\r\n"));
    EXPECT_EQ(src.GetLastError(), PARMSRC_NO_RECORD);
    EXPECT_TRUE(shell.Showed("Unknown date and time format."));
    EXPECT_EQ(storage.stored.size(), 2u);
    EXPECT_EQ(storage.opens, 1) << "the storage is not opened for a file that cannot be read";
}

} // namespace
