// Interrogating a generic import source: the files of the configured path
// or pattern in a watched folder are imported and then left, deleted,
// emptied or archived; a user-started interrogation asks for the file and
// leaves it as it is.

#include "GenImportTestSupport.h"

#include "core/ImportFileChooser.h"

#include <sys/stat.h>

namespace {

using namespace genimporttest;
namespace fs = std::filesystem;

// Answers the chooser with a path of the test's, or cancels.
class CTestChooser : public CImportFileChooser {
public:
    CTestChooser() { SetImportFileChooser(this); }
    ~CTestChooser() override { SetImportFileChooser(nullptr); }
    BOOL ChooseImportFile(CString& path) override
    {
        shown = path.GetString();
        if (answer.empty())
            return FALSE;
        path = answer.c_str();
        return TRUE;
    }
    std::string shown;
    std::string answer;
};

class GenImportAuto : public GenImportTest {
protected:
    GenImportAuto()
    {
        watched = project.Folder() + "incoming/";
        fs::create_directories(watched);
    }

    void WriteWatched(const std::string& name, const std::string& bytes)
    {
        std::ofstream out(watched + name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    BOOL Interrogate(BOOL bManual = FALSE)
    {
        CInterogateDevContext context;
        context.m_pDataSrc = &src;
        context.m_pDataStorage = &storage;
        context.m_pszProject = projectPath.c_str();
        context.m_pDatabase = &database;
        context.m_bManual = bManual;
        shell.diag.clear();
        return parmSrc.interrogateDevData(&context);
    }

    // Configured for the pattern with the after-import action.
    void Watch(const std::string& pattern, int nAction)
    {
        Configure({kDateTime, kTempF, kPsi});
        parmSrc.GetConfig().m_strAutoImportFile = pattern.empty() ? "" : (watched + pattern).c_str();
        parmSrc.GetConfig().m_nAfterImportAction = nAction;
    }

    std::vector<std::string> Archived() const
    {
        std::vector<std::string> names;
        if (fs::exists(watched + "_Archive"))
            for (const auto& entry : fs::directory_iterator(watched + "_Archive"))
                names.push_back(entry.path().filename().string());
        return names;
    }

    static constexpr const char* kFileA = "05/02/2024 10:00:00,1,2\n";
    static constexpr const char* kFileB = "05/02/2024 10:15:00,3,4\n";
    std::string watched;
    std::string projectPath = project.Path();
    CTestChooser chooser;
};

// What each after-import action leaves in the folder, and what is stored.
TEST_F(GenImportAuto, AfterImportActions)
{
    const struct {
        int action;
        bool stays;
        std::string content;
        size_t archived;
    } cases[] = {
        {CGenImportParmSrc::ActionLeave, true, kFileA, 0},
        {CGenImportParmSrc::ActionDelete, false, "", 0},
        {CGenImportParmSrc::ActionTruncate, true, "", 0},
        {CGenImportParmSrc::ActionArchive, false, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        fs::remove_all(watched);
        fs::create_directories(watched);
        fs::remove_all(project.Folder() + "Site.Data");
        Watch("a.csv", c.action);
        WriteWatched("a.csv", kFileA);
        EXPECT_TRUE(Interrogate()) << shell.diag;
        EXPECT_EQ(Records(0, 2024, 5).size(), 1u) << shell.diag;
        EXPECT_EQ(fs::exists(watched + "a.csv"), c.stays);
        if (c.stays) {
            EXPECT_EQ(ReadWholeFile(watched + "a.csv"), c.content);
        }
        EXPECT_EQ(Archived().size(), c.archived);
        EXPECT_TRUE(shell.DiagHas("Importing file '" + watched + "a.csv'...")) << shell.diag;
    }
}

// Archiving takes the file out of the folder once it is safe in the
// archive: the next interrogation finds nothing and archives nothing more.
TEST_F(GenImportAuto, ArchivedFileIsArchivedOnce)
{
    Watch("*.csv", CGenImportParmSrc::ActionArchive);
    WriteWatched("a.csv", kFileA);
    ASSERT_TRUE(Interrogate()) << shell.diag;
    EXPECT_EQ(Archived(), std::vector<std::string>{"a.csv"});
    EXPECT_EQ(ReadWholeFile(watched + "_Archive/a.csv"), kFileA);

    EXPECT_FALSE(Interrogate());
    EXPECT_TRUE(shell.DiagHas("No file found")) << shell.diag;
    EXPECT_EQ(Archived().size(), 1u);

    // The same name again later: a second, stamped copy beside the first.
    WriteWatched("a.csv", kFileB);
    ASSERT_TRUE(Interrogate()) << shell.diag;
    EXPECT_EQ(Archived().size(), 2u);
    EXPECT_EQ(Records(0, 2024, 5).size(), 2u);
}

// A copy that fails leaves the file where it was: here the archive folder's
// name is taken by a file.
TEST_F(GenImportAuto, FailedArchiveKeepsTheFile)
{
    Watch("a.csv", CGenImportParmSrc::ActionArchive);
    WriteWatched("a.csv", kFileA);
    WriteWatched("_Archive", "not a folder");
    EXPECT_TRUE(Interrogate());
    EXPECT_EQ(ReadWholeFile(watched + "a.csv"), kFileA);
    EXPECT_TRUE(shell.DiagHas("Fail archiving autoimport filefile")) << shell.diag;
}

// A pattern takes the files it matches; hidden and read-only files and
// folders are passed over with a line saying so.
TEST_F(GenImportAuto, PatternSkipsHiddenReadOnlyAndFolders)
{
    Watch("*.csv", CGenImportParmSrc::ActionLeave);
    WriteWatched("a.csv", kFileA);
    WriteWatched(".b.csv", kFileB);
    WriteWatched("c.txt", kFileB);
    WriteWatched("d.csv", "05/02/2024 10:30:00,5,6\n");
    ::chmod((watched + "d.csv").c_str(), 0444);
    fs::create_directories(watched + "e.csv");
    ASSERT_TRUE(Interrogate()) << shell.diag;
    EXPECT_EQ(Records(0, 2024, 5), (ImportedValues{{Local(2024, 5, 2, 10, 0, 0), 1}})) << shell.diag;
    for (const char* name : {".b.csv", "d.csv", "e.csv"})
        EXPECT_TRUE(shell.DiagHas("Skipping file '" + watched + name + "' due to attribute")) << name << shell.diag;
    EXPECT_FALSE(shell.DiagHas("c.txt")) << shell.diag;
}

// The user's interrogation asks for the file, preset with the configured
// one, and never deletes, empties or archives; a cancel imports nothing.
TEST_F(GenImportAuto, ManualInterrogationAsksAndLeavesTheFile)
{
    Watch("a.csv", CGenImportParmSrc::ActionDelete);
    WriteWatched("a.csv", kFileA);
    WriteWatched("b.csv", kFileB);

    EXPECT_FALSE(Interrogate(TRUE));
    EXPECT_EQ(chooser.shown, watched + "a.csv");
    EXPECT_TRUE(Records(0, 2024, 5).empty());

    chooser.answer = watched + "b.csv";
    EXPECT_TRUE(Interrogate(TRUE)) << shell.diag;
    EXPECT_EQ(Records(0, 2024, 5), (ImportedValues{{Local(2024, 5, 2, 10, 15, 0), 3}}));
    EXPECT_TRUE(fs::exists(watched + "a.csv"));
    EXPECT_TRUE(fs::exists(watched + "b.csv"));

    // Its texts are message boxes.
    chooser.answer = watched + "none*.csv";
    EXPECT_FALSE(Interrogate(TRUE));
    EXPECT_TRUE(shell.Showed("No file found"));
}

// Nothing to read: the reasons, and the file stays for the next time.
TEST_F(GenImportAuto, NothingToImport)
{
    Watch("", CGenImportParmSrc::ActionDelete);
    EXPECT_FALSE(Interrogate());
    EXPECT_TRUE(shell.DiagHas("Empty import file name.")) << shell.diag;

    Watch("bad.csv", CGenImportParmSrc::ActionDelete);
    WriteWatched("bad.csv", "no record here\n");
    EXPECT_TRUE(Interrogate());
    EXPECT_TRUE(shell.DiagHas("Fail to import file '" + watched + "bad.csv'")) << shell.diag;
    EXPECT_TRUE(fs::exists(watched + "bad.csv"));

    CInterogateDevContext noSource;
    EXPECT_FALSE(parmSrc.interrogateDevData(&noSource));
    EXPECT_TRUE(shell.DiagHas("FATAL ERROR: BAD InterogateContext.")) << shell.diag;
}

} // namespace

// A laboratory format reads the instrument's result file through the
// laboratory readers on interrogation: the compounds of the Users folder's
// list, in column order, stored in the month's data files at the report's
// time.
TEST_F(GenImportAuto, LaboratoryFormatsStoreTheReportsCompounds)
{
    const std::string compounds = GetProgramFolder() + "Users/Labnetix_GCMS2_cfg.xml";
    fs::create_directories(fs::path(compounds).parent_path());
    std::ofstream(compounds, std::ios::binary | std::ios::trunc)
        << "<?xml version=\"1.0\"?>\r\n<DorevorDevice Version=\"1.0\" Date=\"2013/12/01\" >\r\n\t<ParmList>\r\n"
           "\t\t<Parm Pos=\"0\" NID=\"0x00030001\" CustName=\"Benzene\" CustUnit=\"ppb\" XMLTag=\"\" />\r\n"
           "\t\t<Parm Pos=\"1\" NID=\"0x00030001\" CustName=\"Toluene\" CustUnit=\"ppb\" XMLTag=\"\" />\r\n"
           "\t</ParmList>\r\n</DorevorDevice>\r\n";
    const struct {
        int nFormat;
        const char* fixture;
        long lTime;
    } cases[] = {
        {CGenImportParmSrc::LabCMS5000, "Run_20131217_101530_0001.rql_sum", Local(2013, 12, 17, 10, 15, 30)},
        {CGenImportParmSrc::LabAgilent, "Agilent_Report.csv", Local(2013, 12, 17, 10, 15, 0)},
        {CGenImportParmSrc::LabChromeleon, "Chromeleon_Report.txt", Local(2013, 12, 17, 10, 15, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        fs::remove_all(project.Folder() + "Site.Data");
        Configure({kTempF, kPsi}, c.nFormat);
        parmSrc.GetConfig().m_strAutoImportFile = (watched + c.fixture).c_str();
        parmSrc.GetConfig().m_nAfterImportAction = CGenImportParmSrc::ActionLeave;
        fs::copy_file(fs::path(QUORIX_FIXTURES_DIR) / "lab" / c.fixture, watched + c.fixture,
                      fs::copy_options::overwrite_existing);
        EXPECT_TRUE(Interrogate()) << shell.diag;
        EXPECT_EQ(Records(0, 2013, 12), (ImportedValues{{c.lTime, 12.5}})) << shell.diag;
    }
}
