// A CSV import into the real data storage of a temporary project: values
// already in the data files are never written again nor changed, only newer
// ones are appended, and a second import of the file adds nothing.

#include "datasrc/CDataStorage.h"

#include "drivers/base/CBaseParmSrc.h"
#include "drivers/base/CImportDevContext.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CParmData.h"

#include "StorageTestSupport.h"
#include "core/CCSVFile.h"
#include "tests/core/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A parameter source with one cache per parameter of the data source.
class CImportingParmSrc : public CBaseParmSrc {
public:
    explicit CImportingParmSrc(int nParms)
    {
        for (int i = 0; i < nParms; ++i)
            m_ParmData.Add(new CParmData(4));
    }
};

class ParmSrcCsvImportStorage : public ::testing::Test {
protected:
    BOOL Import(const std::string& text)
    {
        const std::string path = project.Folder() + "import.csv";
        {
            std::ofstream out(path, std::ios::binary);
            out << text;
        }
        shell.diag.clear();
        CImportDevContext context;
        context.m_pDataStorage = &storage;
        context.m_strProjectPath = project.Path().c_str();
        context.m_pDataSrc = &src;
        context.m_nFileType = CImportDevContext::kFileTypeCSV;
        context.m_strFilePath = path.c_str();
        return parmSrc.importDevData(&context);
    }

    std::vector<std::string> Records(int parm) const
    {
        std::vector<std::string> records;
        const std::string file(
            CDataStorage::MakeStorageFileName(project.MonthFolder(2024, 5).c_str(), src, src.Parm(parm)));
        for (const StoredRecord& rec : ReadStoredRecords(file))
            records.push_back(std::to_string(rec.time - t0) + "=" + std::to_string(rec.value));
        return records;
    }
    static std::string Rec(long offset, double value) { return std::to_string(offset) + "=" + std::to_string(value); }

    CScopedTimeZone utc{"UTC"};
    CCoreTestShell shell;
    CTestProject project;
    CStorageTestDataSrc src{2};
    CImportingParmSrc parmSrc{2};
    CDataStorage storage;
    const time_t t0 = CTime(2024, 5, 2, 10, 0, 0).GetTime();
};

TEST_F(ParmSrcCsvImportStorage, StoredValuesStayAndOnlyNewerOnesAreAdded)
{
    // Two sets logged by an interrogation before the import.
    CTimeStampDataArray set;
    for (long offset : {0L, 600L}) {
        set.DeleteAll();
        set.Add(new CTimeStampData(Sample(t0 + offset, 1.0 + offset)));
        set.Add(new CTimeStampData(Sample(t0 + offset, 2.0 + offset)));
        ASSERT_TRUE(parmSrc.storeSampleSet(&storage, project.Path().c_str(), &src, set));
    }

    const std::string file = "m/d/y h:m:s,Level,Temp\r\n"
                             "05/02/2024 10:00:00,77,77\r\n"  // stored already
                             "05/02/2024 10:05:00,77,77\r\n"  // older than what is stored
                             "05/02/2024 10:15:00,5,6\r\n"
                             "05/31/2024 10:20:00,x,x\r\n"    // not numbers
                             "05/02/2024 10:20:00,7,NaN\r\n";
    EXPECT_TRUE(Import(file));
    EXPECT_EQ(parmSrc.GetLastError(), PARMSRC_OK);
    EXPECT_EQ(Records(0), (std::vector<std::string>{Rec(0, 1.0), Rec(600, 601.0), Rec(900, 5.0), Rec(1200, 7.0)}));
    EXPECT_EQ(Records(1), (std::vector<std::string>{Rec(0, 2.0), Rec(600, 602.0), Rec(900, 6.0),
                                                    Rec(1200, CCSVFile::kMissingValue)}));
    EXPECT_TRUE(shell.DiagHas("Num data parsed=4; num rec successfully read=4; num duplicated data=4."))
        << shell.diag;

    // Once more: everything is there already.
    EXPECT_TRUE(Import(file));
    EXPECT_EQ(parmSrc.GetLastError(), PARMSRC_OK);
    EXPECT_EQ(Records(0).size(), 4u);
    EXPECT_EQ(Records(1).size(), 4u);
    EXPECT_TRUE(shell.DiagHas("Num data parsed=0; num rec successfully read=4; num duplicated data=8."))
        << shell.diag;
}

} // namespace
