// The project's map view: placing, linking, moving, copying and deleting
// pictures with the mouse; the map written beside the project and read
// back; run-mode clicks and picture menus; the frame that hides instead of
// closing, its title and the device submenus; and screenshots.

#include "graphics/basemap/CQuorixMapFrame.h"
#include "graphics/basemap/CQuorixMapView.h"
#include "graphics/basemap/MapViewServices.h"

#include "graphics/basemap/CMapObjPropDlg.h"
#include "graphics/drawing/CCompObjProp.h"
#include "graphics/drawing/CDrawingObj.h"
#include "graphics/drawing/CMetaWnd.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/ScriptedResponder.h"
#include "platform/ui/ViewPrinting.h"
#include "project/CMapViewHooks.h"
#include "project/CProjectServices.h"
#include "tests/core/CoreTestShell.h"
#include "tests/support/Screenshot.h"
#include "tests/widgets/SiteTreeTestSupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class CMapViewTestServices : public CProjectServices {
public:
    BOOL HasReportTemplate() override { return TRUE; }
    BOOL OpenReportFile(LPCTSTR path) override
    {
        opened.emplace_back(path);
        return TRUE;
    }
    std::vector<std::string> opened;
};

class CMapTestApp : public CWinApp {
public:
    CMapTestApp() : CWinApp("Quorix") {}
};

// A project "Lake" in a folder of its own with three devices (ids 1, 2
// and 3) and a report file, in a main window with a menu holding the
// interrogate and import submenus.
class MapViewTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        SetProjectServices(&services);
        RegisterMapView();
        app = std::make_unique<CMapTestApp>();
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->LoadFrame(0));
        app->m_pMainWnd = main;
        main->m_hWnd->resize(640, 480);
        main->ShowWindow(SW_SHOW);
        doc = std::make_unique<CQuorixDoc>();
        doc->m_bAutoDelete = FALSE;
        doc->SetPathName(ProjectPath().c_str(), FALSE);
        doc->SetTitle("Lake");
        for (int i = 1; i <= 3; ++i)
            AddDevice(static_cast<WORD>(i), ("Logger " + std::to_string(i)).c_str());
        std::ofstream(Folder() / "levels.rpt") << "report";
    }

    void TearDown() override
    {
        if (CFrameWnd* pFrame = doc->GetMapFrame())
            pFrame->DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        doc.reset();
        main->DestroyWindow();
        app->m_pMainWnd = nullptr;
        app.reset();
        UnregisterMapView();
        SetProjectServices(nullptr);
        ShellTest::TearDown();
    }

    std::filesystem::path Folder() const { return folder.path().toStdString(); }
    std::filesystem::path ProjectPath() const { return Folder() / "Lake.qpr"; }

    void AddDevice(WORD id, const char* name)
    {
        auto* device = new CSiteTreeDataSrc(1, id, name);
        device->SetName(name);
        doc->m_DataSrcArray.Add(device);
        if (doc->m_SiteArray.GetSize() == 0) {
            auto* site = new CKiv2_SiteObj;
            site->SetName("Lake");
            doc->m_SiteArray.Add(site);
        }
        auto* node = new CKiv_DevNode;
        node->SetName(name);
        node->SetDataSrcIdx(doc->GetDataSrcCount() - 1);
        doc->m_SiteArray.GetSiteAt(0)->AddDevNode(node);
    }

    CQuorixMapView* OpenMap()
    {
        doc->OnCmdMsg(CQuorixDoc::kCmdActivateMapView, CN_COMMAND, nullptr, nullptr);
        CFrameWnd* pFrame = doc->GetMapFrame();
        return pFrame != nullptr ? dynamic_cast<CQuorixMapView*>(pFrame->GetActiveView()) : nullptr;
    }

    static void Send(CQuorixMapView& view, UINT message, int x, int y, UINT flags = 0)
    {
        view.SendMessage(message, flags, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    }

    // Places a picture from (x1, y1) to (x2, y2) with the data component
    // tool; the link dialog picks the entry at nEntry (-1: cancelled).
    static void Place(CQuorixMapView& view, int x1, int y1, int x2, int y2, int nEntry, const char* report = "")
    {
        view.SendMessage(WM_COMMAND, CQuorixMapView::ID_DATA_COMPONENT_TOOL);
        CScriptedResponder responder;
        responder.ExpectWindow([&](CWnd& window) {
            auto& dialog = static_cast<CMapObjPropDlg&>(window);
            if (nEntry < 0) {
                CUserInput::Press(window, CMapObjPropDlg::IDC_CANCEL_BUTTON);
                return;
            }
            dialog.GetDataSrcList().SetCurSel(nEntry);
            dialog.GetReportEdit().SetWindowText(report);
            CUserInput::Press(window, CMapObjPropDlg::IDC_OK_BUTTON);
        });
        Send(view, WM_LBUTTONDOWN, x1, y1, MK_LBUTTON);
        Send(view, WM_LBUTTONUP, x1, y1);
        Send(view, WM_MOUSEMOVE, x2, y2);
        Send(view, WM_LBUTTONDOWN, x2, y2, MK_LBUTTON);
        Send(view, WM_LBUTTONUP, x2, y2);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }

    static std::vector<long> LinkedDevices(CQuorixMapView& view)
    {
        std::vector<long> ids;
        CDrawingLayer& layer = view.GetMap().GetCompLayer();
        for (const auto& pObj : layer) {
            const CCompObjProp* pProp = pObj->GetCompObjProp();
            ids.push_back(pProp != nullptr ? pProp->m_lLinkedDevice : -1);
        }
        return ids;
    }

    QTemporaryDir folder;
    CMapViewTestServices services;
    std::unique_ptr<CMapTestApp> app;
    CMDIFrameWnd* main = nullptr;
    std::unique_ptr<CQuorixDoc> doc;
};

} // namespace

TEST_F(MapViewTest, PicturesArePlacedLinkedMovedCopiedAndDeletedInEditModeOnly)
{
    CQuorixMapView* view = OpenMap();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsEditMode());
    // Run mode: the tool places nothing.
    view->SendMessage(WM_COMMAND, CQuorixMapView::ID_DATA_COMPONENT_TOOL);
    Send(*view, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    EXPECT_EQ(static_cast<int>(view->GetMap().GetCompLayer().size()), 0);
    view->SendMessage(WM_COMMAND, CQuorixMapView::ID_SELECT_TOOL);

    view->SendMessage(WM_COMMAND, CQuorixMapView::ID_TOGGLE_EDIT_MODE);
    ASSERT_TRUE(view->IsEditMode());
    Place(*view, 10, 10, 40, 40, 1);
    // The tool returns to select, no drag remains and the capture is gone.
    EXPECT_EQ(view->GetTool(), CQuorixMapView::kToolSelect);
    EXPECT_EQ(view->GetDragMode(), CQuorixMapView::kDragNone);
    EXPECT_FALSE(view->IsCaptured());
    Place(*view, 100, 100, 70, 70, -1);
    EXPECT_EQ(view->GetTool(), CQuorixMapView::kToolSelect);
    EXPECT_EQ(LinkedDevices(*view), (std::vector<long>{2, 0}));

    // A press and release without moving selects; a drag moves.
    CDrawingObj* first = view->GetMap().GetCompLayer().front().get();
    Send(*view, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    Send(*view, WM_LBUTTONUP, 20, 20);
    EXPECT_EQ(view->GetMap().GetSelectedCount(), 1);
    const CRect before = first->GetRect();
    Send(*view, WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    Send(*view, WM_MOUSEMOVE, 20, 20, MK_LBUTTON);
    EXPECT_TRUE(view->IsCaptured());
    Send(*view, WM_MOUSEMOVE, 50, 30, MK_LBUTTON);
    Send(*view, WM_LBUTTONUP, 50, 30);
    EXPECT_FALSE(view->IsCaptured());
    // Positions are kept relative to the view: a pixel may be lost.
    EXPECT_NEAR(first->GetRect().left, before.left + 30, 1);
    EXPECT_NEAR(first->GetRect().top, before.top + 10, 1);
    EXPECT_EQ(static_cast<int>(view->GetMap().GetCompLayer().size()), 2);

    // Ctrl at the release copies, the copy keeping the link.
    Send(*view, WM_LBUTTONDOWN, 50, 30, MK_LBUTTON);
    Send(*view, WM_MOUSEMOVE, 50, 30, MK_LBUTTON);
    Send(*view, WM_MOUSEMOVE, 50, 200, MK_LBUTTON);
    Send(*view, WM_LBUTTONUP, 50, 200, MK_CONTROL);
    EXPECT_EQ(LinkedDevices(*view), (std::vector<long>{2, 0, 2}));

    // Delete removes the selection (the copy).
    view->OnDeleteKey();
    EXPECT_EQ(LinkedDevices(*view), (std::vector<long>{2, 0}));
    EXPECT_TRUE(view->GetMap().IsModified());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(MapViewTest, TheMapIsWrittenWithTheProjectAndReadWhenTheViewOpensAgain)
{
    CQuorixMapView* view = OpenMap();
    ASSERT_NE(view, nullptr);
    view->SendMessage(WM_COMMAND, CQuorixMapView::ID_TOGGLE_EDIT_MODE);
    const std::string report = (Folder() / "levels.rpt").string();
    Place(*view, 10, 10, 40, 40, 0, report.c_str());
    Place(*view, 60, 10, 90, 40, 1, report.c_str());
    Place(*view, 110, 10, 140, 40, 2, report.c_str());
    ASSERT_EQ(LinkedDevices(*view), (std::vector<long>{1, 2, 3}));

    // The project's save writes the map beside it, even when the project
    // itself is unchanged.
    {
        // The test's devices cannot be written, so the project's own file
        // fails; the map is written before it.
        CScriptedResponder failed;
        failed.AnswerMessageBox(IDOK);
        doc->OnSaveDocument(ProjectPath().c_str());
    }
    const std::filesystem::path mapFile = Folder() / "Lake.mvw";
    ASSERT_TRUE(std::filesystem::exists(mapFile));

    // A second project document opens the same files.
    doc->GetMapFrame()->DestroyWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto reopened = std::make_unique<CQuorixDoc>();
    std::swap(reopened, doc);
    reopened.reset();
    doc->m_bAutoDelete = FALSE;
    doc->SetPathName(ProjectPath().c_str(), FALSE);
    for (int i = 1; i <= 2; ++i)
        AddDevice(static_cast<WORD>(i), ("Logger " + std::to_string(i)).c_str());
    view = OpenMap();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsEditMode());
    ASSERT_EQ(LinkedDevices(*view), (std::vector<long>{1, 2, 3}));
    ASSERT_TRUE(quorix_test::SaveScreenshot(main->m_hWnd, "map_view_run_mode.png"));

    // Run mode: a click opens the report; device 3 is gone from this
    // project.
    CCoreTestShell shell;
    for (int i = 0; i < 3; ++i) {
        CMetaWnd window;
        window.m_prop.m_prop.m_lLinkedDevice = LinkedDevices(*view)[static_cast<std::size_t>(i)];
        window.m_prop.m_prop.m_strReportLink = (Folder() / "levels.rpt").string().c_str();
        view->SendMessage(WM_METAWND_CLICK, 0, reinterpret_cast<LPARAM>(&window));
    }
    ASSERT_EQ(services.opened.size(), 2u);
    EXPECT_EQ(services.opened[0], (Folder() / "levels.rpt").string());
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(std::string(shell.boxes[0]), "Unknown device ID.");
}

TEST_F(MapViewTest, TheFrameHidesOnCloseKeepsItsMapAndNamesTheProject)
{
    CQuorixMapView* view = OpenMap();
    ASSERT_NE(view, nullptr);
    CFrameWnd* frame = doc->GetMapFrame();
    frame->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(frame->m_hWnd->windowTitle().toStdString(), "Lake:Map View");
    view->SendMessage(WM_COMMAND, CQuorixMapView::ID_TOGGLE_EDIT_MODE);
    Place(*view, 10, 10, 40, 40, 0);
    ASSERT_TRUE(quorix_test::SaveScreenshot(main->m_hWnd, "map_view_edit_mode.png"));

    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_EQ(OpenMap(), view);
    EXPECT_EQ(doc->GetMapFrame(), frame);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(static_cast<int>(view->GetMap().GetCompLayer().size()), 1);
    // The command hides a shown frame.
    OpenMap();
    EXPECT_FALSE(frame->IsWindowVisible());
}

TEST_F(MapViewTest, DeviceSubmenusListTheProjectsDevices)
{
    struct Case {
        const char* label;
        bool withSubmenus;
        std::vector<UINT> interrogate;
        std::vector<UINT> import;
    };
    const Case cases[] = {
        {"both submenus", true, {32900, 32901, 32902, 32903}, {33200, 33201, 33202}},
        {"no submenus", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CMenu menu;
        ASSERT_TRUE(menu.CreateMenu());
        CMenu file;
        file.CreatePopupMenu();
        file.AppendMenu(MF_STRING, 35963, "Connect to OLMA Web");
        file.AppendMenu(MF_STRING, 57600, "New");
        CMenu interrogate;
        CMenu import;
        if (c.withSubmenus) {
            interrogate.CreatePopupMenu();
            interrogate.AppendMenu(MF_STRING, 32900, "Interrogate this device");
            import.CreatePopupMenu();
            import.AppendMenu(MF_STRING, 33200, "Import data from file to this device");
            file.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(interrogate.Detach()), "Interrogate");
            file.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(import.Detach()), "Import");
        }
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "File");

        EXPECT_EQ(CQuorixMapFrame::RebuildDeviceMenus(menu, *doc), c.withSubmenus ? TRUE : FALSE);
        CMenu* pFile = menu.GetSubMenu(0);
        ASSERT_NE(pFile, nullptr);
        std::vector<UINT> ids;
        for (UINT i = 0; i < pFile->GetMenuItemCount(); ++i)
            ids.push_back(pFile->GetMenuItemID(static_cast<int>(i)));
        EXPECT_EQ(ids.front(), 57600u) << "the web item is removed";
        auto items = [](CMenu* pSub) {
            std::vector<UINT> found;
            for (UINT i = 0; pSub != nullptr && i < pSub->GetMenuItemCount(); ++i)
                found.push_back(pSub->GetMenuItemID(static_cast<int>(i)));
            return found;
        };
        if (c.withSubmenus) {
            EXPECT_EQ(items(pFile->GetSubMenu(1)), c.interrogate);
            EXPECT_EQ(items(pFile->GetSubMenu(2)), c.import);
        }
    }
}

// Printed, the map's picture fills the view's client area while it is
// fitted to the window (the default) and the page's width at its own
// aspect otherwise.
TEST_F(MapViewTest, PrintedMapsFitTheirPictureToTheWindowOrThePageWidth)
{
    CQuorixMapView* view = OpenMap();
    ASSERT_NE(view, nullptr);
    QImage picture(80, 60, QImage::Format_RGB32);
    picture.fill(qRgb(0, 128, 255));
    const std::string bmp = (Folder() / "lake.bmp").string();
    ASSERT_TRUE(picture.save(QString::fromStdString(bmp), "BMP"));
    view->GetMap().SetImagePath(bmp.c_str());
    ASSERT_TRUE(view->GetMap().LoadBasemapImage());
    view->GetMap().SetShowImage(TRUE);
    CRect client;
    view->GetClientRect(&client);
    ASSERT_GT(client.Width(), 100);
    ASSERT_LT(client.Width(), 999);
    ASSERT_LT(client.Height(), 749);

    struct Case {
        const char* what = "";
        bool bFit = true;
        CPoint inside;
        CPoint outside;
    };
    const Case cases[] = {
        {"fitted", true, CPoint(client.right - 1, client.bottom - 1), CPoint(client.right + 1, client.bottom + 1)},
        {"page width", false, CPoint(999, 749), CPoint(999, 751)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if ((view->GetMap().IsFitToWindow() != FALSE) != c.bFit)
            view->GetMap().ToggleFitToWindow();
        QImage page(1000, 1200, QImage::Format_RGB32);
        page.setDotsPerMeterX(11811);
        page.setDotsPerMeterY(11811);
        page.fill(Qt::white);
        ASSERT_TRUE(PrintViewOnto(*view, page));
        EXPECT_EQ(page.pixel(c.inside.x, c.inside.y), qRgb(0, 128, 255));
        EXPECT_NE(page.pixel(c.outside.x, c.outside.y), qRgb(0, 128, 255));
    }
}
