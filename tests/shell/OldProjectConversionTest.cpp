// A project of the older generation (no sites) opened in the running
// program: the user agrees to convert it, sees its sites, saves it with
// File > Save and opens it again as a project of the current format.

#include "QuorixAppFixture.h"

#include "datasrc/CGenImportDataSrc.h"
#include "datasrc/CPelkDataSrc.h"

#include "platform/win/WinUser.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

const char* const kConvertQuestion =
    "This project was created with an old version of Quorix.  Do you want to convert it to Quorix6 format.";
const char* const kNewFormatQuestion = "Saving to the new Quorix6 format.  You will not be able to open this project "
                                       "with previous versions of Quorix.  Do you want to continue to save? ";

std::vector<char> FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> SiteNames(const CQuorixDoc& doc)
{
    std::vector<std::string> names;
    for (int i = 0; i < doc.m_SiteArray.GetSize(); ++i)
        names.emplace_back(doc.m_SiteArray.GetSiteAt(i)->GetName().GetString());
    return names;
}

class OldProjectConversionTest : public QuorixAppTest {
protected:
    // A file import and a logger, in the one default group, without sites;
    // made by the running program, whose settings the data sources use.
    fs::path MakeOldProject()
    {
        const fs::path path = UsersFolder() / "River.qpr";
        CQuorixDoc project;
        auto* pImport = new CGenImportDataSrc;
        pImport->createParmSrc();
        pImport->SetName("Gauge file");
        pImport->SetDevType(0x1D0010);
        pImport->SetDeviceID(3);
        project.m_DataSrcArray.Add(pImport);
        auto* pLogger = new CPelkDataSrc;
        pLogger->createParmSrc();
        pLogger->SetName("Weir logger");
        pLogger->SetDevType(0x100001);
        pLogger->SetDeviceID(4);
        project.m_DataSrcArray.Add(pLogger);
        project.m_GroupArray.ResetToDefault(project.m_DataSrcArray);
        EXPECT_TRUE(project.OnSaveDocument(path.c_str()));
        return path;
    }

    CQuorixDoc* Open(const fs::path& path)
    {
        return dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(path.c_str()));
    }
};

TEST_F(OldProjectConversionTest, AnOldProjectIsConvertedSavedAndReopened)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    const fs::path river = MakeOldProject();
    const std::vector<char> original = FileBytes(river);
    CMainFrame* frame = app->GetMainFrame();
    frame->MoveWindow(CRect(0, 0, 1000, 640));

    responder.AnswerMessageBox(IDYES);
    CQuorixDoc* doc = Open(river);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{kConvertQuestion});
    EXPECT_EQ(SiteNames(*doc), (std::vector<std::string>{"Site 1", "Site 2"}));
    EXPECT_FALSE(doc->m_bReadOnly);
    EXPECT_EQ(FileBytes(fs::path(river.string() + ".Quorix5")), original);
    EXPECT_TRUE(Contains(DiagText(), "Converting Quorix 5 project to Quorix 6 project..."));
    EXPECT_TRUE(quorix_test::SaveScreenshot(frame->m_hWnd, "converted-old-project.png"));

    // File > Save asks once more, then writes the current format, and the
    // application's settings after it.
    EXPECT_FALSE(Contains(ReadText(SettingsPath()), "ReloadCustomView"));
    responder.ClearMessageBoxes();
    responder.AnswerMessageBox(IDYES);
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{kNewFormatQuestion});
    EXPECT_NE(FileBytes(river), original);
    EXPECT_TRUE(Contains(ReadText(SettingsPath()), "ReloadCustomView"));

    doc->OnCloseDocument();
    ASSERT_EQ(ProjectCount(), 0);
    responder.ClearMessageBoxes();
    CQuorixDoc* reopened = Open(river);
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    EXPECT_EQ(SiteNames(*reopened), (std::vector<std::string>{"Site 1", "Site 2"}));
    EXPECT_TRUE(reopened->m_bNewFormat);
    ASSERT_EQ(reopened->GetDataSrcCount(), 2);
    EXPECT_EQ(reopened->m_SiteArray.GetSiteAt(1)->GetDev(0)->GetDevNID(), 0x100001u);
}

// Declined: the project opens read-only and File > Save says why.
TEST_F(OldProjectConversionTest, ADeclinedConversionLeavesTheProjectReadOnly)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    const fs::path river = MakeOldProject();
    const std::vector<char> original = FileBytes(river);
    responder.AnswerMessageBox(IDNO);
    CQuorixDoc* doc = Open(river);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->m_bReadOnly);
    responder.ClearMessageBoxes();
    app->GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{
        "Project is opened in read-only mode.  It must be converted into Quorix6 format to save.  Please close and "
        "reopen the project to convert it to the new format."});
    EXPECT_EQ(FileBytes(river), original);
    EXPECT_FALSE(fs::exists(river.string() + ".Quorix5"));
}

} // namespace
