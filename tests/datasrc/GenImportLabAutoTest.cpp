// Interrogating a generic import source that reads laboratory result
// files: the instrument's report in the watched folder is read through the
// laboratory servers' readers, its record lands in the project's data
// files, and the report is archived. The reports are the fixtures the
// laboratory servers' scans read; the compound list is a server
// configuration written by the configuration code itself.

#include "GenImportTestSupport.h"

#include "core/ProgramPaths.h"
#include "drivers/instruments/lab/CLabResultReader.h"
#include "DataFileReaders.h"

namespace {

using namespace genimporttest;
namespace fs = std::filesystem;

std::string LabAutoFixture(const std::string& name)
{
    std::ifstream in(fs::path(QUORIX_FIXTURES_DIR) / "lab" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class GenImportLabAuto : public GenImportTest {
protected:
    GenImportLabAuto()
    {
        watched = project.Folder() + "instrument/";
        fs::create_directories(watched);
    }

    // The compound list Benzene, Toluene as a laboratory server
    // configuration in the Users folder.
    void WriteCompoundList()
    {
        const std::string path(MakeProgramPath("Labnetix_GCMS2_cfg.xml", PATH_USERS));
        fs::create_directories(fs::path(path).parent_path());
        CLabResultReader config(CLabResultReader::Report::RQLSum);
        for (const char* name : {"Benzene", "Toluene"}) {
            auto* pReg = new CModbusReg(kTempF);
            pReg->m_wPos = static_cast<WORD>(config.GetRegArray().GetSize());
            pReg->m_strCustName = name;
            config.GetRegArray().Add(pReg);
        }
        ASSERT_EQ(config.SaveXMLConfig(path.c_str()), 1);
    }

    BOOL Interrogate()
    {
        CInterogateDevContext context;
        context.m_pDataSrc = &src;
        context.m_pDataStorage = &storage;
        context.m_pszProject = projectPath.c_str();
        context.m_pDatabase = &database;
        context.m_bManual = FALSE;
        shell.diag.clear();
        return parmSrc.interrogateDevData(&context);
    }

    std::vector<StoredRecord> Stored(int nParm) const
    {
        return ReadStoredRecords(std::string(
            CDataStorage::MakeStorageFileName(project.MonthFolder(2013, 12).c_str(), src, src.Parm(nParm))));
    }

    std::string watched;
    std::string projectPath = project.Path();
};

// Each laboratory format reads its instrument's report on interrogation:
// Benzene's 12.5 at the time of the report is stored, and Toluene, which
// the report gives as no number, as a reading in error at the same time
// (present in the report, so the Chromeleon format copies it too).
TEST_F(GenImportLabAuto, InterrogationStoresEachReportsRecordAndArchivesIt)
{
    struct Case {
        int nFormat;
        const char* fixture;
        const char* pattern;
        long lTime;
    };
    const Case cases[] = {
        {CGenImportParmSrc::LabCMS5000, "Run_20131217_101530_0001.rql_sum", "*.rql_sum",
         Local(2013, 12, 17, 10, 15, 30)},
        {CGenImportParmSrc::LabAgilent, "Agilent_Report.csv", "*.csv", Local(2013, 12, 17, 10, 15, 0)},
        {CGenImportParmSrc::LabChromeleon, "Chromeleon_Report.txt", "*.txt", Local(2013, 12, 17, 10, 15, 0)},
    };
    WriteCompoundList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        fs::remove_all(project.Folder() + "Site.Data");
        fs::remove_all(watched);
        fs::create_directories(watched);
        Configure({kTempF, kPsi}, c.nFormat);
        parmSrc.GetConfig().m_strAutoImportFile = (watched + c.pattern).c_str();
        parmSrc.GetConfig().m_nAfterImportAction = CGenImportParmSrc::ActionArchive;
        const std::string report = LabAutoFixture(c.fixture);
        std::ofstream(watched + c.fixture, std::ios::binary) << report;

        EXPECT_TRUE(Interrogate()) << shell.diag;
        EXPECT_TRUE(shell.DiagHas("Importing file '" + watched + c.fixture + "'...")) << shell.diag;
        EXPECT_FALSE(shell.DiagHas("Fail to import file")) << shell.diag;
        EXPECT_EQ(Records(0, 2013, 12), (ImportedValues{{c.lTime, 12.5}})) << shell.diag;
        const std::vector<StoredRecord> toluene = Stored(1);
        ASSERT_EQ(toluene.size(), 1u) << shell.diag;
        EXPECT_EQ(toluene[0].time, c.lTime);
        EXPECT_EQ(toluene[0].value, -5.0);
        EXPECT_EQ(toluene[0].status & CTimeStampData::kNotValid, 0u);
        EXPECT_NE(toluene[0].status & CTimeStampData::kError, 0u);
        EXPECT_FALSE(fs::exists(watched + c.fixture));
        EXPECT_EQ(ReadWholeFile(watched + "_Archive/" + c.fixture), report);

        // The archived report is not read again.
        EXPECT_FALSE(Interrogate());
        EXPECT_TRUE(shell.DiagHas("No file found")) << shell.diag;
        EXPECT_EQ(Records(0, 2013, 12).size(), 1u);
    }
}

// A report that does not read leaves the project's data as they were and
// stays in the folder for the user to look at.
TEST_F(GenImportLabAuto, ReportThatDoesNotReadIsNeitherStoredNorArchived)
{
    WriteCompoundList();
    Configure({kTempF, kPsi}, CGenImportParmSrc::LabCMS5000);
    parmSrc.GetConfig().m_strAutoImportFile = (watched + "*.rql_sum").c_str();
    parmSrc.GetConfig().m_nAfterImportAction = CGenImportParmSrc::ActionArchive;
    const std::string cut = LabAutoFixture("Run_20131217_101530_0001.rql_sum").substr(0, 40);
    std::ofstream(watched + "Cut.rql_sum", std::ios::binary) << cut;
    EXPECT_TRUE(Interrogate());
    EXPECT_TRUE(shell.DiagHas("Fail to process CMS5000 RQLSum file '" + watched + "Cut.rql_sum'.")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Fail to import file '" + watched + "Cut.rql_sum'")) << shell.diag;
    EXPECT_TRUE(Records(0, 2013, 12).empty());
    EXPECT_EQ(ReadWholeFile(watched + "Cut.rql_sum"), cut);
    EXPECT_FALSE(fs::exists(watched + "_Archive"));
}

}  // namespace
