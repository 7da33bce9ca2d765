// The QDB output: the month folders each period takes, the archive checked
// by gzip and read back by a Python reader and by the restore, the work
// files removed, the failures said, and the project's database password
// kept out of the archive.
#include "reports/output/QdbReportArchive.h"

#include "core/ProgramPaths.h"
#include "datasrc/ProjectRestore.h"
#include "datasrc/QDBArchive.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CFile.h"
#include "project/CQuorixDoc.h"

#include "ExportTestSupport.h"

#include <filesystem>

#include <unistd.h>

namespace {

using namespace exporttest;
namespace fs = std::filesystem;

// Name and length of every entry, one "name length" line each; fails on
// anything but the layout.
constexpr const char* kReadArchive = R"(
import gzip, struct, sys
data = gzip.open(sys.argv[1]).read()
assert data[:8] == b"qPRawdb\x01", data[:8]
at = 8
while True:
    (n,) = struct.unpack_from("<i", data, at); at += 4
    if n == -1:
        break
    name = data[at:at + n].decode(); at += n
    (m,) = struct.unpack_from("<i", data, at); at += 4
    at += m
    print(name, m)
assert at == len(data)
)";

LONG LocalTime(int year, int month, int day)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return static_cast<LONG>(std::mktime(&local));
}

class QdbReportArchiveTest : public ExportTest {
protected:
    void SetUp() override
    {
        users = GetUsersFolder().GetString();
        project = users + "Lake.qpr";
        fs::create_directories(users);
        SaveProject(project, "");
        projectBytes = ReadExportFile(project);
        projectEntry = "Lake.qpr " + std::to_string(projectBytes.size());
        for (const char* file : {"2023/12/d.qdt", "2024/01/a.qdt", "2024/02/b.qdt", "2024/03/c.qdt", "2024/03/e.qdt"})
            Write(users + "Lake.Data/" + file, std::string("data of ") + file);
        Write(users + "Lake.Data/2024/02/empty.qdt", "");
    }

    // A project file as the program writes it, with the connect string given
    // in its database settings.
    static void SaveProject(const std::string& path, const char* connect)
    {
        CQuorixDoc doc;
        doc.m_strProjectName = "Lake";
        CODBCConfig& config = doc.m_ODBC.GetConfig();
        config.SetDSN("DSN=Lake;");
        config.SetConnect(connect);
        config.SetDBType(CODBCConfig::DBOracle);
        config.SetEnabled(TRUE);
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        doc.Serialize(ar);
        ar.Close();
        file.Close();
    }

    static CString ConnectOf(const std::string& path)
    {
        CQuorixDoc doc;
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        doc.Serialize(ar);
        return doc.m_ODBC.GetConfig().GetConnect();
    }

    static void Write(const std::string& path, const std::string& text)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    std::vector<std::string> Entries(const std::string& archive)
    {
        const CommandResult result = Python(kReadArchive, {archive});
        EXPECT_TRUE(result.Succeeded()) << result.m_errors;
        std::vector<std::string> lines;
        std::istringstream text(result.m_output);
        std::string line;
        while (std::getline(text, line))
            lines.push_back(line.substr(users.size()));
        return lines;
    }

    std::string users;
    std::string project;
    std::string projectBytes;
    std::string projectEntry;
};

TEST_F(QdbReportArchiveTest, EachPeriodTakesItsMonths)
{
    const struct {
        const char* what;
        int type = 0;
        LONG start = 0;
        LONG end = 0;
        std::vector<std::string> entries;
    } cases[] = {
        {"all data",
         kQdbPeriodAll,
         LocalTime(2024, 2, 5),
         LocalTime(2024, 2, 5),
         {projectEntry, "Lake.Data/2023/12/d.qdt 21", "Lake.Data/2024/01/a.qdt 21", "Lake.Data/2024/02/b.qdt 21",
          "Lake.Data/2024/02/empty.qdt 0", "Lake.Data/2024/03/c.qdt 21", "Lake.Data/2024/03/e.qdt 21"}},
        {"a year",
         kQdbPeriodYear,
         LocalTime(2024, 3, 1),
         LocalTime(2024, 12, 31),
         {projectEntry, "Lake.Data/2024/01/a.qdt 21", "Lake.Data/2024/02/b.qdt 21", "Lake.Data/2024/02/empty.qdt 0",
          "Lake.Data/2024/03/c.qdt 21", "Lake.Data/2024/03/e.qdt 21"}},
        {"a month", kQdbPeriodMonth, LocalTime(2024, 1, 1), LocalTime(2024, 1, 31),
         {projectEntry, "Lake.Data/2024/01/a.qdt 21"}},
        {"a day", kQdbPeriodDay, LocalTime(2024, 3, 5), LocalTime(2024, 3, 5),
         {projectEntry, "Lake.Data/2024/03/c.qdt 21", "Lake.Data/2024/03/e.qdt 21"}},
        {"a custom range over the year's end",
         kQdbPeriodCustom,
         LocalTime(2023, 12, 20),
         LocalTime(2024, 1, 10),
         {projectEntry, "Lake.Data/2023/12/d.qdt 21", "Lake.Data/2024/01/a.qdt 21"}},
        {"months without a folder", kQdbPeriodCustom, LocalTime(2025, 5, 1), LocalTime(2025, 7, 1),
         {projectEntry}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string archive = home / "out.qdb";
        ASSERT_EQ(WriteQdbArchive(archive.c_str(), project.c_str(), c.type, c.start, c.end, FALSE), 1) << shell.diag;
        EXPECT_EQ(RunCommand({"gzip", "-t", archive}, 60000).m_exitCode, 0);
        EXPECT_EQ(Entries(archive), c.entries);
        EXPECT_FALSE(fs::exists(MakeTempFilePath(kQDBWorkFileName).GetString()));
    }
}

TEST_F(QdbReportArchiveTest, TheRestoreReadsTheArchive)
{
    const std::string archive = home / "restore.qdb";
    ASSERT_EQ(WriteQdbArchive(archive.c_str(), project.c_str(), kQdbPeriodMonth, LocalTime(2024, 3, 2),
                              LocalTime(2024, 3, 3), FALSE),
              1);
    fs::remove_all(users);
    ASSERT_TRUE(RestoreBackupArchive(archive.c_str(), FALSE)) << shell.diag;
    EXPECT_EQ(ReadExportFile(project), projectBytes);
    EXPECT_EQ(ReadExportFile(users + "Lake.Data/2024/03/e.qdt"), "data of 2024/03/e.qdt");
    EXPECT_FALSE(fs::exists(users + "Lake.Data/2024/01/a.qdt"));
}

TEST_F(QdbReportArchiveTest, ExpansionGivesBackTheArchiveContent)
{
    const std::string archive = home / "expand.qdb";
    ASSERT_EQ(WriteQdbArchive(archive.c_str(), project.c_str(), kQdbPeriodAll, 1, 1, FALSE), 1);
    const std::string emptyArchive = home / "empty.gz";
    ASSERT_TRUE(Python("import gzip, sys; gzip.open(sys.argv[1], 'wb').close()", {emptyArchive}).Succeeded());
    const std::string same = "import gzip, sys; sys.exit(gzip.open(sys.argv[1]).read() != open(sys.argv[2], 'rb').read())";
    for (const std::string& input : {archive, emptyArchive}) {
        SCOPED_TRACE(input);
        const std::string plain = home / "plain.unz";
        ASSERT_TRUE(DecompressFile(plain.c_str(), input.c_str(), FALSE)) << shell.diag;
        EXPECT_TRUE(Python(same, {input, plain}).Succeeded());
    }
    EXPECT_EQ(ReadExportFile(home / "plain.unz"), "");

    const struct {
        const char* what;
        std::string output;
        std::string input;
        std::string message;
    } failures[] = {
        {"a missing archive", home / "out1", home / "none.qdb", "Unable to open compressed input file '" + (home / "none.qdb") + "'."},
        {"not a gzip member", home / "out2", project, "Unable to open compressed input file '" + project + "'."},
        {"an output in no folder", home / "no/dir/out3", archive,
         "Unable to open uncompressed output file '" + (home / "no/dir/out3") + "'."},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.what);
        shell.boxes.clear();
        EXPECT_FALSE(DecompressFile(c.output.c_str(), c.input.c_str(), TRUE));
        EXPECT_TRUE(shell.Showed(c.message)) << (shell.boxes.empty() ? "" : shell.boxes[0]);
        EXPECT_FALSE(fs::exists(c.output));
    }
}

TEST_F(QdbReportArchiveTest, FailuresAreSaidAndLeaveNoArchive)
{
    const std::string archive = home / "fail.qdb";
    const struct {
        const char* what;
        std::string projectPath;
        LONG start = 0;
        std::string message;
    } cases[] = {
        {"no data in the period", "", 0, "No data on the reported interval.  Check 'Time Limit'"},
        {"a missing project file", users + "Gone.qpr", LocalTime(2024, 1, 1),
         "File does not exist '" + users + "Gone.qpr'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (BOOL interactive : {TRUE, FALSE}) {
            shell.boxes.clear();
            shell.diag.clear();
            const std::string path = c.projectPath.empty() ? project : c.projectPath;
            EXPECT_EQ(WriteQdbArchive(archive.c_str(), path.c_str(), kQdbPeriodMonth, c.start, c.start, interactive),
                      0);
            EXPECT_EQ(shell.Showed(c.message), interactive == TRUE);
            EXPECT_EQ(shell.DiagHas(c.message), interactive == FALSE) << shell.diag;
            EXPECT_FALSE(fs::exists(archive));
        }
    }

    // A data file that cannot be read.
    const std::string locked = users + "Lake.Data/2024/01/a.qdt";
    fs::permissions(locked, fs::perms::none);
    if (::access(locked.c_str(), R_OK) != 0) {
        EXPECT_EQ(WriteQdbArchive(archive.c_str(), project.c_str(), kQdbPeriodMonth, LocalTime(2024, 1, 2),
                                  LocalTime(2024, 1, 2), TRUE),
                  0);
        ASSERT_FALSE(shell.boxes.empty());
        EXPECT_NE(shell.boxes.back().find("Unable to write the QDB archive"), std::string::npos);
        EXPECT_FALSE(fs::exists(archive));
    }
    fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(QdbReportArchiveTest, FoldersOutsideADataFolderAreRefused)
{
    std::vector<CString> files;
    CString refused;
    const CString inside = (users + "Lake.Data/2024/03").c_str();
    const CString outside = (users + "Lake/2024/03").c_str();
    EXPECT_TRUE(CollectQdbDataFiles({inside}, files, refused));
    EXPECT_EQ(files.size(), 2u);
    files.clear();
    EXPECT_FALSE(CollectQdbDataFiles({inside, outside}, files, refused));
    EXPECT_STREQ(refused.GetString(), outside.GetString());
    EXPECT_FALSE(CollectQdbDataFiles({".DATA/2024/03"}, files, refused));
}

// The archive is mailed or sent by FTP: the project in it has its database
// password masked, and nothing else of it changed. Restored, the project
// knows no password; opening its database then goes without one and says
// so, and its failure is shown as any failed connect's.
TEST_F(QdbReportArchiveTest, TheDatabasePasswordStaysOutOfTheArchive)
{
    SaveProject(project, "DSN=Lake;UID=ops;PWD=secret;");
    const std::string withPassword = ReadExportFile(project);
    ASSERT_NE(withPassword.find("PWD=secret"), std::string::npos);
    const std::string archive = home / "masked.qdb";
    ASSERT_EQ(WriteQdbArchive(archive.c_str(), project.c_str(), kQdbPeriodMonth, LocalTime(2024, 3, 2),
                              LocalTime(2024, 3, 3), FALSE),
              1)
        << shell.diag;
    const std::string plain = home / "masked.unz";
    ASSERT_TRUE(DecompressFile(plain.c_str(), archive.c_str(), FALSE));
    EXPECT_EQ(ReadExportFile(archive).find("secret"), std::string::npos);
    EXPECT_EQ(ReadExportFile(plain).find("secret"), std::string::npos);
    EXPECT_NE(ReadExportFile(plain).find("PWD=****"), std::string::npos);
    EXPECT_FALSE(fs::exists(MakeTempFilePath("~qdb.qpr").GetString()));
    // The project itself keeps its password.
    EXPECT_EQ(ReadExportFile(project), withPassword);

    fs::remove_all(users);
    ASSERT_TRUE(RestoreBackupArchive(archive.c_str(), FALSE)) << shell.diag;
    const CString restored = ConnectOf(project);
    EXPECT_EQ(std::string(restored), "DSN=Lake;UID=ops;PWD=****;");
    EXPECT_EQ(ReadExportFile(users + "Lake.Data/2024/03/e.qdt"), "data of 2024/03/e.qdt");

    shell.boxes.clear();
    shell.diag.clear();
    CODBCDBase database;
    EXPECT_FALSE(database.OpenProject(project.c_str(), restored, TRUE));
    EXPECT_TRUE(shell.DiagHas("The project does not hold the database password; opening without it.")) << shell.diag;
    EXPECT_TRUE(shell.Showed("Fail to open database.")) << (shell.boxes.empty() ? "" : shell.boxes[0]);
}

// Without a password the project goes into the archive as it was saved.
TEST_F(QdbReportArchiveTest, AProjectWithoutPasswordIsPackedAsItIs)
{
    SaveProject(project, "DSN=Lake;UID=ops;");
    const std::string saved = ReadExportFile(project);
    const std::string archive = home / "plain.qdb";
    ASSERT_EQ(WriteQdbArchive(archive.c_str(), project.c_str(), kQdbPeriodMonth, LocalTime(2024, 1, 2),
                              LocalTime(2024, 1, 2), FALSE),
              1);
    fs::remove_all(users);
    ASSERT_TRUE(RestoreBackupArchive(archive.c_str(), FALSE)) << shell.diag;
    EXPECT_EQ(ReadExportFile(project), saved);
}

// A project file that does not read as a project cannot be checked for a
// password: no archive is written, and the failure is said.
TEST_F(QdbReportArchiveTest, AnUnreadableProjectIsNotPacked)
{
    Write(project, "not a project");
    const std::string archive = home / "refused.qdb";
    EXPECT_EQ(WriteQdbArchive(archive.c_str(), project.c_str(), kQdbPeriodMonth, LocalTime(2024, 1, 2),
                              LocalTime(2024, 1, 2), FALSE),
              0);
    EXPECT_FALSE(fs::exists(archive));
    EXPECT_TRUE(shell.DiagHas("Unable to read the project")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Unable to write the QDB archive")) << shell.diag;
}

} // namespace
