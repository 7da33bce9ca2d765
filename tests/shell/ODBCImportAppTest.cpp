// An import source that reads another program's SQLite table through ODBC,
// in a project file made and saved by the program, read in the running
// program: File > Open opens the project, Project > Interrogate All stores
// the table's rows, and a second Interrogate All after the other program
// added a row stores only that row.

#include "MenuBarClicks.h"
#include "QuorixAppFixture.h"

#include "core/CTimeStampData.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CGenImportDataSrc.h"
#include "drivers/instruments/import/CGenImportParmSrc.h"
#include "model/CCreateDevContext.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "model/CParmNID.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SharedTestDatabases.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The generic file import of the device library.
constexpr DWORD kOdbcAppTypeImport = 0x001d0010;
constexpr DWORD kOdbcAppDateTimeRole = 0x00010000;

// The whole local hour nHoursAgo hours before now: the storage looks for
// the newest sample in this year and the last.
CTime OdbcAppHoursAgo(int nHoursAgo)
{
    const CTime now = CTime::GetCurrentTime() - CTimeSpan(0, nHoursAgo, 0, 0);
    return CTime(now.GetYear(), now.GetMonth(), now.GetDay(), now.GetHour(), 0, 0);
}

std::string OdbcAppSqlTime(const CTime& time)
{
    return "'" + std::string(time.Format("%Y-%m-%d %H:%M:%S").GetString()) + "'";
}

class ODBCImportAppTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        database = NewTestDatabase(TestDatabaseKind::Sqlite);
        ASSERT_TRUE(database->Start()) << database->Failure();
        RunSql("CREATE TABLE \"Lake Readings\"(\"Sample Time\" TIMESTAMP, level DOUBLE, temp INTEGER);"
               "INSERT INTO \"Lake Readings\" VALUES (" + OdbcAppSqlTime(newer) + ", 1.25, 11);"
               "INSERT INTO \"Lake Readings\" VALUES (" + OdbcAppSqlTime(older) + ", 0.75, 9);");
        projectPath = MakeProject("Lake.qpr");
    }
    void TearDown() override
    {
        QuorixAppTest::TearDown();
        if (database != nullptr)
            database->Stop();
    }

    void RunSql(const std::string& sql)
    {
        const CommandResult result = database->Query(sql);
        ASSERT_TRUE(result.Succeeded()) << sql << "\n" << result.Describe();
    }

    static void AddColumn(CGenImportConfig& config, const char* name, int nSQLType, DWORD dwNID)
    {
        auto pColumn = std::make_unique<CImportParm>();
        pColumn->m_strTable = "Lake Readings";
        pColumn->m_strColumn = name;
        pColumn->m_nSQLType = nSQLType;
        pColumn->m_dwNID = dwNID;
        config.m_Columns.Add(pColumn.release());
    }

    // The fixture: the project with one import source over the table (its
    // time column a timestamp as an ODBC 3 driver reports it), made and
    // saved by the program.
    void MakeImportProject()
    {
        ASSERT_TRUE(Start({projectPath.string()}));
        CQuorixDoc* doc = OpenDoc();
        ASSERT_NE(doc, nullptr);
        auto dataSrc = std::make_unique<CGenImportDataSrc>();
        dataSrc->SetDevType(kOdbcAppTypeImport);
        dataSrc->createParmSrc();
        auto* pSource = dynamic_cast<CGenImportParmSrc*>(dataSrc->GetParmSrc());
        ASSERT_NE(pSource, nullptr);

        CGenImportConfig config;
        config.m_bODBCImport = 1;
        config.m_strODBCConnection = database->ConnectString().c_str();
        AddColumn(config, "Sample Time", 93, kOdbcAppDateTimeRole);
        AddColumn(config, "level", 8, MakeParmNID(3, 0));
        AddColumn(config, "temp", 4, MakeParmNID(18, 0));
        CCreateDevContext context;
        context.m_pDevConfig = &config;
        context.m_dwDevNID = kOdbcAppTypeImport;
        context.m_strName = "Lake table";
        context.m_nIntervalSec = 600;
        CDWordArray nids;
        ASSERT_TRUE(pSource->detectDeviceParmList(nids, &context));
        ASSERT_TRUE(doc->AddNewDataSrc(dataSrc.get(), &context)) << ::testing::PrintToString(Messages());
        CBaseDataSrc* pAdded = dataSrc.release();
        pAdded->GetInterrogateSch()->SetEnabled(FALSE);
        auto* pNode = new CKiv_DevNode;
        pNode->SetDataSrcIdx(0);
        doc->m_SiteArray.GetSiteAt(0)->AddDevNode(pNode);
        ASSERT_TRUE(doc->OnSaveDocument(projectPath.c_str()));
        EndApp();
    }

    CTimeStampData LastStored(CQuorixDoc& doc, int i) const
    {
        return doc.GetStorage(0)->FindParmLastLogData(projectPath.c_str(), *doc.GetDataSrc(0), i);
    }

    std::unique_ptr<CTestDatabase> database;
    fs::path projectPath;
    // The rows' times, taken once so that no hour turns between them.
    const CTime older = OdbcAppHoursAgo(5);
    const CTime newer = OdbcAppHoursAgo(3);
    const CTime added = OdbcAppHoursAgo(1);
};

TEST_F(ODBCImportAppTest, OpenedProjectReadsItsTableOnInterrogation)
{
    ASSERT_NO_FATAL_FAILURE(MakeImportProject());

    ASSERT_TRUE(Start({"/nodoc"}));
    app->m_pMainWnd->m_hWnd->resize(1000, 700);
    ASSERT_EQ(OpenFromFileMenu(projectPath), "");
    CQuorixDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    ASSERT_EQ(doc->GetDataSrc(0)->GetParmObjCount(), 2);
    responder.ClearMessageBoxes();

    ASSERT_NO_FATAL_FAILURE(InterrogateAllFromMenu(*doc));
    EXPECT_EQ(LastStored(*doc, 0).GetTime(), newer) << DiagText();
    EXPECT_DOUBLE_EQ(LastStored(*doc, 0).GetValue(), 1.25);
    EXPECT_EQ(LastStored(*doc, 1).GetTime(), newer);
    EXPECT_DOUBLE_EQ(LastStored(*doc, 1).GetValue(), 11.0);
    EXPECT_TRUE(Contains(DiagText(), "Num data parsed=4; num rec successfully read=2; num duplicated data=0."))
        << DiagText();
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "odbc-import-interrogated.png");

    RunSql("INSERT INTO \"Lake Readings\" VALUES (" + OdbcAppSqlTime(added) + ", 2.5, 12);");
    ASSERT_NO_FATAL_FAILURE(InterrogateAllFromMenu(*doc));
    EXPECT_EQ(LastStored(*doc, 0).GetTime(), added) << DiagText();
    EXPECT_DOUBLE_EQ(LastStored(*doc, 0).GetValue(), 2.5);
    EXPECT_DOUBLE_EQ(LastStored(*doc, 1).GetValue(), 12.0);
    EXPECT_TRUE(Contains(DiagText(), "Num data parsed=2; num rec successfully read=3; num duplicated data=4."))
        << DiagText();
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
}

} // namespace
