// The project's custom views and web-service maps: new pages and their file
// names, finding a page's file again, editing, removing, and the links the
// pages' display components follow. The frames are the shell's; here a
// recording stand-in makes them.

#include "ProjectTestSupport.h"

#include "tests/model/ParmTestSupport.h"

#include "datasrc/CGenImportDataSrc.h"

#include "platform/ui/CCmdTarget.h"
#include "platform/win/WinUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The shell's side of the pages: a name typed into the prompt, frames that
// are only addresses, and a record of what the document asked of them.
class CCustViewShell : public projecttest::CTestProjectServices {
public:
    BOOL ConfirmSupervisor() override { return supervisor; }
    BOOL AskCustViewName(CString& name) override
    {
        offeredNames.emplace_back(static_cast<LPCTSTR>(name));
        if (typedName == nullptr)
            return FALSE;
        if (*typedName != '\0')
            name = typedName;
        return TRUE;
    }
    BOOL HasCustViewTemplate() override { return hasTemplate; }
    CFrameWnd* CreateCustViewFrame(CQuorixDoc&) override
    {
        if (nextFrame >= std::size(frames))
            return nullptr;
        return reinterpret_cast<CFrameWnd*>(&frames[nextFrame++]);
    }
    void ShowCustViewFrame(CFrameWnd& frame, UINT nMsg, CCustViewInfo& info) override
    {
        shown.push_back({&frame, nMsg, static_cast<LPCTSTR>(info.GetFilePath())});
    }
    void BringFrameToTop(CFrameWnd& frame) override { broughtToTop.push_back(&frame); }
    void DestroyFrame(CFrameWnd& frame) override { destroyed.push_back(&frame); }
    BOOL IsCustViewEditing(CFrameWnd&) override { return editing; }
    void SendCustViewCommand(CFrameWnd&, UINT nID) override { viewCommands.push_back(nID); }
    int RunCustViewManager(CQuorixDoc&, int& nSelected) override
    {
        nSelected = managerSelection;
        return managerButton;
    }
    BOOL HasReportTemplate() override { return hasReportTemplate; }
    BOOL OpenReportFile(LPCTSTR path) override
    {
        openedReports.emplace_back(path);
        return TRUE;
    }

    CFrameWnd* Frame(std::size_t i) { return reinterpret_cast<CFrameWnd*>(&frames[i]); }

    struct Shown {
        CFrameWnd* pFrame;
        UINT nMsg;
        std::string path;
        bool operator==(const Shown&) const = default;
    };

    BOOL supervisor = TRUE;
    const char* typedName = "";
    BOOL hasTemplate = TRUE;
    BOOL editing = FALSE;
    BOOL hasReportTemplate = TRUE;
    int managerButton = 1856;
    int managerSelection = -1;
    std::size_t nextFrame = 0;
    std::vector<std::string> offeredNames;
    std::vector<Shown> shown;
    std::vector<CFrameWnd*> broughtToTop;
    std::vector<CFrameWnd*> destroyed;
    std::vector<UINT> viewCommands;
    std::vector<std::string> openedReports;

private:
    int frames[8] = {};
};

// What an update handler made of a menu item.
class CRecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override { enabled = bOn; }
    void SetText(LPCTSTR text) override { this->text = text; }
    BOOL enabled = TRUE;
    std::string text;
};

void Touch(const std::string& path)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "page";
}

class CustViewDocTest : public ::testing::Test {
protected:
    CustViewDocTest()
    {
        doc.SetPathName(ProjectPath().c_str(), FALSE);
        SetModbusOutputMaker(&MakeModbusOutput);
    }
    ~CustViewDocTest() override { SetModbusOutputMaker(nullptr); }

    std::string ProjectPath() const { return home.Path() + "Users/Lake.qpr"; }
    std::string ViewFolder() const { return home.Path() + "Users/Lake.View"; }

    CCustViewInfo* AddPage(const std::string& path, const char* name = "Page")
    {
        auto* pInfo = new CCustViewInfo;
        pInfo->SetFilePath(path.c_str());
        pInfo->SetName(name);
        pInfo->SetProjectDoc(&doc);
        doc.m_CustViewArray.Add(pInfo);
        return pInfo;
    }

    CScopedTimeZone zone{"UTC"};
    CParmTempHome home;
    CCoreTestShell shell;
    datasrctest::CTestAppSettings settings;
    CCustViewShell services;
    projecttest::CRecordingResponder responder;
    CQuorixDoc doc;
};

// Page files are numbered from the next custom-view number, which every
// new page advances; the two maps always carry 0 in their names.
TEST_F(CustViewDocTest, NewPagesAreNumberedAndNamedByKind)
{
    const std::string title = ViewFolder() + "/Lake";
    const struct {
        int nKind;
        const char* offered;
        const char* file;
    } steps[] = {
        {CCustViewInfo::kBasemap, "Basemap 0", "_0.cvw"},
        {CCustViewInfo::kFloxwebAreaMap, "Floxweb area map", "_floxwebarea_0.cvw"},
        {CCustViewInfo::kBasemap, "Basemap 1", "_2.cvw"},
        {CCustViewInfo::kFloxwebSiteMap, "Floxweb site map", "_floxwebsite_0.cvw"},
    };
    EXPECT_EQ(doc.m_nNextCustViewNo, -1);
    std::vector<std::unique_ptr<CCustViewInfo>> maps;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].file);
        std::unique_ptr<CCustViewInfo> pInfo = doc.CreateCustView(steps[i].nKind);
        ASSERT_TRUE(pInfo);
        EXPECT_EQ(services.offeredNames.back(), steps[i].offered);
        EXPECT_EQ(pInfo->GetFilePath(), (title + steps[i].file).c_str());
        EXPECT_EQ(pInfo->GetKind(), steps[i].nKind);
        EXPECT_EQ(pInfo->GetFrame(), services.Frame(i));
        EXPECT_EQ(services.shown.back(), (CCustViewShell::Shown{services.Frame(i), 1167, title + steps[i].file}));
        EXPECT_EQ(services.broughtToTop.back(), services.Frame(i));
        EXPECT_EQ(doc.m_nNextCustViewNo, static_cast<int>(i) + 1);
        if (steps[i].nKind == CCustViewInfo::kBasemap)
            doc.m_CustViewArray.Add(pInfo.release());
        else
            maps.push_back(std::move(pInfo));
    }
    EXPECT_TRUE(fs::is_directory(ViewFolder()));
    services.typedName = "Shore";
    std::unique_ptr<CCustViewInfo> pNamed = doc.CreateCustView(CCustViewInfo::kBasemap);
    ASSERT_TRUE(pNamed);
    EXPECT_EQ(pNamed->GetName(), "Shore");
}

// A refused supervisor check, a cancelled name, a view folder that cannot
// be made, a missing template or a frame that fails: no page, and the next
// number stays.
TEST_F(CustViewDocTest, AFailedNewPageLeavesNothingBehind)
{
    const struct {
        const char* name;
        BOOL supervisor;
        const char* typed;
        BOOL hasTemplate;
        bool blockFolder;
        std::size_t firstFrame;
        const char* box;
    } cases[] = {
        {"supervisor refused", FALSE, "", TRUE, false, 0, nullptr},
        {"name cancelled", TRUE, nullptr, TRUE, false, 0, nullptr},
        {"no template", TRUE, "", FALSE, false, 0, "The custom view window is not available yet in this version."},
        {"frame failed", TRUE, "", TRUE, false, 8, "Fail creating custom view frame."},
        {"folder blocked", TRUE, "", TRUE, true, 0, "Fail creating folder '%s'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services.supervisor = c.supervisor;
        services.typedName = c.typed;
        services.hasTemplate = c.hasTemplate;
        services.nextFrame = c.firstFrame;
        fs::remove_all(ViewFolder());
        if (c.blockFolder)
            Touch(ViewFolder());
        shell.boxes.clear();
        doc.m_nNextCustViewNo = 4;
        EXPECT_FALSE(doc.CreateCustView(CCustViewInfo::kBasemap));
        EXPECT_EQ(doc.m_nNextCustViewNo, 4);
        EXPECT_TRUE(services.shown.empty());
        if (c.box != nullptr) {
            std::string text = c.box;
            if (c.blockFolder)
                text = "Fail creating folder '" + ViewFolder() + "'.";
            EXPECT_EQ(shell.boxes, std::vector<std::string>{text});
        }
        fs::remove_all(ViewFolder());
    }
}

// A page whose file is gone is looked for in the view folder, then below
// the program's Users folder where it was below a Users folder before. The
// record keeps what was found; a path that would climb out of the Users
// folder is refused.
TEST_F(CustViewDocTest, MissingPageFilesAreFoundAgainOrTheirPageStaysClosed)
{
    const std::string inViewFolder = ViewFolder() + "/Shore_3.cvw";
    const std::string underUsers = home.Path() + "Users/Field/Old.View/Dam_1.cvw";
    const struct {
        const char* name;
        std::string stored;
        std::string existing;
        BOOL hasTemplate;
        std::string openedAs;
        std::string diag;
    } cases[] = {
        {"where it was", inViewFolder, inViewFolder, TRUE, inViewFolder, ""},
        {"in the view folder, no Users folder", "/media/old/Shore_3.cvw", inViewFolder, TRUE, inViewFolder,
            "found in View Directory."},
        {"below another Users folder", "/mnt/pc/quorix/USERS/Field/Old.View/Dam_1.cvw", underUsers, TRUE, underUsers,
            "Sucessfully relocated custom view file from '/mnt/pc/quorix/USERS/Field/Old.View/Dam_1.cvw' to '" +
                underUsers + "'."},
        {"below a Users folder of the older program", "C:\\Quorix\\Users\\Field\\Old.View\\Dam_1.cvw",
            underUsers, TRUE, underUsers, "Sucessfully relocated custom view file"},
        {"nowhere, no Users folder", "/media/old/Gone.cvw", "", TRUE, "", "Fail relocating."},
        {"nowhere below Users", "/mnt/pc/users/Field/Gone.cvw", "", TRUE, "",
            "Fail relocating custom view file '/mnt/pc/users/Field/Gone.cvw' for 'Page'."},
        {"climbing out of Users", "/mnt/pc/Users/../Lake.View/Shore_3.cvw", home.Path() + "Lake.View/Shore_3.cvw",
            TRUE, "", "Fail relocating custom view file '/mnt/pc/Users/../Lake.View/Shore_3.cvw' for 'Page'."},
        {"a name that is no file", "/mnt/pc/Users/..", ViewFolder() + "/x.cvw", TRUE, "",
            "Fail relocating custom view file '/mnt/pc/Users/..' for 'Page'."},
        {"no window yet", inViewFolder, inViewFolder, FALSE, "",
            "The custom view window is not available yet in this version."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(home.Path() + "Users");
        fs::remove_all(home.Path() + "Lake.View");
        if (!c.existing.empty())
            Touch(c.existing);
        services.hasTemplate = c.hasTemplate;
        services.shown.clear();
        shell.diag.clear();
        doc.m_CustViewArray.DeleteAll();
        CCustViewInfo* pInfo = AddPage(c.stored);
        const BOOL bOpened = doc.OpenCustView(0);
        EXPECT_EQ(bOpened != FALSE, !c.openedAs.empty()) << shell.diag;
        EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
        if (c.openedAs.empty()) {
            EXPECT_FALSE(pInfo->IsOpen());
            EXPECT_TRUE(services.shown.empty());
            continue;
        }
        EXPECT_EQ(pInfo->GetFilePath(), c.openedAs.c_str());
        ASSERT_EQ(services.shown.size(), 1u);
        EXPECT_EQ(services.shown[0].nMsg, 1168u);
        EXPECT_EQ(services.shown[0].path, c.openedAs);
        EXPECT_EQ(pInfo->GetFrame(), services.shown[0].pFrame);
    }
}

// An open page is only brought to the top; the pages marked to open with
// the project open, the others stay closed.
TEST_F(CustViewDocTest, OpenPagesComeToTheTopAndStartPagesOpen)
{
    const std::string path = ViewFolder() + "/Lake_0.cvw";
    Touch(path);
    CCustViewInfo* pStart = AddPage(path);
    pStart->SetAutoOpen(1);
    CCustViewInfo* pOther = AddPage(path);
    doc.OpenStartCustViews();
    EXPECT_TRUE(pStart->IsOpen());
    EXPECT_FALSE(pOther->IsOpen());
    EXPECT_TRUE(doc.OpenCustView(0));
    EXPECT_EQ(services.shown.size(), 1u);
    EXPECT_EQ(services.broughtToTop.back(), pStart->GetFrame());
    EXPECT_FALSE(doc.OpenCustView(2));
}

// Edit opens the page first and switches it into edit mode once; with the
// only-if-open flag a closed page is left alone and an editing page is
// asked for its properties.
TEST_F(CustViewDocTest, EditSwitchesAPageIntoEditMode)
{
    const std::string path = ViewFolder() + "/Lake_0.cvw";
    Touch(path);
    CCustViewInfo* pInfo = AddPage(path);
    EXPECT_FALSE(doc.EditCustView(pInfo, TRUE));
    EXPECT_TRUE(doc.EditCustView(pInfo, FALSE));
    EXPECT_TRUE(pInfo->IsOpen());
    services.editing = TRUE;
    EXPECT_TRUE(doc.EditCustView(pInfo, FALSE));
    EXPECT_TRUE(doc.EditCustView(pInfo, TRUE));
    EXPECT_EQ(services.viewCommands, (std::vector<UINT>{36250, 36055}));
    services.supervisor = FALSE;
    EXPECT_FALSE(doc.EditCustView(pInfo, TRUE));
}

// The manager's buttons act on the selected page; removing a page closes
// its frame, drops its record and tells the navigation panel.
TEST_F(CustViewDocTest, TheManagerOpensEditsRemovesAndAddsPages)
{
    const std::string path = ViewFolder() + "/Lake_0.cvw";
    Touch(path);
    AddPage(path, "First");
    AddPage(path, "Second");
    services.managerSelection = 1;
    services.managerButton = 1256;
    doc.OnCmdMsg(CQuorixDoc::kCmdManageBasemap, CN_COMMAND, nullptr, nullptr);
    CFrameWnd* pSecondFrame = doc.m_CustViewArray.GetAt(1)->GetFrame();
    ASSERT_NE(pSecondFrame, nullptr);
    EXPECT_EQ(doc.m_CustViewArray.GetAt(0)->GetFrame(), nullptr);

    services.managerButton = 1258;
    doc.OnCmdMsg(CQuorixDoc::kCmdManageBasemap, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(services.viewCommands, std::vector<UINT>{36250});

    services.managerButton = 1048;
    doc.OnCmdMsg(CQuorixDoc::kCmdManageBasemap, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(doc.m_CustViewArray.GetSize(), 1);
    EXPECT_EQ(doc.m_CustViewArray.GetAt(0)->GetName(), "First");
    EXPECT_EQ(services.destroyed, std::vector<CFrameWnd*>{pSecondFrame});
    EXPECT_TRUE(fs::exists(path));

    services.managerButton = 1855;
    doc.OnCmdMsg(CQuorixDoc::kCmdManageBasemap, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(doc.m_CustViewArray.GetSize(), 2);
    EXPECT_EQ(services.offeredNames.back(), "Basemap 1");
}

// Removing a web-service map asks first; on Yes its record goes, its frame
// closes and its file stays. The remove commands are offered only while
// the map exists, and the edit commands say whether they create or edit.
TEST_F(CustViewDocTest, RemovingAMapDropsItsRecordAndKeepsItsFile)
{
    const struct {
        UINT nEdit;
        UINT nRemove;
        std::unique_ptr<CCustViewInfo> CQuorixDoc::*pMap;
        const char* question;
        const char* createText;
        const char* editText;
    } maps[] = {
        {36318, 36321, &CQuorixDoc::m_pAreaMapView, "Are you sure you want to remove the Floxweb area map?",
            "Create area map", "Edit area map"},
        {36319, 36322, &CQuorixDoc::m_pSiteMapView, "Are you sure you want to remove the Floxweb site map?",
            "Create site map", "Edit site map"},
    };
    for (const auto& m : maps) {
        SCOPED_TRACE(m.question);
        std::unique_ptr<CCustViewInfo>& pMap = doc.*m.pMap;
        CRecordingCmdUI removeState;
        removeState.m_nID = m.nRemove;
        doc.OnCmdMsg(m.nRemove, CN_UPDATE_COMMAND_UI, &removeState, nullptr);
        EXPECT_FALSE(removeState.enabled);
        CRecordingCmdUI editState;
        editState.m_nID = m.nEdit;
        doc.OnCmdMsg(m.nEdit, CN_UPDATE_COMMAND_UI, &editState, nullptr);
        EXPECT_EQ(editState.text, m.createText);

        doc.OnCmdMsg(m.nEdit, CN_COMMAND, nullptr, nullptr);
        ASSERT_TRUE(pMap);
        Touch(static_cast<LPCTSTR>(pMap->GetFilePath()));
        const std::string file = static_cast<LPCTSTR>(pMap->GetFilePath());
        CFrameWnd* pFrame = pMap->GetFrame();
        doc.OnCmdMsg(m.nEdit, CN_UPDATE_COMMAND_UI, &editState, nullptr);
        EXPECT_EQ(editState.text, m.editText);
        doc.OnCmdMsg(m.nRemove, CN_UPDATE_COMMAND_UI, &removeState, nullptr);
        EXPECT_TRUE(removeState.enabled);

        shell.answers = {IDNO};
        doc.OnCmdMsg(m.nRemove, CN_COMMAND, nullptr, nullptr);
        EXPECT_TRUE(shell.Showed(m.question));
        EXPECT_TRUE(pMap);

        shell.answers = {IDYES};
        doc.OnCmdMsg(m.nRemove, CN_COMMAND, nullptr, nullptr);
        EXPECT_FALSE(pMap);
        EXPECT_EQ(services.destroyed.back(), pFrame);
        EXPECT_TRUE(fs::exists(file));
    }
}

// The links of display components: a page by its index, a device's report
// by its file, looked for in the project's report folder when it moved.
TEST_F(CustViewDocTest, LinksOpenPagesAndReportsOrSayWhyNot)
{
    auto* pDataSrc = new CGenImportDataSrc;
    pDataSrc->createParmSrc();
    doc.m_DataSrcArray.Add(pDataSrc);
    const std::string report = home.Path() + "Users/Lake.Report/Daily.qrp";
    Touch(report);
    const struct {
        const char* name;
        BOOL hasTemplate;
        int nDeviceID;
        std::string file;
        int nResult;
        const char* box;
        std::string opened;
    } cases[] = {
        {"where it is", TRUE, 1, report, 1, nullptr, report},
        {"moved", TRUE, 1, "/elsewhere/Daily.qrp", 1, nullptr, report},
        {"gone", TRUE, 1, "/elsewhere/Weekly.qrp", 0, "Report '/elsewhere/Weekly.qrp' does not exist.", ""},
        {"unknown device", TRUE, 5, report, 0, "Unknown device ID.", ""},
        {"no report template", FALSE, 1, report, 0, "Uninitialized report template.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pDataSrc->SetDeviceID(1);
        services.hasReportTemplate = c.hasTemplate;
        services.openedReports.clear();
        shell.boxes.clear();
        EXPECT_EQ(doc.OpenReportLink(c.nDeviceID, c.file.c_str()), c.nResult);
        EXPECT_EQ(shell.boxes, c.box != nullptr ? std::vector<std::string>{c.box} : std::vector<std::string>{});
        EXPECT_EQ(services.openedReports,
            c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened});
    }
    shell.boxes.clear();
    EXPECT_EQ(doc.OpenCustViewLink(0), 0);
    EXPECT_EQ(shell.boxes, std::vector<std::string>{"Broken custom view link."});
}

// The devices a map object can link to: a primary device with a data
// source of its own, else each child with one, under the primary device's
// name.
TEST_F(CustViewDocTest, LinkDevicesFollowTheSiteTree)
{
    for (WORD wID : {11, 12, 13}) {
        auto* pDataSrc = new CGenImportDataSrc;
        pDataSrc->createParmSrc();
        pDataSrc->SetDeviceID(wID);
        doc.m_DataSrcArray.Add(pDataSrc);
    }
    CKiv2_SiteObj* pLake = projecttest::AddSite(doc, "Lake");
    auto* pLogger = new CKiv_DevNode(0x100001, 1);
    pLogger->SetName("Logger");
    pLogger->SetDataSrcIdx(2);
    pLake->AddDevNode(pLogger);
    CKiv2_SiteObj* pDam = projecttest::AddSite(doc, "Dam");
    auto* pComputer = new CKiv_DevNode(0x2D0000, 1);
    pComputer->SetName("PC");
    for (int i : {0, -1, 1}) {
        auto* pChild = new CKiv_DevNode(0x140000, 2);
        pChild->SetDataSrcIdx(i);
        pComputer->AddChild(pChild);
    }
    pDam->AddDevNode(pComputer);
    const std::vector<CQuorixDoc::CLinkDevice> devices = doc.GetLinkDevices();
    ASSERT_EQ(devices.size(), 3u);
    const std::pair<const char*, int> expected[] = {{"Lake.Logger [13]", 2}, {"Dam.PC [11]", 0}, {"Dam.PC [12]", 1}};
    for (std::size_t i = 0; i < devices.size(); ++i) {
        EXPECT_EQ(devices[i].text, expected[i].first);
        EXPECT_EQ(devices[i].nDataSrc, expected[i].second);
    }
}

} // namespace

// Pages and the area map are read back with the project that holds them.
TEST_F(CustViewDocTest, PagesAndMapsAreReadBackWithTheProject)
{
    projecttest::AddSite(doc, "North shore");
    AddPage(ViewFolder() + "/north.cvw", "North");
    doc.m_pAreaMapView = std::make_unique<CCustViewInfo>();
    doc.m_pAreaMapView->SetName("Area");
    doc.m_pAreaMapView->SetKind(1);
    fs::create_directories(fs::path(ProjectPath()).parent_path());
    ASSERT_TRUE(doc.OnSaveDocument(ProjectPath().c_str()))
        << (shell.boxes.empty() ? std::string() : shell.boxes.back());

    CQuorixDoc reopened;
    reopened.m_bAutoDelete = FALSE;
    ASSERT_TRUE(reopened.OnOpenDocument(ProjectPath().c_str()))
        << (shell.boxes.empty() ? std::string() : shell.boxes.back());
    ASSERT_EQ(reopened.m_CustViewArray.GetSize(), 1);
    EXPECT_EQ(std::string(reopened.m_CustViewArray.GetAt(0)->GetName().GetString()), "North");
    ASSERT_TRUE(reopened.m_pAreaMapView);
    EXPECT_EQ(std::string(reopened.m_pAreaMapView->GetName().GetString()), "Area");
}
