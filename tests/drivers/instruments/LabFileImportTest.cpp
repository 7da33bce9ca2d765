// The generic import of laboratory result files: the compound list of the
// Users folder, the check against the import's columns, the one record a
// report gives (its values and its time) and the refusals, through
// importDevData into a recording storage.

#include "drivers/instruments/import/CGenImportParmSrc.h"
#include "drivers/instruments/import/LabImportRecord.h"
#include "drivers/base/CImportDevContext.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"
#include "model/CCreateDevContext.h"
#include "model/CParmNID.h"
#include "tests/model/ParmTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Benzene, Toluene and Xylene of the test library, in ppb.
const DWORD kImportBenzene = MakeParmNID(2, 1);
const DWORD kImportToluene = MakeParmNID(4, 1);
const DWORD kImportXylene = MakeParmNID(5, 1);

std::vector<TestGroup> ImportLabGroups()
{
    const std::vector<TestUnit> units = {{"ppm", "ppm"}, {"ppb", "ppb"}, {"ppt", "ppt"}};
    return {{"Water", "W", 0x1, 0, units},   {"Date", "D", 0x1, 0, units},   {"Benzene", "B", 0x1, 0, units},
            {"Other", "O", 0x1, 0, units},   {"Toluene", "T", 0x1, 0, units}, {"Xylene", "X", 0x1, 0, units}};
}

struct ImportedSample {
    int nParm;
    DWORD dwStatus;
    long lTime;
    double dValue;
};

// Keeps what is appended and answers the newest stored time per parameter.
class CLabImportStorage : public CSampleLogStorage {
public:
    BOOL OpenForLogging(LPCTSTR, CBaseDataSrc*, CTime, int) override { return TRUE; }
    BOOL AppendRec(LPCTSTR, CBaseDataSrc*, CTimeStampData& rec, int nParmIndex) override
    {
        const long lTime = static_cast<long>(rec.GetTime().GetTime());
        stored.push_back({nParmIndex, rec.GetStatus() & ~CTimeStampData::kNew, lTime, rec.GetValue()});
        lastTimes[nParmIndex] = std::max<LONG>(lastTimes[nParmIndex], static_cast<LONG>(lTime));
        return TRUE;
    }
    LONG GetLastTime(int nParmIndex) const override
    {
        const auto found = lastTimes.find(nParmIndex);
        return found != lastTimes.end() ? found->second : kUnknownLastTime;
    }
    BOOL CloseAll() override { return TRUE; }

    std::vector<ImportedSample> stored;
    std::map<int, LONG> lastTimes;
};

std::string CompoundFile(const std::vector<std::string>& names)
{
    std::string text = "<?xml version=\"1.0\"?>\r\n<DorevorDevice Version=\"1.0\" Date=\"2013/12/01\" >\r\n\t<ParmList>\r\n";
    for (size_t i = 0; i < names.size(); ++i) {
        text += "\t\t<Parm Pos=\"" + std::to_string(i) + "\" NID=\"0x00030001\" CustName=\"" + names[i] +
                "\" CustUnit=\"ppb\" XMLTag=\"\" />\r\n";
    }
    return text + "\t</ParmList>\r\n</DorevorDevice>\r\n";
}

class LabFileImportTest : public ::testing::Test {
protected:
    LabFileImportTest()
    {
        shell.logDiagnosticData = TRUE;
        WriteLibrary(home, ImportLabGroups(), 4);
        EXPECT_TRUE(parmDB.Load());
        std::filesystem::create_directories(home.Path() + "Users");
    }

    // An import source with one column per NID, reading the format.
    void MakeSource(int nFormat, const std::vector<DWORD>& columns)
    {
        CGenImportConfig config;
        for (DWORD dwNID : columns) {
            auto* pColumn = new CImportParm;
            pColumn->m_dwNID = dwNID;
            config.m_Columns.Add(pColumn);
        }
        config.m_nFileFormat = nFormat;
        CCreateDevContext create;
        create.m_pDevConfig = &config;
        CDWordArray nids;
        ASSERT_TRUE(source.detectDeviceParmList(nids, &create));
        ASSERT_TRUE(source.buildDeviceParmList(nids, 10));
        ASSERT_EQ(source.GetParmDataCount(), static_cast<int>(columns.size()));
    }

    void WriteCompounds(const std::vector<std::string>& names)
    {
        CParmTempHome::WriteFile(CompoundPath(), CompoundFile(names));
    }
    std::string CompoundPath() const { return home.Path() + "Users/Labnetix_GCMS2_cfg.xml"; }

    BOOL Import(const std::string& reportText)
    {
        const std::string path = home.Path() + "report.txt";
        CParmTempHome::WriteFile(path, reportText);
        return ImportPath(path);
    }
    BOOL ImportPath(const std::string& path)
    {
        shell.diag.clear();
        CImportDevContext context;
        context.m_pDataStorage = &storage;
        context.m_nFileType = CImportDevContext::kFileTypeCSV;
        context.m_strFilePath = path.c_str();
        context.m_strProjectPath = home.Path().c_str();
        return source.importDevData(&context);
    }

    void ExpectStored(size_t i, int nParm, double dValue, DWORD dwStatus, CTime time) const
    {
        ASSERT_LT(i, storage.stored.size()) << shell.diag;
        EXPECT_EQ(storage.stored[i].nParm, nParm) << i;
        EXPECT_DOUBLE_EQ(storage.stored[i].dValue, dValue) << i;
        EXPECT_EQ(storage.stored[i].dwStatus, dwStatus) << i;
        EXPECT_EQ(storage.stored[i].lTime, static_cast<long>(time.GetTime())) << i;
    }

    CParmTestShell shell;
    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices services{parmDB};
    CGenImportParmSrc source;
    CLabImportStorage storage;
};

const char kImportRQLText[] = "Date: 12/17/13   Time: 10:15:30\r\nData Info:\r\nrun 1\r\n"
                              "#1\tBenzene\r\nRT=\t4:05\t12.5 ppb\r\n#2\tToluene\r\nRT=\t5:00\t<0.1 ppb\r\n";

TEST_F(LabFileImportTest, RunSummaryBecomesOneRecordWhoseLastCompoundWasNotFound)
{
    MakeSource(CGenImportParmSrc::LabCMS5000, {kImportBenzene, kImportToluene, kImportXylene});
    WriteCompounds({"Benzene", "Toluene", "Xylene"});
    EXPECT_TRUE(Import(kImportRQLText)) << shell.diag;
    const CTime runTime(2013, 12, 17, 10, 15, 30);
    ASSERT_EQ(storage.stored.size(), 3u) << shell.diag;
    ExpectStored(0, 0, 12.5, 0, runTime);
    ExpectStored(1, 1, -5.0, CTimeStampData::kError, runTime);
    ExpectStored(2, 2, -1.0, CTimeStampData::kNotValid, runTime);
    EXPECT_TRUE(shell.DiagHas("Num data parsed=3; num rec successfully read=1; num duplicated data=0.")) << shell.diag;

    // The same file again adds nothing and still succeeds.
    storage.stored.clear();
    EXPECT_TRUE(Import(kImportRQLText)) << shell.diag;
    EXPECT_TRUE(storage.stored.empty());
    EXPECT_TRUE(shell.DiagHas("num duplicated data=3.")) << shell.diag;
}

TEST_F(LabFileImportTest, AgilentReportBecomesOneRecordAtTheReportTime)
{
    MakeSource(CGenImportParmSrc::LabAgilent, {kImportBenzene, kImportToluene});
    WriteCompounds({"Benzene", "Ethylbenzene"});
    EXPECT_TRUE(Import("Sample Report\r\nAcquisition Date:,6/30/11 13:15\r\nPeaks:\r\n"
                       "1,2,ethyl benzene,4,5,6,3.5\r\n2,3,Benzene,4,5,6,1.25\r\n"))
        << shell.diag;
    const CTime reportTime(2011, 6, 30, 13, 15, 0);
    ASSERT_EQ(storage.stored.size(), 2u) << shell.diag;
    ExpectStored(0, 0, 1.25, 0, reportTime);
    ExpectStored(1, 1, 3.5, 0, reportTime);
}

TEST_F(LabFileImportTest, ChromeleonRecordTakesOnlyPresentCompounds)
{
    MakeSource(CGenImportParmSrc::LabChromeleon, {kImportBenzene, kImportToluene, kImportXylene});
    WriteCompounds({"Benzene", "Toluene", "Xylene"});
    const std::string report = "Report\r\nS\tS1\tInjection Name:\traw 121713 1015\r\nSample Results\r\nh1\r\nh2\r\nh3\r\n"
                               "1\t2\t3\tBenzene\t5\t6\t12.5\r\n2\t2\t3\tToluene\t5\t6\tn.a.\r\n";
    EXPECT_TRUE(Import(report)) << shell.diag;
    const CTime injectionTime(2013, 12, 17, 10, 15, 0);
    ASSERT_EQ(storage.stored.size(), 3u) << shell.diag;
    ExpectStored(0, 0, 12.5, 0, injectionTime);
    // Columns without a result stay not valid.
    ExpectStored(1, 1, -1.0, CTimeStampData::kNotValid, injectionTime);
    ExpectStored(2, 2, -1.0, CTimeStampData::kNotValid, injectionTime);
    const std::string present = injectionTime.Format("%x %X").GetStdString() + " 12.500";
    EXPECT_TRUE(shell.DiagHas(present + "\r\nNot present\r\nNot present\r\n")) << shell.diag;
}

TEST_F(LabFileImportTest, RefusalsFailTheImportAndStoreNothing)
{
    struct Case {
        int nFormat;
        std::vector<std::string> compounds;  // empty: no compound file
        std::string report;                  // empty: no report file
        std::string message;
    };
    const std::string compoundPath = home.Path() + "Users/Labnetix_GCMS2_cfg.xml";
    const std::string reportPath = home.Path() + "report.txt";
    const Case cases[] = {
        {CGenImportParmSrc::LabCMS5000, {}, kImportRQLText, "Fail loading compound file '" + compoundPath + "'"},
        {CGenImportParmSrc::LabCMS5000, {"Benzene", "Toluene"}, kImportRQLText,
         "Mismatched import parameter list and number of compound in file '" + compoundPath + "'"},
        {CGenImportParmSrc::LabCMS5000, {"Benzene", "Toluene", "Xylene"}, "",
         "Fail to process CMS5000 RQLSum file '" + reportPath + "'."},
        {CGenImportParmSrc::LabAgilent, {"Benzene", "Toluene", "Xylene"}, "Unknown report\r\n",
         "Fail to process Agilent CSV file '" + reportPath + "'."},
        {CGenImportParmSrc::LabChromeleon, {"Benzene", "Toluene", "Xylene"}, "no injection\r\n",
         "Fail to process Chromeleon file '" + reportPath + "'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        MakeSource(c.nFormat, {kImportBenzene, kImportToluene, kImportXylene});
        std::filesystem::remove(compoundPath);
        std::filesystem::remove(reportPath);
        if (!c.compounds.empty())
            WriteCompounds(c.compounds);
        if (!c.report.empty())
            CParmTempHome::WriteFile(reportPath, c.report);
        EXPECT_FALSE(ImportPath(reportPath));
        EXPECT_EQ(source.GetLastError(), PARMSRC_IMPORT_OPEN);
        EXPECT_TRUE(shell.DiagHas(c.message + "\r\n")) << shell.diag;
        EXPECT_TRUE(storage.stored.empty());
        EXPECT_TRUE(shell.boxes.empty()) << shell.boxes.front();
    }
}

// The record of a reading: which registers are copied, what the Chromeleon
// rule writes, and the record's time, which a register without a result
// never decides.
TEST(LabImportRecord, RecordTimeIsThatOfTheLastValidRegister)
{
    CCoreTestShell shell;
    const CTime t1(2013, 12, 17, 10, 0, 0);
    const CTime t2(2013, 12, 17, 11, 0, 0);
    struct Reg {
        DWORD dwStatus;
        CTime time;
        double dValue;
    };
    struct Case {
        const char* name;
        LabRecordRule rule;
        std::vector<Reg> regs;
        CTime recordTime;
        std::vector<DWORD> valueStatus;
        const char* diag;
    };
    const Case cases[] = {
        {"last register invalid with time 0", LabRecordRule::CopyAll, {{0, t1, 1.0}, {1, CTime(0), -1.0}}, t1, {0, 1}, ""},
        {"last register invalid at its own time", LabRecordRule::CopyAll, {{0, t1, 1.0}, {1, t2, -1.0}}, t1, {0, 1}, ""},
        {"error marker counts", LabRecordRule::CopyAll, {{0, t1, 1.0}, {4, t2, -5.0}}, t2, {0, 4}, ""},
        {"nothing valid", LabRecordRule::CopyAll, {{1, t1, -1.0}, {1, t2, -1.0}}, CTime(0), {1, 1}, ""},
        {"chromeleon: not present, no file, deleted", LabRecordRule::CopyPresent,
         {{0, t1, 2.5}, {1, t2, -1.0}, {2, t2, -3.0}, {8, t2, 4.0}}, t1, {0, 1, 1, 1},
         "Not present\r\nNo file\r\nNot present\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CModbusRegArray regs;
        for (const Reg& r : c.regs) {
            auto* pReg = new CModbusReg;
            pReg->m_Value = CTimeStampData(r.dwStatus, r.time, r.dValue);
            regs.Add(pReg);
        }
        CTimeStampDataArray values;
        shell.diag.clear();
        EXPECT_EQ(MakeLabRecord(regs, c.rule, values).GetTime(), c.recordTime.GetTime());
        ASSERT_EQ(values.GetSize(), static_cast<int>(c.valueStatus.size()));
        for (int k = 0; k < values.GetSize(); ++k)
            EXPECT_EQ(values.GetAt(k)->GetStatus(), c.valueStatus[static_cast<size_t>(k)]) << k;
        EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
    }
}

}  // namespace
