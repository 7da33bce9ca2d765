#include "drivers/base/CBaseParmSrc.h"
#include "drivers/base/CImportDevContext.h"
#include "drivers/base/ParmSrcErrors.h"

#include "ParmSrcTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace parmsrctest;

TEST(ParmSrcErrors, CodesAndTexts)
{
    struct Case {
        int code;
        const char* text;
    };
    const std::vector<Case> cases = {
        {PARMSRC_OK, "No error."},
        {PARMSRC_MODEM_INIT, "Fail initialized MODEM."},
        {PARMSRC_MODEM_PARAMS, "Bad MODEM parameters."},
        {PARMSRC_NO_PHONE_NUMBER, "No phone number specified."},
        {PARMSRC_NO_CARRIER, "NO CARRIER"},
        {PARMSRC_NO_DIALTONE, "NO DIALTONE"},
        {PARMSRC_DIAL_TIMEOUT, "TIMEOUT"},
        {PARMSRC_LINE_BUSY, "LINE BUSY"},
        {PARMSRC_DIAL_OK_NO_CONNECT, "OK without CONNECT."},
        {PARMSRC_DIAL_ERROR, "ERROR"},
        {PARMSRC_NO_ANSWER, "NO ANSWER"},
        {PARMSRC_QUEUE_FULL, "Sample queue full."},
        {PARMSRC_NO_NEW_DATA, "No more data."},
        {PARMSRC_STORAGE_OPEN, "Fail opening data storage."},
        {PARMSRC_STORAGE_APPEND, "Fail appending data to storage."},
        {PARMSRC_NO_QUEUE, "No sample queue."},
        {PARMSRC_IMPORT_OPEN, "Unable to open import file."},
        {PARMSRC_NO_RECORD, "No record."},
        {PARMSRC_USER_STOP, "Stopped by user."},
        {PARMSRC_BAD_BLOCK_SIZE, "Bad block size."},
        {12, "Unknown error."},
        {15, "Unknown error."},
        {-1, "Unknown error."},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GetParmSrcErrorText(c.code), c.text) << c.code;
    // The numbers are what families and data sources compare with.
    EXPECT_EQ(PARMSRC_NO_NEW_DATA, 14);
    EXPECT_EQ(PARMSRC_STORAGE_OPEN, 16);
    EXPECT_EQ(PARMSRC_STORAGE_APPEND, 17);
    EXPECT_EQ(PARMSRC_NO_QUEUE, 18);
    EXPECT_EQ(PARMSRC_BAD_BLOCK_SIZE, 22);
}

class ParmSrcStorage : public ParmSrcTest {
protected:
    ParmSrcStorage()
    {
        MakeParms(src, {kCelsius, kVolt, kKelvin});
        samples.Allocate(3);
        for (int i = 0; i < 3; ++i)
            *samples.GetAt(i) = CTimeStampData(i == 1 ? DWORD{CTimeStampData::kError} : DWORD{0}, CTime(7200), 1.0 + i);
    }

    CBaseParmSrc src;
    CTestSampleStorage storage;
    CTimeStampDataArray samples;
};

TEST_F(ParmSrcStorage, SampleSetIsStoredNewInParameterOrder)
{
    src.SetLastError(PARMSRC_NO_NEW_DATA);
    EXPECT_TRUE(src.storeSampleSet(&storage, "/p/lake.qpr", nullptr, samples));
    EXPECT_EQ(src.GetLastError(), PARMSRC_OK);
    EXPECT_EQ(storage.openPath, "/p/lake.qpr");
    EXPECT_EQ(storage.openTime, 7200);
    EXPECT_EQ(storage.openMode, 1);
    ASSERT_EQ(storage.stored.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(storage.stored[i].parmIndex, i);
        EXPECT_EQ(storage.stored[i].value, 1.0 + i);
    }
    EXPECT_EQ(storage.stored[0].status, CTimeStampData::kNew);
    EXPECT_EQ(storage.stored[1].status, CTimeStampData::kNew | CTimeStampData::kError);
    EXPECT_EQ(storage.closes, 1);
}

// A storage that cannot be opened stores nothing: the set fails with code 16
// and a message, so that an interrogation built on it is not reported done.
TEST_F(ParmSrcStorage, StorageThatDoesNotOpenFailsTheSet)
{
    storage.refuseOpen = TRUE;
    EXPECT_FALSE(src.storeSampleSet(&storage, "/p/lake.qpr", nullptr, samples));
    EXPECT_EQ(src.GetLastError(), PARMSRC_STORAGE_OPEN);
    EXPECT_TRUE(storage.stored.empty());
    EXPECT_EQ(storage.attempts, 0u);
    EXPECT_TRUE(shell.DiagHas("CBaseParmSrc::openStorage() - Fail opening data storage."));

    EXPECT_FALSE(src.openStorage(nullptr, "/p/lake.qpr", nullptr, CTime(7200)));
    EXPECT_EQ(src.GetLastError(), PARMSRC_STORAGE_OPEN);
}

TEST_F(ParmSrcStorage, AppendFailureStopsTheSetWithCode17)
{
    storage.refuseAppendAt = 1;
    EXPECT_FALSE(src.storeSampleSet(&storage, "/p/lake.qpr", nullptr, samples));
    EXPECT_EQ(src.GetLastError(), PARMSRC_STORAGE_APPEND);
    ASSERT_EQ(storage.stored.size(), 1u);
    EXPECT_EQ(storage.stored[0].parmIndex, 0);
    EXPECT_EQ(storage.attempts, 2u) << "the parameters after the failed one are not written";
    EXPECT_EQ(storage.closes, 1) << "the files opened are closed";
    EXPECT_TRUE(shell.DiagHas("CBaseParmSrc::appendSample() - Fail appending data to storage. Parameter 1."));

    // The next set starts clean.
    storage.refuseAppendAt = -1;
    EXPECT_TRUE(src.storeSampleSet(&storage, "/p/lake.qpr", nullptr, samples));
    EXPECT_EQ(src.GetLastError(), PARMSRC_OK);
}

// Stands in for a family's CSV reader: answers with a given result and
// last error and records its arguments.
class CImportingParmSrc : public CBaseParmSrc {
public:
    int importCSVDevData(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* /*pDataSrc*/,
                         LPCTSTR fileName) override
    {
        ++calls;
        storage = pStorage;
        project = projectPath;
        file = fileName;
        SetLastError(error);
        return result;
    }
    int result = 0;
    int error = 0;
    int calls = 0;
    CSampleLogStorage* storage = nullptr;
    std::string project;
    std::string file;
};

TEST_F(ParmSrcTest, ImportDispatch)
{
    struct Case {
        const char* name;
        int fileType;
        int csvResult;
        int csvError;
        BOOL result;
        int csvCalls;
    };
    const std::vector<Case> cases = {
        {"CSV stored something", CImportDevContext::kFileTypeCSV, 1, 0, TRUE, 1},
        {"CSV with everything already stored", CImportDevContext::kFileTypeCSV, 0, 0, TRUE, 1},
        {"CSV that could not open the storage", CImportDevContext::kFileTypeCSV, 0, 16, FALSE, 1},
        {"CSV that failed to append", CImportDevContext::kFileTypeCSV, 0, 17, FALSE, 1},
        {"CSV file missing", CImportDevContext::kFileTypeCSV, 0, 19, FALSE, 1},
        {"another file type", 3, 1, 0, FALSE, 0},
    };
    CTestSampleStorage storage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.boxes.clear();
        CImportingParmSrc src;
        MakeParms(src, {kCelsius});
        src.result = c.csvResult;
        src.error = c.csvError;
        CImportDevContext context;
        context.m_pDataStorage = &storage;
        context.m_strProjectPath = "/p/lake.qpr";
        context.m_nFileType = c.fileType;
        context.m_strFilePath = "/in/data.csv";
        EXPECT_EQ(src.importDevData(&context), c.result);
        EXPECT_EQ(src.calls, c.csvCalls);
        if (c.csvCalls > 0) {
            EXPECT_EQ(src.storage, &storage);
            EXPECT_EQ(src.project, "/p/lake.qpr");
            EXPECT_EQ(src.file, "/in/data.csv");
            EXPECT_TRUE(shell.boxes.empty());
        } else {
            EXPECT_TRUE(shell.Showed("Unsupported file format."));
        }
    }

    CImportingParmSrc empty;
    CImportDevContext context;
    context.m_nFileType = CImportDevContext::kFileTypeCSV;
    EXPECT_FALSE(empty.importDevData(&context));
    EXPECT_EQ(empty.calls, 0);
    EXPECT_TRUE(shell.DiagHas("numparm=0"));
}

// An import that could not read its file must not be reported as done.
TEST_F(ParmSrcTest, ImportOfAMissingFileFails)
{
    CBaseParmSrc src;
    MakeParms(src, {kCelsius});
    CTestSampleStorage storage;
    CImportDevContext context;
    context.m_pDataStorage = &storage;
    context.m_nFileType = CImportDevContext::kFileTypeCSV;
    context.m_strFilePath = "/in/data.csv";
    EXPECT_FALSE(src.importDevData(&context));
    EXPECT_NE(src.GetLastError(), PARMSRC_OK);
    EXPECT_EQ(storage.opens, 0);
}

} // namespace
