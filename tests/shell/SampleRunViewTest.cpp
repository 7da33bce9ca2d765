// The run view, the site tree and Data Marking of the running program on
// the sample project, its simulated logger pair answering on COM1: a click
// on a logger in the site tree shows that logger in the run view, with its
// own values and the name the project gives it; the tree and Data Marking
// name the loggers the same way; Data Marking lists each logger's
// parameters and shows a parameter's month of readings; the run view fills
// the project window, large or small, with its command buttons in sight; a
// device added by the new-device wizard (a WXT510 played by
// tests/sim/wxt_sim.py on COM2) is the one the tree selects, the heading
// names and the rows show. A user's first tour of the program ends the file: open the sample from
// the menu, look at each logger, read them, open a data file, close the
// project and leave the program.
// Screenshots of the run view at both sizes and of Data Marking with data.

#include "MenuBarClicks.h"
#include "SampleProjectFixture.h"
#include "tests/widgets/SiteTreeTestSupport.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "platform/ui/CommonDialogs.h"
#include "setup/newdev/CNewDevWizCommConnPg.h"
#include "setup/newdev/CNewDevWizCommPortPg.h"
#include "setup/newdev/CNewDevWizDetSumaryPg.h"
#include "setup/newdev/CNewDevWizDevDescPg.h"
#include "setup/newdev/CNewDevWizSontekUnitPg.h"
#include "setup/newdev/CNewDevWizSumaryPg.h"
#include "setup/newdev/CNewDevWizWXT510Pg.h"
#include "setup/newdev/NewDevWizardRun.h"
#include "shell/CDataDoc.h"
#include "shell/CDataView.h"
#include "shell/CDataMarkingDlg.h"
#include "shell/CNavigatorBar.h"
#include "tests/setup/newdev/NewDevWizTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/support/Screenshot.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QChart>
#include <QLineSeries>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The sample's names (tools/sampleproject/SampleProject.h) and bus ids.
constexpr const char* kSampleRunViewSiteName = "Clearwater Lake";
struct LoggerName {
    const char* name;
    int busID;
};
constexpr LoggerName kLoggerNames[] = {{"Inlet logger", 4660}, {"Outfall logger", 4661}};
constexpr int kParmCount = 3;

class SampleRunViewTest : public SampleProjectTest {
protected:
    CQuorixDoc* OpenSample(int cx = 1200, int cy = 900)
    {
        if (!Start({"/nodoc"}))
            return nullptr;
        auto* doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
        if (doc != nullptr)
            ResizeMainWindow(cx, cy);
        return doc;
    }

    void ResizeMainWindow(int cx, int cy)
    {
        app->m_pMainWnd->m_hWnd->resize(cx, cy);
        Settle();
    }

    // File > Open Project of the sample, as a user chooses it: empty with
    // the open project in doc, or what went wrong.
    std::string OpenSampleFromMenu(CQuorixDoc*& doc)
    {
        doc = nullptr;
        responder.ExpectCommonDialog([this](CCommonDialog& dialog) {
            static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(ProjectPath().c_str())});
            return static_cast<int>(IDOK);
        });
        const std::string chosen = menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixApp::ID_OPEN_PROJECT);
        if (!chosen.empty())
            return chosen;
        if (ProjectCount() != 1)
            return std::to_string(ProjectCount()) + " projects open: " + DiagText();
        CDocTemplate* projects = app->GetProjectTemplate();
        POSITION pos = projects->GetFirstDocPosition();
        doc = dynamic_cast<CQuorixDoc*>(projects->GetNextDoc(pos));
        return doc != nullptr ? std::string() : "the open document is no project";
    }

    // Lets Qt carry out the layouts and resizes it has posted.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    CRunDevOpView* RunView(CQuorixDoc& doc) const
    {
        POSITION pos = doc.GetFirstViewPosition();
        while (pos != nullptr) {
            if (auto* view = dynamic_cast<CRunDevOpView*>(doc.GetNextView(pos)))
                return view;
        }
        return nullptr;
    }

    CNavigatorBar* Panel() const
    {
        auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        return frame != nullptr ? dynamic_cast<CNavigatorBar*>(frame->GetPanel(CMainFrame::kPanelNavigation))
                                : nullptr;
    }
    CKiv2_SiteTreeCtrl& Tree() const { return Panel()->GetPanel().GetSiteTree(); }

    // The tree item of logger nDev of the first site, shown.
    HTREEITEM LoggerItem(int nDev)
    {
        for (HTREEITEM site = Tree().GetRootItem(); site != nullptr; site = Tree().GetNextSiblingItem(site)) {
            Tree().Expand(site, TVE_EXPAND);
            for (HTREEITEM item = Tree().GetChildItem(site); item != nullptr; item = Tree().GetNextSiblingItem(item)) {
                const CKiv2_SiteTreeAddr* addr = Tree().GetAddrOfItem(item);
                if (addr != nullptr && addr->m_nSiteIdx == 0 && addr->m_nDevIdx == nDev && addr->m_nSensorIdx < 0 &&
                    addr->m_nParmIdx < 0) {
                    Tree().EnsureVisible(item);
                    return item;
                }
            }
        }
        return nullptr;
    }

    // The user clicks the logger's label in the site tree.
    void ClickLogger(int nDev)
    {
        HTREEITEM item = LoggerItem(nDev);
        ASSERT_NE(item, nullptr);
        TreeMouse mouse(Tree());
        mouse.Click(mouse.LabelOf(item));
        ASSERT_EQ(Tree().GetSelectedItem(), item);
    }

    static std::string LabelOf(CRunDevOpView& view)
    {
        CString text;
        view.GetDlgItem(CRunDevOpView::IDC_LABEL_PANEL)->GetWindowText(text);
        return text.GetString();
    }

    // The value cells of the run view, one per parameter.
    static std::vector<std::string> ShownValues(CRunDevOpView& view)
    {
        std::vector<std::string> values;
        for (int i = 0; i < view.GetShownParmCount(); ++i)
            values.emplace_back(view.GetGrid().QuickGetText(1, 2 * i).GetString());
        return values;
    }

    // The values a logger's last record carries, as the view writes them.
    static std::vector<std::string> LastValuesText(const CBaseDataSrc& logger, const LoggedValues& logged)
    {
        std::vector<std::string> values;
        if (logged.empty())
            return values;
        const std::vector<double>& last = logged.rbegin()->second;
        for (size_t i = 0; i < last.size() && static_cast<int>(i) < logger.GetParmObjCount(); ++i) {
            CString text;
            text.Format(" %1.*f", logger.GetParmObj(static_cast<int>(i))->GetPrecision(), last[i]);
            values.emplace_back(text.GetString());
        }
        return values;
    }

    // What the view shows for a logger that has no readings: dashes with
    // each parameter's decimals.
    static std::vector<std::string> NoValuesText(const CBaseDataSrc& logger)
    {
        std::vector<std::string> values;
        for (int i = 0; i < logger.GetParmObjCount(); ++i) {
            const int nPrecision = logger.GetParmObj(i)->GetPrecision();
            values.push_back(" ---" + (nPrecision > 0 ? "." + std::string(static_cast<size_t>(nPrecision), '-') : ""));
        }
        return values;
    }

    static std::string LabelText(int nDev)
    {
        return std::string(kSampleRunViewSiteName) + "." + kLoggerNames[nDev].name + " [" + std::to_string(kLoggerNames[nDev].busID) +
               "]";
    }
    static std::string TreeText(int nDev)
    {
        return std::string(kLoggerNames[nDev].name) + "[" + std::to_string(kLoggerNames[nDev].busID) + "]";
    }

    LoggedValues Logged(int nDev) const
    {
        return ReadLoggedValues(simFolder.Path() / (nDev == 0 ? "inlet.txt" : "outfall.txt"));
    }
};

TEST_F(SampleRunViewTest, ALoggerChosenInTheSiteTreeShowsItsOwnNameAndValues)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    ASSERT_NE(Panel(), nullptr);
    CRunDevOpView* view = RunView(*doc);
    ASSERT_NE(view, nullptr);
    // Only the inlet logger is read, with the view's Interrogate button:
    // the outfall logger has no values yet.
    ClickLogger(0);
    EXPECT_EQ(doc->GetCurDataSrc(), doc->GetDataSrc(0));
    EXPECT_EQ(LabelOf(*view), LabelText(0));
    CUserInput::Press(*view, CRunDevOpView::IDC_INTERROGATE);
    const std::vector<std::string> inletValues = LastValuesText(*doc->GetDataSrc(0), Logged(0));
    ASSERT_EQ(inletValues.size(), static_cast<size_t>(kParmCount)) << DiagText();
    EXPECT_EQ(ShownValues(*view), inletValues);

    ClickLogger(1);
    ASSERT_EQ(doc->GetCurDataSrc(), doc->GetDataSrc(1)) << "the view's commands act on the outfall logger";
    EXPECT_EQ(LabelOf(*view), LabelText(1));
    EXPECT_EQ(ShownValues(*view), NoValuesText(*doc->GetDataSrc(1)))
        << "the outfall logger has no readings yet; the view must not keep the inlet's";

    // Reading the outfall logger (through the inlet's port) shows its values.
    CUserInput::Press(*view, CRunDevOpView::IDC_INTERROGATE);
    EXPECT_EQ(ShownValues(*view), LastValuesText(*doc->GetDataSrc(1), Logged(1))) << DiagText();
    EXPECT_TRUE(loggers.HasEvent("ROUTE 5 open 3"));

    ClickLogger(0);
    EXPECT_EQ(LabelOf(*view), LabelText(0));
    EXPECT_EQ(ShownValues(*view), inletValues);
}

TEST_F(SampleRunViewTest, TheTreeTheRunViewAndDataMarkingNameTheLoggersAsTheProjectDoes)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    ASSERT_NE(Panel(), nullptr);
    CRunDevOpView* view = RunView(*doc);
    ASSERT_NE(view, nullptr);
    for (int nDev = 0; nDev < 2; ++nDev) {
        SCOPED_TRACE(kLoggerNames[nDev].name);
        HTREEITEM item = LoggerItem(nDev);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(std::string(Tree().GetItemText(item).GetString()), TreeText(nDev));
        ClickLogger(nDev);
        EXPECT_EQ(LabelOf(*view), LabelText(nDev));
    }

    std::vector<std::string> markingTexts;
    responder.ExpectWindow([&](CWnd& window) {
        auto& dialog = dynamic_cast<CDataMarkingDlg&>(window);
        CTreeCtrl& tree = dialog.GetTree();
        HTREEITEM site = tree.GetRootItem();
        for (HTREEITEM item = site != nullptr ? tree.GetChildItem(site) : nullptr; item != nullptr;
             item = tree.GetNextSiblingItem(item))
            markingTexts.emplace_back(tree.GetItemText(item).GetString());
        CUserInput::Press(window, CDataMarkingDlg::IDC_CLOSE);
    });
    doc->OnCmdMsg(CQuorixDoc::kCmdDataMarking, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(markingTexts, (std::vector<std::string>{TreeText(0), TreeText(1)}));
}

TEST_F(SampleRunViewTest, DataMarkingListsEachLoggersParametersAndShowsTheMonthsReadings)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    for (int nDev = 0; nDev < 2; ++nDev)
        ASSERT_EQ(doc->InterrogateDevice(nDev, TRUE, FALSE), CQuorixDoc::kResultNewData) << nDev << DiagText();

    // The outfall logger's readings of this month, first parameter.
    const CTime now = CTime::GetCurrentTime();
    std::vector<double> monthValues;
    for (const auto& [seconds, values] : Logged(1)) {
        const CTime time(static_cast<__time64_t>(seconds));
        if (time.GetYear() == now.GetYear() && time.GetMonth() == now.GetMonth() && !values.empty())
            monthValues.push_back(values.front());
    }
    ASSERT_FALSE(monthValues.empty());

    std::vector<std::vector<std::string>> parmTexts;
    int nRows = -1;
    std::vector<std::string> shownValues;
    responder.ExpectWindow([&](CWnd& window) {
        auto& dialog = dynamic_cast<CDataMarkingDlg&>(window);
        CTreeCtrl& tree = dialog.GetTree();
        HTREEITEM site = tree.GetRootItem();
        // Each logger's parameters hang under its sensors.
        for (HTREEITEM dev = site != nullptr ? tree.GetChildItem(site) : nullptr; dev != nullptr;
             dev = tree.GetNextSiblingItem(dev)) {
            parmTexts.emplace_back();
            for (HTREEITEM sensor = tree.GetChildItem(dev); sensor != nullptr; sensor = tree.GetNextSiblingItem(sensor)) {
                for (HTREEITEM parm = tree.GetChildItem(sensor); parm != nullptr; parm = tree.GetNextSiblingItem(parm))
                    parmTexts.back().emplace_back(tree.GetItemText(parm).GetString());
            }
        }
        // The user picks the outfall logger's first parameter, under its
        // first sensor.
        HTREEITEM outfall = site != nullptr ? tree.GetNextSiblingItem(tree.GetChildItem(site)) : nullptr;
        HTREEITEM probe = outfall != nullptr ? tree.GetChildItem(outfall) : nullptr;
        HTREEITEM first = probe != nullptr ? tree.GetChildItem(probe) : nullptr;
        if (first != nullptr) {
            tree.Expand(outfall, TVE_EXPAND);
            tree.Expand(probe, TVE_EXPAND);
            TreeMouse mouse(tree);
            mouse.Click(mouse.LabelOf(first));
        }
        CDataMarkingGrid& grid = dialog.GetGrid();
        nRows = static_cast<int>(grid.GetNumberRows());
        for (long row = 0; row < grid.GetNumberRows(); ++row)
            shownValues.emplace_back(grid.QuickGetText(1, row).GetString());
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "SampleDataMarking.png"));
        CUserInput::Press(window, CDataMarkingDlg::IDC_CLOSE);
    });
    doc->OnCmdMsg(CQuorixDoc::kCmdDataMarking, CN_COMMAND, nullptr, nullptr);

    ASSERT_EQ(parmTexts.size(), 2u);
    for (const std::vector<std::string>& texts : parmTexts)
        EXPECT_EQ(texts.size(), static_cast<size_t>(kParmCount)) << "each logger lists its parameters";
    const CParmObj& parm = *doc->GetDataSrc(1)->GetParmObj(0);
    EXPECT_EQ(parmTexts.back().front(), std::string(parm.GetNameUnit().GetString()));
    ASSERT_EQ(nRows, static_cast<int>(monthValues.size())) << DiagText();
    for (size_t i = 0; i < monthValues.size(); ++i) {
        CString text;
        text.Format("%1.*f", parm.GetPrecision(), monthValues[i]);
        EXPECT_NE(shownValues[i].find(text.GetString()), std::string::npos) << i << ": " << shownValues[i];
    }
}

// The run view takes its project window's whole area. In a large window
// the user sees all of it, command buttons included; in a smaller one the
// grid gives up height and the buttons stay in sight; only in a window too
// small for the panels and the buttons does the view scroll, and its end
// holds the buttons.
TEST_F(SampleRunViewTest, TheRunViewFillsTheProjectWindowWithItsButtonsInSight)
{
    CQuorixDoc* doc = OpenSample(1400, 1000);
    ASSERT_NE(doc, nullptr) << DiagText();
    CRunDevOpView* view = RunView(*doc);
    ASSERT_NE(view, nullptr);
    auto* scroll = qobject_cast<QAbstractScrollArea*>(view->m_hWnd);
    ASSERT_NE(scroll, nullptr);
    struct Size {
        int cx;
        int cy;
        bool bScrolls;
        const char* screenshot;
    };
    for (const Size size :
         {Size{1400, 1000, false, "SampleRunViewLarge.png"}, Size{900, 700, false, "SampleRunViewSmall.png"},
          Size{900, 330, true, "SampleRunViewTiny.png"}}) {
        SCOPED_TRACE(size.screenshot);
        ResizeMainWindow(size.cx, size.cy);
        EXPECT_EQ(scroll->size(), scroll->parentWidget()->size());
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), size.bScrolls);
        if (size.bScrolls) {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            Settle();
        }
        QWidget* viewport = scroll->viewport();
        for (int nID : {CRunDevOpView::IDC_SETUP, CRunDevOpView::IDC_SCHEDULE, CRunDevOpView::IDC_INTERROGATE}) {
            QWidget* button = view->GetDlgItem(nID)->m_hWnd;
            const QRect place(button->mapTo(viewport, QPoint(0, 0)), button->size());
            EXPECT_TRUE(viewport->rect().contains(place))
                << nID << " lies at " << place.y() << ".." << place.bottom() << " in a view " << viewport->height()
                << " high";
        }
        // The name and value columns share the grid's whole width: no
        // blank strip beside the values at either size.
        MyCug& grid = view->GetGrid();
        CRect gridRect;
        grid.GetClientRect(&gridRect);
        const int usable = gridRect.Width() - grid.GetVScrollWidth();
        EXPECT_EQ(grid.GetColWidth(0), static_cast<int>(MyCug::NameColumnShare * usable));
        EXPECT_EQ(grid.GetColWidth(0) + grid.GetColWidth(1), usable);
        EXPECT_TRUE(quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, size.screenshot));
    }
}

// A logger's readings as a graph: once the run view's Interrogate button
// has read the inlet logger and the project is closed, each of its
// parameters' data files, chosen in File > Open Project, opens as a chart whose line holds the readings the
// logger gave, its last point the value the run view shows.
TEST_F(SampleRunViewTest, AParametersDataFileOpensAsAGraphOfTheReadings)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    CRunDevOpView* view = RunView(*doc);
    ASSERT_NE(view, nullptr);
    ClickLogger(0);
    CUserInput::Press(*view, CRunDevOpView::IDC_INTERROGATE);
    const std::vector<std::string> shown = ShownValues(*view);
    const LoggedValues logged = Logged(0);
    ASSERT_EQ(shown, LastValuesText(*doc->GetDataSrc(0), logged)) << DiagText();
    const CBaseDataSrc& logger = *doc->GetDataSrc(0);

    // The inlet logger's data files ("0001-" and the parameter's number),
    // in the project's month folders; the newest month of each.
    std::map<std::string, fs::path> dataFiles;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(UsersFolder())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("0001-", 0) == 0 && entry.path().extension() == ".qdt" &&
            (dataFiles[name].empty() || dataFiles[name] < entry.path()))
            dataFiles[name] = entry.path();
    }
    ASSERT_EQ(dataFiles.size(), static_cast<size_t>(kParmCount)) << "one data file per parameter";
    std::vector<int> precisions;
    for (int i = 0; i < kParmCount; ++i)
        precisions.push_back(logger.GetParmObj(i)->GetPrecision());

    // File > Open Project waits until no project is open.
    QWidget* mainWindow = app->m_pMainWnd->m_hWnd;
    ASSERT_EQ(menuclicks::ChooseFromMenuBar(mainWindow, ID_FILE_CLOSE), "");
    ASSERT_EQ(ProjectCount(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::set<int> graphedParms;
    for (const auto& [name, path] : dataFiles) {
        SCOPED_TRACE(name);
        responder.ExpectCommonDialog([path = path](CCommonDialog& dialog) {
            static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(path.c_str())});
            return static_cast<int>(IDOK);
        });
        ASSERT_EQ(menuclicks::ChooseFromMenuBar(mainWindow, CQuorixApp::ID_OPEN_PROJECT), "");
        EXPECT_TRUE(Messages().empty()) << Messages().front();
        CDocTemplate* dataTemplate = app->GetDataFileTemplate();
        CDataDoc* dataDoc = nullptr;
        for (POSITION pos = dataTemplate->GetFirstDocPosition(); pos != nullptr;) {
            auto* each = dynamic_cast<CDataDoc*>(dataTemplate->GetNextDoc(pos));
            if (each != nullptr && fs::path(each->GetPathName().GetString()) == path)
                dataDoc = each;
        }
        ASSERT_NE(dataDoc, nullptr) << "the data file did not open";
        POSITION viewPos = dataDoc->GetFirstViewPosition();
        auto* dataView = dynamic_cast<CDataView*>(dataDoc->GetNextView(viewPos));
        ASSERT_NE(dataView, nullptr);
        ASSERT_NE(dataView->GetChart(), nullptr);
        ASSERT_FALSE(dataView->GetChart()->series().isEmpty());
        auto* series = qobject_cast<QLineSeries*>(dataView->GetChart()->series().first());
        ASSERT_NE(series, nullptr);
        const QList<QPointF> points = series->points();
        ASSERT_FALSE(points.isEmpty()) << "the graph holds no reading";
        ASSERT_LE(static_cast<size_t>(points.size()), logged.size());

        // The parameter whose readings the line holds: the one whose last
        // shown value is the line's last point.
        int nParm = -1;
        for (int i = 0; i < kParmCount && nParm < 0; ++i) {
            CString last;
            last.Format(" %1.*f", precisions[static_cast<size_t>(i)], points.last().y());
            if (last.GetString() == shown[static_cast<size_t>(i)] && graphedParms.count(i) == 0)
                nParm = i;
        }
        ASSERT_GE(nParm, 0) << "the graph's last point " << points.last().y() << " is no value the run view shows";
        graphedParms.insert(nParm);
        // The line's points are the logger's latest readings of that
        // parameter, oldest first.
        std::vector<double> readings;
        for (const auto& [seconds, values] : logged)
            readings.push_back(values.at(static_cast<size_t>(nParm)));
        const size_t first = readings.size() - static_cast<size_t>(points.size());
        const double tolerance = 0.5 * std::pow(10.0, -precisions[static_cast<size_t>(nParm)]) + 1e-9;
        for (qsizetype k = 0; k < points.size(); ++k)
            ASSERT_NEAR(points[k].y(), readings[first + static_cast<size_t>(k)], tolerance) << "point " << k;
        Settle();
        EXPECT_TRUE(quorix_test::SaveScreenshot(mainWindow, "SampleParmGraph" + std::to_string(nParm) + ".png"));
    }
    EXPECT_EQ(graphedParms.size(), static_cast<size_t>(kParmCount));
}

// Project > New Device Wizard... while a logger is selected in the site
// tree: once the wizard's Finish has added a WXT510 weather transmitter
// (tests/sim/wxt_sim.py on COM2, reached straight from the computer), the
// new transmitter is the device of the run view's rows, of its heading and
// of the tree's selection alike; none of them stays on the logger.
TEST_F(SampleRunViewTest, ADeviceAddedByTheWizardIsTheOneTheTreeTheHeadingAndTheRowsName)
{
    using namespace newdevwiz_test;
    constexpr DWORD kTypeWXT510 = 0x10201;
    constexpr int kWeatherCom = 2;
    constexpr int kWeatherParms = 10;
    CSimProcess weatherStation;
    std::string error;
    ASSERT_TRUE(weatherStation.Start(QUORIX_SOURCE_DIR "/tests/sim/wxt_sim.py", {}, error)) << error;
    const CScopedComPort com2(kWeatherCom, weatherStation.PtyPath());

    // The program registers the wizard with the setup sheets at start-up;
    // of this test program only this test runs it.
    RegisterNewDevWizard();
    ASSERT_TRUE(Start({"/nodoc"}));
    CQuorixDoc* doc = nullptr;
    ASSERT_EQ(OpenSampleFromMenu(doc), "");
    ResizeMainWindow(1200, 900);
    CRunDevOpView* view = RunView(*doc);
    ASSERT_NE(view, nullptr);
    ClickLogger(0);
    ASSERT_EQ(LabelOf(*view), LabelText(0));
    const int nLoggers = doc->GetDataSrcCount();

    responder.ExpectWindow([&](CWnd& window) {
        ChooseDevice(window, kTypeWXT510);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDevDescPg::IDD);
        CUserInput::Type(ActivePage(window), CNewDevWizDevDescPg::IDC_ADDR, "1");
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizCommConnPg::IDD);
        auto* pKinds = static_cast<CComboBox*>(ActivePage(window).GetDlgItem(CNewDevWizCommConnPg::IDC_KIND));
        const int nDirect = pKinds->FindStringExact(-1, "Pelk (Direct connect)");
        ASSERT_GE(nDirect, 0);
        CUserInput::Choose(ActivePage(window), CNewDevWizCommConnPg::IDC_KIND, nDirect);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizCommPortPg::IDD);
        CUserInput::Choose(ActivePage(window), CNewDevWizCommPortPg::IDC_PORT, kWeatherCom - 1);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizWXT510Pg::IDD);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSontekUnitPg::IDD) << DiagText();
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD);
        Press(window, kFinish);
    });
    ASSERT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixDoc::kCmdNewDeviceWizard), "");
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    ASSERT_EQ(doc->GetDataSrcCount(), nLoggers + 1) << DiagText() << ::testing::PrintToString(Messages());
    const int nAdded = nLoggers;
    const CBaseDataSrc& added = *doc->GetDataSrc(nAdded);
    ASSERT_EQ(added.GetParmObjCount(), kWeatherParms);
    // The program takes up the new device once the command has returned.
    ASSERT_TRUE(WaitFor([&] { return doc->GetCurDataSrc() == &added; }, 10000)) << DiagText();
    Settle();

    EXPECT_EQ(view->GetShownParmCount(), kWeatherParms);
    const std::string name = added.GetName().GetString();
    const std::string id = std::to_string(static_cast<int>(added.GetDeviceID()));
    EXPECT_EQ(LabelOf(*view), std::string(kSampleRunViewSiteName) + "." + name + " [" + id + "]");
    HTREEITEM selected = Tree().GetSelectedItem();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(std::string(Tree().GetItemText(selected).GetString()), name + "[" + id + "]");
    const CKiv2_SiteTreeAddr* pSelected = doc->GetSelItemAddr();
    const CKiv2_SiteObj* pSite = doc->m_SiteArray.GetSiteAt(pSelected->m_nSiteIdx);
    ASSERT_NE(pSite, nullptr);
    EXPECT_EQ(pSite->GetDataSrcIdxOfAddr(*pSelected), nAdded) << "the document's selection is the new device";
    EXPECT_TRUE(quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "SampleNewDeviceSelected.png"));

    // A click on the logger again shows the logger throughout.
    ClickLogger(0);
    EXPECT_EQ(LabelOf(*view), LabelText(0));
    EXPECT_EQ(doc->GetCurDataSrc(), doc->GetDataSrc(0));
}

// A new user's first hour, every step through the menu bar, the site tree
// and the run view's buttons: File > Open Project opens the sample; each
// logger clicked in the tree shows its own name and, once the view's
// Interrogate button has read it, its own last values; File > Close closes
// the project; a parameter's data file chosen in File > Open Project then
// opens as its chart; File > Exit ends the program with code 0, its
// settings saved with the sample among the recent files.
TEST_F(SampleRunViewTest, AFirstTourOpensReadsClosesAndLeavesTheProgram)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    QWidget* mainWindow = app->m_pMainWnd->m_hWnd;
    const auto chooseFile = [this](const fs::path& path) {
        responder.ExpectCommonDialog([path](CCommonDialog& dialog) {
            static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(path.c_str())});
            return static_cast<int>(IDOK);
        });
    };

    CQuorixDoc* doc = nullptr;
    ASSERT_EQ(OpenSampleFromMenu(doc), "");
    CRunDevOpView* view = RunView(*doc);
    ASSERT_NE(view, nullptr);
    ResizeMainWindow(1200, 900);

    for (int nDev = 0; nDev < 2; ++nDev) {
        SCOPED_TRACE(kLoggerNames[nDev].name);
        ClickLogger(nDev);
        EXPECT_EQ(LabelOf(*view), LabelText(nDev));
        EXPECT_EQ(ShownValues(*view), NoValuesText(*doc->GetDataSrc(nDev)));
        CUserInput::Press(*view, CRunDevOpView::IDC_INTERROGATE);
        EXPECT_EQ(ShownValues(*view), LastValuesText(*doc->GetDataSrc(nDev), Logged(nDev))) << DiagText();
    }
    ClickLogger(0);
    EXPECT_EQ(LabelOf(*view), LabelText(0));
    EXPECT_EQ(ShownValues(*view), LastValuesText(*doc->GetDataSrc(0), Logged(0)));
    EXPECT_TRUE(quorix_test::SaveScreenshot(mainWindow, "FirstTourRunView.png"));

    // One project at a time: the project is closed before anything else
    // opens through File > Open Project.
    ASSERT_EQ(menuclicks::ChooseFromMenuBar(mainWindow, ID_FILE_CLOSE), "");
    EXPECT_EQ(ProjectCount(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // One of the inlet logger's data files ("0001-" and the parameter's
    // number), in the project's month folders.
    fs::path dataFile;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(UsersFolder())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("0001-", 0) == 0 && entry.path().extension() == ".qdt")
            dataFile = entry.path();
    }
    ASSERT_FALSE(dataFile.empty()) << "the interrogation wrote no data file";
    chooseFile(dataFile);
    ASSERT_EQ(menuclicks::ChooseFromMenuBar(mainWindow, CQuorixApp::ID_OPEN_PROJECT), "");
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    CDocTemplate* dataFiles = app->GetDataFileTemplate();
    ASSERT_EQ(dataFiles->GetDocumentCount(), 1);
    POSITION dataPos = dataFiles->GetFirstDocPosition();
    auto* dataDoc = dynamic_cast<CDataDoc*>(dataFiles->GetNextDoc(dataPos));
    ASSERT_NE(dataDoc, nullptr);
    EXPECT_EQ(fs::path(dataDoc->GetPathName().GetString()), dataFile);
    Settle();
    EXPECT_TRUE(quorix_test::SaveScreenshot(mainWindow, "FirstTourDataFile.png"));

    fs::remove(SettingsPath());
    std::string failure;
    QTimer::singleShot(0, qApp, [&] { failure = menuclicks::ChooseFromMenuBar(mainWindow, ID_APP_EXIT); });
    EXPECT_EQ(app->Run(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    EXPECT_TRUE(fs::exists(SettingsPath()));
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    app.reset();

    // The next start finds the sample as the last project.
    ASSERT_TRUE(Start({"/nodoc"}));
    EXPECT_EQ(fs::path(app->GetLastProjectPath().GetString()), ProjectPath());
}


// The run view on a full-HD screen at display scales 1 and 2 (the suites'
// environment sets the scale), in a main window of its default size: the
// user opens the sample from the menu and clicks a logger in the site
// tree. The Setup, Schedule and Interrogate buttons are in sight without
// scrolling, and the panels, the grid and the buttons do not overlap.
class SampleRunViewAtScaleTest : public SampleRunViewTest {
protected:
    void CheckTheButtonsAreInSight(double scale, const char* screenshot);

    // The view's widget, in the viewport's coordinates.
    static QRect PlaceIn(QWidget* viewport, QWidget* widget)
    {
        return QRect(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
    }
};

class SampleRunViewAtScale1Test : public SampleRunViewAtScaleTest {};
class SampleRunViewAtScale2Test : public SampleRunViewAtScaleTest {};

void SampleRunViewAtScaleTest::CheckTheButtonsAreInSight(double scale, const char* screenshot)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), scale) << "the suite's environment sets the scale";
    ASSERT_TRUE(Start({"/nodoc"}));
    QWidget* mainWindow = app->m_pMainWnd->m_hWnd;
    CQuorixDoc* doc = nullptr;
    ASSERT_EQ(OpenSampleFromMenu(doc), "");
    CRunDevOpView* view = RunView(*doc);
    ASSERT_NE(view, nullptr);
    ClickLogger(1);
    Settle();
    EXPECT_EQ(LabelOf(*view), LabelText(1));

    auto* scroll = qobject_cast<QAbstractScrollArea*>(view->m_hWnd);
    ASSERT_NE(scroll, nullptr);
    QWidget* viewport = scroll->viewport();
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible())
        << "main window " << mainWindow->width() << "x" << mainWindow->height() << ", view " << viewport->width() << "x"
        << viewport->height();
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    EXPECT_EQ(scroll->horizontalScrollBar()->value(), 0);

    struct Part {
        int nID;
        const char* name;
    };
    constexpr Part kParts[] = {
        {CRunDevOpView::IDC_LABEL_PANEL, "label panel"}, {CRunDevOpView::IDC_TIME_PANEL, "time panel"},
        {CRunDevOpView::IDC_DATA_GRID, "data grid"},     {CRunDevOpView::IDC_SETUP, "Setup"},
        {CRunDevOpView::IDC_SCHEDULE, "Schedule"},       {CRunDevOpView::IDC_INTERROGATE, "Interrogate"},
        {CRunDevOpView::IDC_CALIBRATE, "Calibrate"},
    };
    std::vector<std::pair<const char*, QRect>> places;
    for (const Part& part : kParts) {
        CWnd* control = view->GetDlgItem(part.nID);
        ASSERT_NE(control, nullptr) << part.name;
        ASSERT_TRUE(control->m_hWnd->isVisibleTo(view->m_hWnd)) << part.name;
        const QRect place = PlaceIn(viewport, control->m_hWnd);
        EXPECT_TRUE(viewport->rect().contains(place))
            << part.name << " lies at " << place.x() << "," << place.y() << " " << place.width() << "x"
            << place.height() << " in a view " << viewport->width() << "x" << viewport->height();
        places.emplace_back(part.name, place);
    }
    // The label overlaps the time panel by a few pixels by design (the
    // panels' frame); everything else keeps apart.
    for (size_t i = 0; i < places.size(); ++i) {
        for (size_t j = i + 1; j < places.size(); ++j) {
            const QRect overlap = places[i].second.intersected(places[j].second);
            const bool bPanels = i == 0 && j == 1;
            EXPECT_TRUE(overlap.isEmpty() || (bPanels && overlap.height() <= 4))
                << places[i].first << " and " << places[j].first << " overlap by " << overlap.width() << "x"
                << overlap.height();
        }
    }
    // The grid still shows a parameter's name and unit rows.
    EXPECT_GE(places[2].second.height(), 2 * view->GetGrid().GetRowHeight(0));
    EXPECT_TRUE(quorix_test::SaveScreenshot(mainWindow, screenshot));
}

TEST_F(SampleRunViewAtScale1Test, TheCommandButtonsAreInSightInTheDefaultWindow)
{
    CheckTheButtonsAreInSight(1.0, "SampleRunViewScale1.png");
}

TEST_F(SampleRunViewAtScale2Test, TheCommandButtonsAreInSightInTheDefaultWindow)
{
    CheckTheButtonsAreInSight(2.0, "SampleRunViewScale2.png");
}

} // namespace
