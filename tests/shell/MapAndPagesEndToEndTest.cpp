// The project's map view and a custom display page in the running program
// on the sample project, its simulated logger pair answering on COM1: the
// map with three linked pictures is saved with the project and read again
// when the project is reopened, where its pictures open a report, read a
// logger, open the logger's setup sheet and name a removed logger; a page
// with read-outs bound to the inlet logger's parameters is saved with the
// project, reopened in run mode and shows the logger's newest values and
// the device colours on the project's update hints.

#include "MenuBarClicks.h"
#include "SampleProjectFixture.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "graphics/basemap/CMapObjPropDlg.h"
#include "graphics/basemap/CQuorixMapView.h"
#include "graphics/basemap/MapViewServices.h"
#include "graphics/customview/CBasemapDispCompSht.h"
#include "graphics/customview/CQuorixCustomView.h"
#include "graphics/customview/CustViewDialogs.h"
#include "graphics/drawing/CComponentObj.h"
#include "graphics/drawing/CCompObjProp.h"
#include "graphics/drawing/CDrawingObj.h"
#include "graphics/drawing/CMetaWnd.h"
#include "graphics/drawing/CReadoutComp.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CPropertySheet.h"
#include "platform/ui/CView.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/document/ReportTemplateClasses.h"
#include "widgets/CParmTreeCtrl.h"
#include "shell/CPromptBasemapNameDlg.h"
#include "widgets/CustViewHooks.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TreeMouse.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kMapFileSaveCmd = 57603;
constexpr UINT kPageEditModeCmd = 36250;
constexpr UINT kDigitalReadoutCmd = 36312;
constexpr COLORREF kEnabledReadoutColor = RGB(0, 255, 128);
constexpr COLORREF kDisabledReadoutColor = RGB(205, 205, 205);

// The report windows' view, which here only has to exist.
class CReportViewStandIn : public CView {
    DECLARE_DYNCREATE(CReportViewStandIn)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CReportViewStandIn, CView)

class MapAndPagesEndToEnd : public SampleProjectTest {
protected:
    void SetUp() override
    {
        // As the program registers them at start-up.
        RegisterMapView();
        RegisterCustViewDialogs();
        SetReportViewClass(RUNTIME_CLASS(CReportViewStandIn));
        SampleProjectTest::SetUp();
    }
    void TearDown() override
    {
        SampleProjectTest::TearDown();
        SetReportViewClass(nullptr);
        SetCustViewHooks(CCustViewHooks{});
        UnregisterMapView();
    }

    // A report of the sample project written to the project's report
    // folder.
    fs::path MakeReport()
    {
        const fs::path path = UsersFolder() / "Sample1.Report" / "levels.qrp";
        CMirelReportDoc report;
        report.m_bAutoDelete = FALSE;
        report.SetPresetProjectPath(ProjectPath().c_str());
        EXPECT_TRUE(report.OnNewDocument()) << DiagText();
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(report.OnSaveDocument(path.c_str())) << DiagText();
        // Closed as the program closes a report, so that the navigation
        // panel forgets it.
        report.OnCloseDocument();
        return path;
    }

    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Closes the project and opens it again in the program.
    CQuorixDoc* Reopen()
    {
        responder.ClearMessageBoxes();
        app->CloseAllDocuments(FALSE);
        Settle();
        EXPECT_EQ(ProjectCount(), 0) << ::testing::PrintToString(Messages());
        auto* doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
        EXPECT_NE(doc, nullptr) << ::testing::PrintToString(Messages());
        return doc;
    }

    // ---- The map view.
    static CQuorixMapView* OpenMap(CQuorixDoc& doc)
    {
        doc.OnCmdMsg(CQuorixDoc::kCmdActivateMapView, CN_COMMAND, nullptr, nullptr);
        CFrameWnd* pFrame = doc.GetMapFrame();
        return pFrame != nullptr ? dynamic_cast<CQuorixMapView*>(pFrame->GetActiveView()) : nullptr;
    }
    static void Mouse(CQuorixMapView& view, UINT message, int x, int y, UINT flags = 0)
    {
        view.SendMessage(message, flags, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    }
    // A picture from (x, y) to (x + 40, y + 40), linked in the dialog to
    // its entry nEntry with the report.
    void Place(CQuorixMapView& view, int x, int y, int nEntry, const std::string& report)
    {
        view.SendMessage(WM_COMMAND, CQuorixMapView::ID_DATA_COMPONENT_TOOL);
        responder.ExpectWindow([nEntry, report](CWnd& window) {
            auto& dialog = static_cast<CMapObjPropDlg&>(window);
            dialog.GetDataSrcList().SetCurSel(nEntry);
            dialog.GetReportEdit().SetWindowText(report.c_str());
            CUserInput::Press(window, CMapObjPropDlg::IDC_OK_BUTTON);
        });
        Mouse(view, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        Mouse(view, WM_LBUTTONUP, x, y);
        Mouse(view, WM_MOUSEMOVE, x + 40, y + 40);
        Mouse(view, WM_LBUTTONDOWN, x + 40, y + 40, MK_LBUTTON);
        Mouse(view, WM_LBUTTONUP, x + 40, y + 40);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }
    static std::vector<long> LinkedDevices(CQuorixMapView& view)
    {
        std::vector<long> ids;
        for (const auto& pObj : view.GetMap().GetCompLayer()) {
            const CCompObjProp* pProp = pObj->GetCompObjProp();
            ids.push_back(pProp != nullptr ? pProp->m_lLinkedDevice : -1);
        }
        return ids;
    }
    static CMetaWnd* PictureOf(CQuorixMapView& view, std::size_t nObj)
    {
        auto* pComp = dynamic_cast<CComponentObj*>(view.GetMap().GetCompLayer().at(nObj)->GetComp(0));
        return pComp != nullptr ? pComp->GetPictureWnd() : nullptr;
    }
    // A command of a picture's menu, as the picture sends it to the view.
    static void MenuCommand(CQuorixMapView& view, CMetaWnd& picture, int nItem)
    {
        view.SendMessage(WM_METAWND_COMMAND, MAKEWPARAM(0, static_cast<WORD>(nItem)),
                         reinterpret_cast<LPARAM>(&picture));
    }

    // ---- Custom display pages.
    static CQuorixCustomView* PageViewOf(CQuorixDoc& doc)
    {
        POSITION pos = doc.GetFirstViewPosition();
        while (pos != nullptr) {
            if (auto* pView = dynamic_cast<CQuorixCustomView*>(doc.GetNextView(pos)))
                return pView;
        }
        return nullptr;
    }
    // The parameter items the display-component sheet offers, in order.
    static std::vector<HTREEITEM> OfferedParms(CParmTreeCtrl& tree)
    {
        std::vector<HTREEITEM> items;
        std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
            for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
                const auto data = static_cast<DWORD>(tree.GetItemData(item));
                if (data != CParmTreeCtrl::kNoData && (data & 0xFFFF) != 0xFFFF)
                    items.push_back(item);
                walk(tree.GetChildItem(item));
            }
        };
        walk(tree.GetRootItem());
        return items;
    }
    // A digital read-out of the first parameter the sheet still offers.
    void AddReadout(CQuorixCustomView& view)
    {
        responder.ExpectWindow([](CWnd& window) {
            auto& sheet = static_cast<CBasemapDispCompSht&>(window);
            CParmTreeCtrl& tree = sheet.m_Page1.m_ParmTree;
            const std::vector<HTREEITEM> offered = OfferedParms(tree);
            ASSERT_FALSE(offered.empty());
            tree.EnsureVisible(offered.front());
            qobject_cast<QTreeWidget*>(tree.m_hWnd)
                ->scrollToItem(reinterpret_cast<QTreeWidgetItem*>(offered.front()), QAbstractItemView::PositionAtTop);
            QCoreApplication::processEvents();
            TreeMouse(tree).Click(TreeMouse(tree).LabelOf(offered.front()));
            CUserInput::Press(window, IDOK);
        });
        view.SendMessage(WM_COMMAND, kDigitalReadoutCmd, 0);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }
    static std::string ReadoutText(CQuorixCustomView& view, std::size_t nGroup)
    {
        CDrawingObj& group = *view.GetCustomDoc().GetReadoutLayer().at(nGroup);
        auto* pReadout = dynamic_cast<CReadoutComp*>(group.GetComp(0));
        if (pReadout == nullptr || pReadout->GetCompWnd() == nullptr)
            return "<no window>";
        CString text;
        pReadout->GetCompWnd()->GetWindowText(text);
        return text.GetString();
    }
    static CReadoutComp* ReadoutOf(CQuorixCustomView& view, std::size_t nGroup)
    {
        return dynamic_cast<CReadoutComp*>(view.GetCustomDoc().GetReadoutLayer().at(nGroup)->GetComp(0));
    }
    LoggedValues Logged() const { return ReadLoggedValues(simFolder.Path() / "inlet.txt"); }
};

} // namespace

TEST_F(MapAndPagesEndToEnd, MapPicturesAreSavedWithTheProjectAndRunTheirDevices)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    ASSERT_EQ(doc->GetDataSrcCount(), 2);
    const long inlet = doc->GetDataSrc(0)->GetDeviceID();
    const long outfall = doc->GetDataSrc(1)->GetDeviceID();
    const fs::path report = MakeReport();
    ASSERT_TRUE(fs::exists(report));

    CQuorixMapView* view = OpenMap(*doc);
    ASSERT_NE(view, nullptr);
    view->SendMessage(WM_COMMAND, CQuorixMapView::ID_TOGGLE_EDIT_MODE);
    ASSERT_TRUE(view->IsEditMode());
    Place(*view, 40, 40, 0, report.string());
    Place(*view, 140, 40, 1, report.string());
    Place(*view, 240, 40, 0, "");
    ASSERT_EQ(LinkedDevices(*view), (std::vector<long>{inlet, outfall, inlet}));

    // File > Save with the map in front writes the project and its map.
    app->m_pMainWnd->SendMessage(WM_COMMAND, kMapFileSaveCmd, 0);
    ASSERT_TRUE(fs::exists(UsersFolder() / "Sample1.mvw")) << DiagText();

    doc = Reopen();
    ASSERT_NE(doc, nullptr) << DiagText();
    view = OpenMap(*doc);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsEditMode());
    ASSERT_EQ(LinkedDevices(*view), (std::vector<long>{inlet, outfall, inlet}));
    Settle();
    EXPECT_TRUE(quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "map-view-reopened.png"));

    // A click opens the picture's report in a report window.
    responder.ClearMessageBoxes();
    CMetaWnd* first = PictureOf(*view, 0);
    ASSERT_NE(first, nullptr);
    first->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    first->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    Settle();
    CDocTemplate* reports = app->GetReportTemplate();
    ASSERT_NE(reports, nullptr);
    ASSERT_EQ(reports->GetDocumentCount(), 1) << DiagText();
    POSITION pos = reports->GetFirstDocPosition();
    EXPECT_EQ(std::string(reports->GetNextDoc(pos)->GetPathName().GetString()), report.string());

    // Interrogate reads the inlet logger.
    responder.ClearMessageBoxes();
    MenuCommand(*view, *first, CMetaWnd::kCmdInterrogate);
    EXPECT_TRUE(loggers.HasEvent("UPLOAD")) << DiagText();

    // Edit Device opens the inlet logger's setup sheet.
    CString caption;
    responder.ExpectWindow([&caption](CWnd& sheet) {
        sheet.GetWindowText(caption);
        CUserInput::Press(sheet, IDCANCEL);
    });
    MenuCommand(*view, *first, CMetaWnd::kCmdEditDevice);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(caption, CString(" Setup Device "));

    // The outfall logger leaves the project: Edit Device on its picture
    // does nothing, a click on it names it unknown.
    responder.ClearMessageBoxes();
    responder.AnswerMessageBox(IDYES);
    ASSERT_EQ(doc->RemoveDevice(1), 1) << DiagText();
    responder.ClearMessageBoxes();
    CMetaWnd* second = PictureOf(*view, 1);
    ASSERT_NE(second, nullptr);
    MenuCommand(*view, *second, CMetaWnd::kCmdEditDevice);
    second->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    Settle();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Unknown device ID."}));
}

TEST_F(MapAndPagesEndToEnd, APageBoundToTheLoggerShowsItsValuesAndColoursAfterReopening)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    responder.ExpectWindow([](CWnd& window) { CUserInput::Press(window, CPromptBasemapNameDlg::IDC_OK); });
    app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixDoc::kCmdNewBasemap, 0);
    ASSERT_EQ(responder.PendingWindowActions(), 0);
    CQuorixCustomView* view = PageViewOf(*doc);
    ASSERT_NE(view, nullptr) << DiagText();
    ASSERT_TRUE(view->IsEditMode());
    AddReadout(*view);
    AddReadout(*view);
    ASSERT_EQ(view->GetCustomDoc().GetReadoutLayer().size(), 2u);

    // Run mode: the page is saved when the user says so, then the project.
    responder.ClearMessageBoxes();
    responder.AnswerMessageBox(IDYES);
    view->SendMessage(WM_COMMAND, kPageEditModeCmd, 0);
    ASSERT_FALSE(view->IsEditMode());
    ASSERT_TRUE(doc->OnSaveDocument(ProjectPath().c_str())) << DiagText();

    doc = Reopen();
    ASSERT_NE(doc, nullptr) << DiagText();
    ASSERT_EQ(doc->m_CustViewArray.GetSize(), 1);
    ASSERT_EQ(doc->OpenCustViewLink(0), 1);
    view = PageViewOf(*doc);
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->IsEditMode());
    ASSERT_EQ(view->GetCustomDoc().GetReadoutLayer().size(), 2u);

    ASSERT_EQ(doc->InterrogateDevice(0, TRUE, FALSE), CQuorixDoc::kResultNewData) << DiagText();
    const LoggedValues logged = Logged();
    ASSERT_FALSE(logged.empty());
    const std::vector<double>& last = logged.rbegin()->second;
    const CBaseDataSrc& inlet = *doc->GetDataSrc(0);
    for (LPARAM hint : {2, 11}) {
        doc->UpdateAllViews(nullptr, hint);
        for (std::size_t g = 0; g < 2; ++g) {
            CString expected;
            expected.Format("%1.*f", inlet.GetParmObj(static_cast<int>(g))->GetPrecision(), last.at(g));
            EXPECT_EQ(ReadoutText(*view, g), std::string(expected.GetString())) << "hint " << hint;
        }
    }

    struct Case {
        BOOL bEnabled = TRUE;
        COLORREF color = 0;
    };
    for (const Case& c : {Case{FALSE, kDisabledReadoutColor}, Case{TRUE, kEnabledReadoutColor}}) {
        doc->GetDataSrc(0)->SetEnabled(c.bEnabled);
        doc->UpdateAllViews(nullptr, 12);
        for (std::size_t g = 0; g < 2; ++g)
            EXPECT_EQ(ReadoutOf(*view, g)->GetBrush().lbColor, c.color) << c.bEnabled;
    }
    Settle();
    EXPECT_TRUE(quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "custom-page-run-values.png"));
}

// The run view of the project is shown maximised. When the map view is
// hidden again, or a report window or display page the user opened is
// closed, the run view
// comes back as it was: maximised over the whole client area, with its
// command buttons in sight, not restored to a small window of its own.
TEST_F(MapAndPagesEndToEnd, TheRunViewComesBackMaximisedWhenTheMapHidesOrAReportCloses)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    const fs::path report = MakeReport();
    app->m_pMainWnd->m_hWnd->resize(1200, 900);
    Settle();
    QWidget* mainWindow = app->m_pMainWnd->m_hWnd;
    auto* mainFrame = dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd);
    ASSERT_NE(mainFrame, nullptr);
    QMdiArea* area = mainFrame->GetMdiArea();
    CMDIChildWnd* runFrame = mainFrame->MDIGetActive();
    ASSERT_NE(runFrame, nullptr);
    QMdiSubWindow* runWindow = runFrame->GetSubWindow();
    ASSERT_TRUE(runWindow->isMaximized());

    const auto expectRunViewFills = [&](const char* step, const char* screenshot) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(WaitFor([&] { return area->currentSubWindow() == runWindow; }));
        Settle();
        EXPECT_TRUE(runWindow->isMaximized());
        EXPECT_EQ(runWindow->size(), area->viewport()->size());
        EXPECT_TRUE(quorix_test::SaveScreenshot(mainWindow, screenshot));
    };

    // View > Map View shows the map over the run view; choosing it again
    // hides the map.
    ASSERT_EQ(menuclicks::ChooseFromMenuBar(mainWindow, CQuorixDoc::kCmdActivateMapView), "");
    Settle();
    ASSERT_NE(doc->GetMapFrame(), nullptr);
    ASSERT_EQ(mainFrame->MDIGetActive(), doc->GetMapFrame());
    ASSERT_EQ(menuclicks::ChooseFromMenuBar(mainWindow, CQuorixDoc::kCmdActivateMapView), "");
    expectRunViewFills("map hidden from the menu", "run-view-after-map-hidden.png");

    // The map's own close box hides it too.
    ASSERT_EQ(menuclicks::ChooseFromMenuBar(mainWindow, CQuorixDoc::kCmdActivateMapView), "");
    Settle();
    static_cast<CMDIChildWnd*>(doc->GetMapFrame())->GetSubWindow()->close();
    expectRunViewFills("map closed by its close box", "run-view-after-map-closed.png");

    // A report opens in front, as the navigation panel's report list opens
    // it (Report > Open Report serves the report-only program); its close
    // box closes it.
    ASSERT_NE(app->OpenDocumentFile(report.c_str()), nullptr) << DiagText();
    Settle();
    CMDIChildWnd* reportFrame = mainFrame->MDIGetActive();
    ASSERT_NE(reportFrame, nullptr);
    ASSERT_NE(reportFrame, runFrame);
    reportFrame->GetSubWindow()->close();
    expectRunViewFills("report closed", "run-view-after-report-closed.png");

    // Project > New Basemap... opens a display page in front; its close box
    // closes it.
    responder.ExpectWindow([](CWnd& window) { CUserInput::Press(window, CPromptBasemapNameDlg::IDC_OK); });
    ASSERT_EQ(menuclicks::ChooseFromMenuBar(mainWindow, CQuorixDoc::kCmdNewBasemap), "");
    ASSERT_EQ(responder.PendingWindowActions(), 0);
    Settle();
    CMDIChildWnd* pageFrame = mainFrame->MDIGetActive();
    ASSERT_NE(pageFrame, nullptr);
    ASSERT_NE(pageFrame, runFrame);
    ASSERT_NE(PageViewOf(*doc), nullptr);
    // A question about saving the empty page is answered No.
    responder.AnswerMessageBox(IDNO);
    pageFrame->GetSubWindow()->close();
    expectRunViewFills("display page closed", "run-view-after-page-closed.png");
}
