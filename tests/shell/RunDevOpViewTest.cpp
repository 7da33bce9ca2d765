// The run-mode device view on a project with test devices: the device
// label, the parameter rows and their values after new data, the buttons by
// device kind, and the commands that reach the document's interrogation
// engine or say plainly what is not there yet.

#include "RunViewTestSupport.h"

#include "shell/CRunDevOpView.h"
#include "shell/CViewDOREVORReportDlg.h"
#include "tests/model/ParmTestSupport.h"

#include "datasrc/CPelkDataSrc.h"
#include "datasrc/CWXT510DataSrc.h"
#include "model/CParmNID.h"

#include "core/CTimeStampData.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/ScriptedResponder.h"
#include "tests/support/Screenshot.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QPointer>
#include <QImage>

#include <memory>
#include <vector>

namespace {

using enginetest::CEngineFixture;
using enginetest::CEngineParmSrc;
using enginetest::CallLog;
using enginetest::Entries;
using runviewtest::ParmSpec;
using runviewtest::RunViewTest;

// The view with the Shift key a test holds.
class CRunDevOpViewTestRunView : public CRunDevOpView {
public:
    BOOL shiftHeld = FALSE;

protected:
    BOOL IsShiftHeld() const override { return shiftHeld; }
};

// A test device of a kind the view tells apart by the name of its run-time
// class. Its class description carries the kind's name but is not
// registered, so the program's real class of that name stays the one found
// by name (a project file's devices load as the real kind) and IsKindOf of
// the real class stays false.
template <const char* kKindName>
class CKindTestDataSrc : public enginetest::CEngineDataSrc {
public:
    using CEngineDataSrc::CEngineDataSrc;
    CRuntimeClass* GetRuntimeClass() const override { return &s_kindClass; }

private:
    static inline CRuntimeClass s_kindClass = {kKindName, static_cast<int>(sizeof(CKindTestDataSrc)),
                                               AFX_SCHEMA_NOT_SERIALIZABLE, nullptr, RUNTIME_CLASS(CBaseDataSrc)};
};

constexpr char kPelkKind[] = "CPelkDataSrc";
constexpr char kWXT510Kind[] = "CWXT510DataSrc";
using CPelkTestDataSrc = CKindTestDataSrc<kPelkKind>;
using CWXT510TestDataSrc = CKindTestDataSrc<kWXT510Kind>;

class RunDevOpViewTest : public RunViewTest {
protected:
    RunDevOpViewTest() : RunViewTest(600, 700) {}

    CRunDevOpViewTestRunView* OpenView() { return RunViewTest::OpenView<CRunDevOpViewTestRunView>(); }

    // A device of the given kind at the next index, in a site of its own.
    template <class DataSrc>
    void AddDeviceOfKind(const std::string& name, WORD wID)
    {
        parmSrcs.push_back(std::make_unique<CEngineParmSrc>(acq, log, name));
        CEngineParmSrc& parmSrc = *parmSrcs.back();
        parmSrc.SetDeviceID(wID);
        parmSrc.SetLogMode(TRUE);
        auto* pDataSrc = new DataSrc(&parmSrc, log);
        pDataSrc->SetName(name.c_str());
        pDataSrc->InsertParmObj(new CParmObj, -1);
        pDataSrc->Interrogate().enabled = TRUE;
        const int nIndex = doc->GetDataSrcCount();
        doc->m_DataSrcArray.Add(pDataSrc);
        doc->m_StorageArray.Add(new CDataStorage);
        CKiv2_SiteObj& site = AddSite();
        site.SetName("Dock");
        AddNode(site, nIndex);
    }

    void Select(int nSite, int nDev, int nSensor, int nDataSrc)
    {
        CKiv2_SiteTreeAddr* pAddr = doc->GetSelItemAddr();
        pAddr->m_nSiteIdx = nSite;
        pAddr->m_nDevIdx = nDev;
        pAddr->m_nSensorIdx = nSensor;
        doc->m_nCurDevIndex = nDataSrc;
    }

    static CString Text(CWnd& view, int nID)
    {
        CString text;
        view.GetDlgItem(nID)->GetWindowText(text);
        return text;
    }
    static bool Enabled(CWnd& view, int nID) { return view.GetDlgItem(nID)->IsWindowEnabled() != FALSE; }
    static bool Visible(CWnd& view, int nID) { return view.GetDlgItem(nID)->m_hWnd->isVisibleTo(view.m_hWnd); }

    // One lake site: a sonde (id 1) with three parameters, selected.
    void OpenLakeSite()
    {
        AddSiteOfDevices({"Sonde"});
        doc->m_SiteArray.GetSiteAt(0)->SetName("Lake");
        doc->m_SiteArray.GetSiteAt(0)->GetDev(0)->SetName("Sonde");
        SetParms(0, {{"Temperature", "degC", 2}, {"Conductivity", "uS/cm", 0}, {"pH", "", 1}});
        Select(0, 0, -1, 0);
    }
};

const CTime kSampleTime(2026, 6, 1, 14, 30, 0);

TEST_F(RunDevOpViewTest, ShowsTheSelectedDeviceItsParametersAndTheirValuesAfterNewData)
{
    appSettings.Settings().GetAppProfile().m_strDateFmtLong = "%m/%d/%Y";
    appSettings.Settings().GetAppProfile().m_strTimeFmtShort = "%H:%M";
    OpenLakeSite();
    CRunDevOpViewTestRunView* pView = OpenView();
    ASSERT_TRUE(pView->IsInitialised());
    MyCug& grid = pView->GetGrid();

    EXPECT_EQ(Text(*pView, CRunDevOpView::IDC_LABEL_PANEL), "Lake.Sonde [1]");
    EXPECT_EQ(pView->GetShownParmCount(), 3);
    EXPECT_EQ(grid.QuickGetText(0, 0), "Temperature ");
    EXPECT_EQ(grid.QuickGetText(0, 1), "(degC) ");
    EXPECT_EQ(grid.QuickGetText(0, 2), "Conductivity ");
    EXPECT_EQ(grid.QuickGetText(0, 3), "(uS/cm) ");
    EXPECT_EQ(grid.QuickGetText(0, 5), "") << "a parameter without a unit shows none";
    // No sample yet: dashes as wide as the precision, and no time.
    EXPECT_EQ(grid.QuickGetText(1, 0), " ---.--");
    EXPECT_EQ(grid.QuickGetText(1, 2), " ---");
    EXPECT_EQ(grid.QuickGetText(1, 4), " ---.-");
    EXPECT_EQ(Text(*pView, CRunDevOpView::IDC_TIME_PANEL), "mm/dd/yy hh:mm:ss");
    EXPECT_TRUE(quorix_test::SaveScreenshot(pView->m_hWnd, "run-dev-op-view-before-data.png"));

    Arrive(0, 0, kSampleTime, 18.456);
    Arrive(0, 1, kSampleTime, 412.4);
    Arrive(0, 2, kSampleTime, 7.06);
    EXPECT_EQ(grid.QuickGetText(1, 0), " ---.--") << "values wait for the document's hint";
    doc->UpdateAllViews(nullptr, CQuorixDoc::kHintNewDataAvailable);

    EXPECT_EQ(grid.QuickGetText(1, 0), " 18.46");
    EXPECT_EQ(grid.QuickGetText(1, 2), " 412");
    EXPECT_EQ(grid.QuickGetText(1, 4), " 7.1");
    EXPECT_EQ(Text(*pView, CRunDevOpView::IDC_TIME_PANEL), " 06/01/2026 14:30 ");
    EXPECT_TRUE(quorix_test::SaveScreenshot(pView->m_hWnd, "run-dev-op-view-after-data.png"));
}

TEST_F(RunDevOpViewTest, HintsBeforeTheInitialUpdateAndForAnotherProjectStateAreIgnored)
{
    OpenLakeSite();
    doc->m_bDoneInit = FALSE;
    CRunDevOpViewTestRunView* pView = OpenView();
    EXPECT_FALSE(pView->IsInitialised()) << "a project not loaded sets nothing up";
    Arrive(0, 0, kSampleTime, 1.0);
    doc->UpdateAllViews(nullptr, CQuorixDoc::kHintNewDataAvailable);
    EXPECT_EQ(pView->GetShownParmCount(), 0);
}

TEST_F(RunDevOpViewTest, ADeviceWithFewerParametersClearsTheRowsLeftFromThePreviousOne)
{
    OpenLakeSite();
    AddDevice("Rain", 7);
    SetParms(1, {{"Rain", "mm", 1}});
    CRunDevOpViewTestRunView* pView = OpenView();
    MyCug& grid = pView->GetGrid();

    doc->m_nCurDevIndex = 1;
    doc->UpdateAllViews(nullptr, CRunDevOpView::kHintSelectedDevice);

    EXPECT_EQ(pView->GetShownParmCount(), 1);
    EXPECT_EQ(grid.QuickGetText(0, 0), "Rain ");
    for (long nRow : {2L, 3L, 4L, 5L})
        EXPECT_EQ(grid.QuickGetText(0, nRow), "") << "row " << nRow;
    for (long nRow : {2L, 4L}) {
        CUGCell value;
        grid.GetCell(1, nRow, &value);
        EXPECT_EQ(value.GetBackColor(), CRunDevOpView::kEmptiedValueBack) << "row " << nRow;
        EXPECT_EQ(grid.QuickGetText(1, nRow), "");
    }
}

TEST_F(RunDevOpViewTest, ValueTextsFollowPrecisionTimeAndDataFlags)
{
    CParmObj parm;
    CParmFlg* pFlag = new CParmFlg;
    pFlag->m_nDataFlag = 2;
    pFlag->m_dwOptions = CParmFlg::OptReplaceData;
    pFlag->m_strReplace = "Frozen";
    parm.GetDataFlags().Add(pFlag);

    struct Case {
        int precision;
        time_t time;
        DWORD status;
        const char* text;
    };
    const Case cases[] = {
        {2, 0, 0, "---.--"},
        {0, 0, 0, "---"},
        {2, 0, 0x04, "---.--"},          // no time outweighs a flag
        {3, 1'700'000'000, 0, "-1.250"},
        {0, 1'700'000'000, 0, "-1"},
        {1, 1'700'000'000, 0x04 | 0x10, "Frozen"}, // bits 2 and 4: code 2 wins
        {1, 1'700'000'000, 0x10, "-1.2"},          // code 4 has no flag
        {1, 1'700'000'000, 0x80000000u, "-1.2"},   // bit 31 alone names no flag
    };
    for (const Case& c : cases) {
        parm.SetPrecision(c.precision);
        CTimeStampData sample;
        sample.SetTime(CTime(c.time));
        sample.SetValue(-1.25);
        sample.SetStatus(c.status);
        EXPECT_EQ(CRunDevOpView::FormatValueText(parm, sample), c.text)
            << "precision " << c.precision << " status " << c.status;
    }
    EXPECT_EQ(CRunDevOpView::StatusFlagCode(0x04 | 0x10), 2);
    EXPECT_EQ(CRunDevOpView::StatusFlagCode(0x80), 7);
    EXPECT_EQ(CRunDevOpView::StatusFlagCode(0x100), -1);
}

TEST_F(RunDevOpViewTest, LabelNamesTheSensorUnderALoggerOrTheLoggerItself)
{
    AddDevice("Logger", 10);
    AddDevice("Probe", 11);
    CKiv2_SiteObj& site = AddSite();
    site.SetName("Weir");
    CKiv_DevNode& node = AddNode(site, 0, {1});
    node.SetName("Logger");
    node.GetChild(0)->SetName("Probe");
    Select(0, 0, 0, 1);
    CRunDevOpViewTestRunView* pView = OpenView();
    EXPECT_EQ(Text(*pView, CRunDevOpView::IDC_LABEL_PANEL), "Weir.Logger.Probe [11]");

    Select(0, 0, -1, 0);
    doc->UpdateAllViews(nullptr, CRunDevOpView::kHintSelectedDevice);
    EXPECT_EQ(Text(*pView, CRunDevOpView::IDC_LABEL_PANEL), "Weir.Logger [10]");
}

TEST_F(RunDevOpViewTest, InterrogateReachesTheEngineAndShowsTheNewValues)
{
    OpenLakeSite();
    CRunDevOpViewTestRunView* pView = OpenView();
    parmSrcs[0]->whileReading = [this, pView] {
        EXPECT_FALSE(pView->IsWindowEnabled()) << "the view waits disabled while the device is read";
        Arrive(0, 0, kSampleTime, 21.5);
    };

    CUserInput::Press(*pView, CRunDevOpView::IDC_INTERROGATE);

    EXPECT_EQ(Reads(), (CallLog{"read Sonde"}));
    EXPECT_EQ(parmSrcs[0]->lastManual, 1);
    EXPECT_FALSE(Entries(log, "hint 2").empty());
    EXPECT_TRUE(Entries(log, "ask window").empty());
    EXPECT_EQ(pView->GetGrid().QuickGetText(1, 0), " 21.50");
    EXPECT_TRUE(pView->IsWindowEnabled());

    // Shift held: the time window is asked first (and refused here).
    log.clear();
    pView->shiftHeld = TRUE;
    pView->SendMessage(WM_COMMAND, CRunDevOpView::ID_PROJECT_INTERROGATE);
    EXPECT_EQ(Entries(log, "ask window").size(), 1u);
    EXPECT_TRUE(Reads().empty());
    EXPECT_TRUE(pView->IsWindowEnabled());
}

TEST_F(RunDevOpViewTest, InterrogateRefusesOfflineAndWithoutADevice)
{
    OpenLakeSite();
    CRunDevOpViewTestRunView* pView = OpenView();
    appSettings.Settings().GetAppProfile().m_bRunQPROffline = TRUE;
    CUserInput::Press(*pView, CRunDevOpView::IDC_INTERROGATE);
    appSettings.Settings().GetAppProfile().m_bRunQPROffline = FALSE;
    doc->m_nCurDevIndex = 5;
    CUserInput::Press(*pView, CRunDevOpView::IDC_INTERROGATE);

    EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{"Run offline.", "Error: No device selected."}));
    EXPECT_TRUE(Reads().empty()) << "neither reaches the document";
    EXPECT_TRUE(pView->IsWindowEnabled());
}

TEST_F(RunDevOpViewTest, LiveDataIsAskedOfTheDocumentAndTheButtonFollowsItsHints)
{
    AddDeviceOfKind<CPelkTestDataSrc>("Logger", 3);
    Select(0, 0, -1, 0);
    CRunDevOpViewTestRunView* pView = OpenView();
    ASSERT_TRUE(Enabled(*pView, CRunDevOpView::IDC_LIVE_DATA));
    EXPECT_FALSE(Visible(*pView, CRunDevOpView::IDC_LIVE_DATA)) << "the live-data button stays hidden";

    pView->SendMessage(WM_COMMAND, CRunDevOpView::IDC_LIVE_DATA);
    EXPECT_EQ(doc->m_nLiveDataState, 1);
    EXPECT_FALSE(Enabled(*pView, CRunDevOpView::IDC_LIVE_DATA)) << "until the document answers";

    // The document's tick opens the channel and answers with hint 9.
    doc->RunLiveData();
    EXPECT_EQ(Text(*pView, CRunDevOpView::IDC_LIVE_DATA), "&Turn OFF Live Data");
    EXPECT_TRUE(Enabled(*pView, CRunDevOpView::IDC_LIVE_DATA));
    EXPECT_FALSE(Enabled(*pView, CRunDevOpView::IDC_SETUP));
    EXPECT_FALSE(Enabled(*pView, CRunDevOpView::IDC_INTERROGATE));

    pView->SendMessage(WM_COMMAND, CRunDevOpView::IDC_LIVE_DATA);
    doc->RunLiveData();
    EXPECT_EQ(Text(*pView, CRunDevOpView::IDC_LIVE_DATA), "&Turn ON Live Data");
    EXPECT_TRUE(Enabled(*pView, CRunDevOpView::IDC_SETUP));
    EXPECT_TRUE(Enabled(*pView, CRunDevOpView::IDC_INTERROGATE));

    DataSrc(0).SetEnabled(FALSE);
    pView->SendMessage(WM_COMMAND, CRunDevOpView::IDC_LIVE_DATA);
    EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{"Device is disabled."}));
    EXPECT_EQ(doc->m_nLiveDataState, 0);
}

TEST(RunDevOpViewDoubles, KindNamesStillFindTheRealClasses)
{
    EXPECT_EQ(CRuntimeClass::FromName(kPelkKind), RUNTIME_CLASS(CPelkDataSrc));
    EXPECT_EQ(CRuntimeClass::FromName(kWXT510Kind), RUNTIME_CLASS(CWXT510DataSrc));
}

TEST_F(RunDevOpViewTest, ButtonsFollowTheDeviceKind)
{
    AddDeviceOfKind<CPelkTestDataSrc>("Logger", 3);
    AddDeviceOfKind<CWXT510TestDataSrc>("Weather", 4);
    AddDevice("Other", 5);
    Select(0, 0, -1, 0);
    CRunDevOpViewTestRunView* pView = OpenView();
    EXPECT_EQ(Text(*pView, CRunDevOpView::IDC_INTERROGATE), "&Interrogate");
    EXPECT_TRUE(Enabled(*pView, CRunDevOpView::IDC_SETUP));
    EXPECT_TRUE(Enabled(*pView, CRunDevOpView::IDC_SCHEDULE));
    EXPECT_FALSE(Visible(*pView, CRunDevOpView::IDC_DEPLOY));
    EXPECT_FALSE(Visible(*pView, CRunDevOpView::IDC_VIEW_REPORT));

    Select(1, 0, -1, 1);
    doc->UpdateAllViews(nullptr, CRunDevOpView::kHintSelectedDevice);
    EXPECT_EQ(Text(*pView, CRunDevOpView::IDC_INTERROGATE), "&Read Once");
    EXPECT_FALSE(Enabled(*pView, CRunDevOpView::IDC_LIVE_DATA));
    EXPECT_FALSE(Enabled(*pView, CRunDevOpView::IDC_SETUP));
    EXPECT_FALSE(Enabled(*pView, CRunDevOpView::IDC_SCHEDULE));

    // Any other kind keeps the caption and the schedule button as they were.
    doc->m_nCurDevIndex = 2;
    doc->UpdateAllViews(nullptr, CRunDevOpView::kHintSelectedDevice);
    EXPECT_EQ(Text(*pView, CRunDevOpView::IDC_INTERROGATE), "&Read Once");
    EXPECT_FALSE(Enabled(*pView, CRunDevOpView::IDC_SCHEDULE));
    EXPECT_FALSE(Enabled(*pView, CRunDevOpView::IDC_SETUP));
}

TEST_F(RunDevOpViewTest, WindowsNotBuiltYetSaySo)
{
    AddDeviceOfKind<CPelkTestDataSrc>("Logger", 3);
    Select(0, 0, -1, 0);
    CRunDevOpViewTestRunView* pView = OpenView();
    CUserInput::Press(*pView, CRunDevOpView::IDC_SETUP);
    CUserInput::Press(*pView, CRunDevOpView::IDC_SCHEDULE);
    pView->SendMessage(WM_COMMAND, CRunDevOpView::IDC_VIEW_REPORT);
    EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{"No DOREVOR .rql_sum report available."}));
    // Setup and Schedule are the document's: the test logger has no power
    // schedule, which stops the setup silently; the schedule sheet is not
    // there yet.
    EXPECT_EQ(CEngineFixture::shell.boxes,
              (std::vector<std::string>{"The device schedule sheet is not available yet in this version."}));
}

TEST_F(RunDevOpViewTest, DorevorDeviceShowsTheReportButton)
{
    OpenLakeSite();
    AddDevice("Dorevor", 9);
    DataSrc(1).SetDevType(CRunDevOpView::kDevTypeDorevor);
    CRunDevOpViewTestRunView* pView = OpenView();
    EXPECT_FALSE(Visible(*pView, CRunDevOpView::IDC_VIEW_REPORT));
    doc->m_nCurDevIndex = 1;
    doc->UpdateAllViews(nullptr, CRunDevOpView::kHintDeviceRefresh);
    EXPECT_TRUE(Visible(*pView, CRunDevOpView::IDC_VIEW_REPORT));
    doc->m_nCurDevIndex = 0;
    doc->UpdateAllViews(nullptr, CRunDevOpView::kHintDeviceRefresh);
    EXPECT_FALSE(Visible(*pView, CRunDevOpView::IDC_VIEW_REPORT));
}

TEST_F(RunDevOpViewTest, CalibrationMenuListsCalibratableParametersAndChecksTheCommand)
{
    OpenLakeSite();
    doc->GetDataSrc(0)->GetParmObj(1)->SetCanCalibrate(TRUE);
    CRunDevOpViewTestRunView* pView = OpenView();
    ASSERT_EQ(pView->GetCalMenu().GetMenuItemCount(), 1u);
    EXPECT_EQ(pView->GetCalMenu().GetMenuItemID(0), CRunDevOpView::ID_CALIBRATE_FIRST + 1);

    shell.diag.clear();
    pView->SendMessage(WM_COMMAND, CRunDevOpView::ID_CALIBRATE_FIRST + 9);
    pView->SendMessage(WM_COMMAND, CRunDevOpView::ID_CALIBRATE_FIRST + 0);
    EXPECT_TRUE(shell.DiagHas("Parm index out of bound."));
    EXPECT_TRUE(shell.DiagHas("Non-Calable parameter."));
    EXPECT_TRUE(responder.MessageTexts().empty());
}

TEST_F(RunDevOpViewTest, ImportGoesToTheDocumentsImportOfTheSelectedDevice)
{
    CRunDevOpViewTestRunView* pView = OpenView();
    pView->SendMessage(WM_COMMAND, CRunDevOpView::ID_FILE_IMPORT);
    EXPECT_TRUE(responder.MessageTexts().empty()) << "a project without devices does nothing";

    OpenLakeSite();
    doc->m_nCurDevIndex = 3;
    pView->SendMessage(WM_COMMAND, CRunDevOpView::ID_FILE_IMPORT);
    EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{"Error: No device selected."}));

    // The document asks for the file; cancelled, nothing is imported.
    doc->m_nCurDevIndex = 0;
    log.clear();
    responder.ClearMessageBoxes();
    pView->SendMessage(WM_COMMAND, CRunDevOpView::ID_FILE_IMPORT);
    EXPECT_TRUE(responder.MessageTexts().empty());
    EXPECT_TRUE(Entries(log, "hint 2").empty());
    EXPECT_FALSE(doc->m_bAcquiringData);
}

// A unit picked in a parameter's drop list becomes its display unit; the
// values are shown in it and the project is saved.
TEST_F(RunDevOpViewTest, PickingAUnitChangesTheDisplayUnitAndSavesTheProject)
{
    CParmTempHome home;
    home.UseAsProgramFolder(std::string(QUORIX_SOURCE_DIR) + "/resources/");
    CParmDB parmDB;
    ASSERT_TRUE(parmDB.Load());
    CParmTestServices parmLib(parmDB);
    const DWORD dwCelsius = MakeParmNID(3, 0);
    const DWORD dwFahrenheit = MakeParmNID(3, 1);
    ASSERT_GT(parmDB.GetNIDUnitCount(dwCelsius), 1);

    AddSiteOfDevices({"Sonde"});
    CParmObj* pParm = doc->GetDataSrc(0)->GetParmObj(0);
    pParm->SetDevParmNID(dwCelsius);
    pParm->SetParmNID(dwCelsius);
    pParm->SetPrecision(1);
    caches.push_back(std::make_unique<CParmData>(16));
    pParm->SetParmData(caches.back().get());
    Arrive(0, 0, kSampleTime, 20.0);
    Select(0, 0, -1, 0);
    CRunDevOpViewTestRunView* pView = OpenView();
    MyCug& grid = pView->GetGrid();

    CUGCell unitCell;
    grid.GetCell(0, 1, &unitCell);
    EXPECT_EQ(unitCell.GetCellType(), UGCT_DROPLIST);
    EXPECT_EQ(MyCug::DropListEntryIndex(unitCell.GetLabelText(), parmDB.GetNIDItemName(dwFahrenheit)), 1);
    EXPECT_EQ(grid.QuickGetText(1, 0), " 20.0");

    log.clear();
    EXPECT_EQ(pView->SendMessage(MyCug::WM_GRID_DROPLIST_CHOICE, 0, 1), 1);
    EXPECT_EQ(pParm->GetParmNID(), dwFahrenheit);
    EXPECT_EQ(grid.QuickGetText(0, 1), "(" + parmDB.GetNIDItemName(dwFahrenheit) + ") ");
    EXPECT_EQ(grid.QuickGetText(1, 0), " 68.0");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Entries(log, "save"), (CallLog{std::string("save ") + kProjectPath}));

    // The unit already shown: nothing changes, but the cell, the values and
    // the file are written again.
    doc->SetModifiedFlag(FALSE);
    EXPECT_EQ(pView->SendMessage(MyCug::WM_GRID_DROPLIST_CHOICE, 0, 1), 1);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(Entries(log, "save").size(), 2u);

    // Entries and parameters that do not exist are refused without effect.
    EXPECT_EQ(pView->SendMessage(MyCug::WM_GRID_DROPLIST_CHOICE, 0, 99), 0);
    EXPECT_EQ(pView->SendMessage(MyCug::WM_GRID_DROPLIST_CHOICE, 5, 0), 0);
    EXPECT_EQ(Entries(log, "save").size(), 2u);
    EXPECT_EQ(pParm->GetParmNID(), dwFahrenheit);
}

// The document closes its frames when a close was asked for while the
// device was read; the view goes with its frame and must not be touched
// after the interrogation returns.
TEST_F(RunDevOpViewTest, AProjectClosedWhileTheDeviceIsReadTakesTheViewWithIt)
{
    OpenLakeSite();
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Lake", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 700)));
    auto* pView = new CRunDevOpViewTestRunView;
    ASSERT_TRUE(pView->CreateView(pFrame, AFX_IDW_PANE_FIRST, nullptr));
    doc->AddView(pView);
    pView->OnInitialUpdate();
    QPointer<QWidget> viewWindow(pView->m_hWnd);
    parmSrcs[0]->whileReading = [this] { RequestClose(); };

    pView->SendMessage(WM_COMMAND, CRunDevOpView::IDC_INTERROGATE);

    EXPECT_TRUE(docDeleted);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewWindow.isNull());
}

TEST_F(RunDevOpViewTest, CalibrationItemsStayInsideTheirCommandRange)
{
    OpenLakeSite();
    CBaseDataSrc* pDataSrc = doc->GetDataSrc(0);
    while (pDataSrc->GetParmObjCount() < CRunDevOpView::kMaxCalibrateParms + 4)
        pDataSrc->InsertParmObj(new CParmObj, -1);
    for (int i = 0; i < pDataSrc->GetParmObjCount(); ++i)
        pDataSrc->GetParmObj(i)->SetCanCalibrate(TRUE);
    CRunDevOpViewTestRunView* pView = OpenView();

    CMenu& menu = pView->GetCalMenu();
    ASSERT_EQ(menu.GetMenuItemCount(), static_cast<UINT>(CRunDevOpView::kMaxCalibrateParms));
    EXPECT_EQ(menu.GetMenuItemID(CRunDevOpView::kMaxCalibrateParms - 1), CRunDevOpView::ID_CALIBRATE_LAST);
}

TEST_F(RunDevOpViewTest, TheReportsInTheProjectsDataFolderAreListedByName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath("Lake.Data"));
    for (const char* name : {"Lake.Data/2026-06-02.rql_sum", "Lake.Data/2026-06-01.rql_sum", "Lake.Data/notes.txt"}) {
        QFile report(folder.filePath(name));
        ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    }
    doc->SetPathName(folder.filePath("Lake.qpr").toUtf8().constData(), FALSE);
    OpenLakeSite();
    CRunDevOpViewTestRunView* pView = OpenView();

    std::vector<CString> listed;
    responder.ExpectWindow([&listed](CWnd& window) {
        auto* list = static_cast<CListBox*>(window.GetDlgItem(CViewDOREVORReportDlg::IDC_REPORT_LIST));
        for (int i = 0; i < list->GetCount(); ++i) {
            CString text;
            list->GetText(i, text);
            listed.push_back(text);
        }
        CUserInput::Press(window, CViewDOREVORReportDlg::IDC_CLOSE);
    });
    pView->SendMessage(WM_COMMAND, CRunDevOpView::IDC_VIEW_REPORT);
    EXPECT_EQ(listed, (std::vector<CString>{"2026-06-01.rql_sum", "2026-06-02.rql_sum"}));
    EXPECT_TRUE(responder.MessageTexts().empty());
}

} // namespace
