// The Sensor step of the project setup wizard played as a user would
// through Project > Setup Device Wizard on the sample project: what Add
// refuses and says, in the order it checks; an analog sensor added to a
// logger through its sheet, with its node, parameters, channel records and
// unique id; a sensor the logger refuses, which leaves the project as it
// was; and the questions of Next when the project has no logger or no
// sensor.

#include "tests/shell/SampleProjectFixture.h"
#include "tests/shell/SampleLoggerPair.h"
#include "tests/shell/ProjectMapTestSupport.h"
#include "tests/shell/SiteTreeClicks.h"

#include "core/CTimeStampData.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "model/CKiv_DevLib.h"
#include "model/DevLibServices.h"
#include "setup/CKiv2_ProjSetupSht.h"
#include "setup/CKiv2_SetupCalcParmPg.h"
#include "setup/CKiv2_SetupQuorixCalcParmPg.h"
#include "setup/CKiv2_SetupDumbSensorPg.h"
#include "setup/CKiv2_SetupModbusSensorPg.h"
#include "setup/CKiv2_SetupSerialSensorPg.h"
#include "shell/CMainFrame.h"
#include "shell/CNavigatorBar.h"
#include "shell/CQuorixApp.h"
#include "platform/ui/CommonDialogs.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

namespace {

using ProjectSetupSensorPageBasePg = CKiv2_ProjSetup_BasePg;
using SensorPg = CKiv2_ProjSetup_SensorPg;
using projectmaptest::ChooseCom3;
using projectmaptest::ClickDevice;
using projectmaptest::ClickSite;
using projectmaptest::PickDevice;

constexpr DWORD k420mA = 0x00270010;
constexpr DWORD k020mA = 0x00270011;
constexpr DWORD kWeatherStation = 0x00130003; // a primary device
constexpr DWORD kWXT510 = 0x00130001;         // a bifunction device
constexpr DWORD kLevelSensor = 0x00120000;    // no connection to a logger
constexpr DWORD kCDOM = 0x0010010E;           // a serial smart sensor
constexpr DWORD kProjectSetupSensorPageComputer = 0x002D0000;
constexpr DWORD kFileImport = 0x001D0010;
constexpr DWORD kPelk = 0x00100001;
constexpr DWORD kWindPair = 0x00270014;
constexpr DWORD kModbusRTU = 0x001D0099;
constexpr DWORD kNMEA0183 = 0x0027001C;
constexpr DWORD kLevelToFlow = 0x002F0000;
constexpr DWORD kBlend = 0x002F0100;
// The parameter group of wind directions.
constexpr DWORD kDirectionGroup = 48;
// No parameter of the library: a logger refuses it.
constexpr DWORD kUnknownParm = 0x7FFF0000;

const char* const kNoSensorQuestion =
    "No sensor exists in the project.  If you want to add a new sensor, select 'Yes' then follow the instruction "
    "on top of this wizard.\n\nDo you want to go back and add sensor to the project?";
const char* const kNoLoggerQuestion =
    "No data logger exists in the project.  If you want to add a new data logger to the project, select 'Yes' "
    "then follow the instruction on top of the wizard.\n\nDo you want to go back and add data logger to the "
    "project?";

CKiv2_ProjSetupSht& ProjectSetupSensorPageWizard(CWnd& window)
{
    return static_cast<CKiv2_ProjSetupSht&>(window);
}

CKiv_DevLibNode& LibraryEntry(DWORD dwNID)
{
    CKiv_DevLibNode* pEntry = GetDevLibServices().GetDevLib()->FindDevLibNode(dwNID);
    if (pEntry == nullptr)
        throw std::runtime_error("no library entry " + std::to_string(dwNID));
    return *pEntry;
}

// A primary device hung into the site as the Logger page would.
CKiv_DevNode& AddPrimary(CKiv2_SiteObj& site, DWORD dwNID, int nDataSrcIdx)
{
    auto* pNode = new CKiv_DevNode(dwNID, CAT_PRIMARY);
    pNode->GetLibNode().CopyFrom(LibraryEntry(dwNID));
    pNode->SetDataSrcIdx(nDataSrcIdx);
    site.AddDevNode(pNode);
    return *pNode;
}

// A 4-20 mA scaling on a single-ended input of the logger.
void GiveScaling(CKiv_DevParm& parm, int nInput)
{
    parm.m_nConnType = DEVCONN_SE;
    parm.m_nDevAddr = nInput;
    parm.m_ArgList.DeleteAll();
    for (float fValue : {4.0f, 0.0f, 20.0f, 100.0f}) {
        auto* pArg = new CKiv_DevArg;
        pArg->m_fValue = fValue;
        parm.m_ArgList.Add(pArg);
    }
}

C420maConfigPtrArray& Channels(CBaseDataSrc& logger)
{
    return dynamic_cast<CKorvaneConfig&>(*logger.GetDevConfig()).Get420maConfigs();
}

// The analog sheet: the sensor on an input of the logger (the item of the
// input list; -1 keeps the one it opens with), then Finish.
CScriptedResponder::WindowAction FinishAnalogSheet(int nInput = -1, const char* screenshot = nullptr)
{
    return [nInput, screenshot](CWnd& window) {
        CWnd& page = *static_cast<CPropertySheet&>(window).GetActivePage();
        if (nInput >= 0)
            CUserInput::Choose(page, CKiv2_SetupDumbSensorPg::IDC_CHANNEL, nInput);
        if (screenshot != nullptr)
            quorix_test::SaveScreenshot(window.m_hWnd, screenshot);
        CUserInput::Press(window, ID_WIZFINISH);
    };
}

class ProjectSetupSensorPageTest : public SampleProjectTest {
protected:
    void SetUp() override
    {
        SampleProjectTest::SetUp();
        doc = OpenSample();
        ASSERT_NE(doc, nullptr) << DiagText();
        site = doc->m_SiteArray.GetSiteAt(0);
        logger = site->GetDev(0);
        loggerSrc = doc->GetDataSrc(logger->GetDataSrcIdx());
        loggerSrc->SetReprogramRequired(FALSE);
        doc->ClearFlagBit(0);
    }

    // Project > Setup Device Wizard; the action starts on the Sensor page
    // and the wizard is closed after it.
    void RunOnSensorPage(std::function<void(CKiv2_ProjSetupSht&, SensorPg&)> action)
    {
        responder.ExpectWindow([action](CWnd& window) {
            for (int i = 0; i < 3; ++i)
                CUserInput::Press(window, ID_WIZNEXT);
            CKiv2_ProjSetupSht& sheet = ProjectSetupSensorPageWizard(window);
            ASSERT_EQ(sheet.GetActivePage(), &sheet.m_sensorPg);
            action(sheet, sheet.m_sensorPg);
            CUserInput::Press(window, IDCANCEL);
        });
        app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixDoc::kCmdSetupDeviceWizard, 0);
    }

    std::vector<DWORD> LoggerParms() const
    {
        CDWordArray nids;
        loggerSrc->GetParmNIDList(nids);
        return std::vector<DWORD>(nids.GetData(), nids.GetData() + nids.GetSize());
    }

    CQuorixDoc* doc = nullptr;
    CKiv2_SiteObj* site = nullptr;
    CKiv_DevNode* logger = nullptr;
    CBaseDataSrc* loggerSrc = nullptr;
};

// The Document button's tool tip as the string table holds it.
std::string DocumentTip()
{
    CString text;
    text.LoadString(SensorPg::IDS_DOCUMENT_TIP);
    return text.GetStdString();
}

// The page opens on a logger of the project, its controls saying what
// they are for.
TEST_F(ProjectSetupSensorPageTest, PageOpensOnALoggerWithItsToolTips)
{
    const std::string documentTip = DocumentTip();
    ASSERT_FALSE(documentTip.empty());
    struct Tip {
        int nID;
        const char* text;
    };
    const Tip tips[] = {
        {ProjectSetupSensorPageBasePg::IDC_NAME_LABEL, "Optional sensor name"},
        {ProjectSetupSensorPageBasePg::IDC_DESC_LABEL, "Optional sensor description"},
        {ProjectSetupSensorPageBasePg::IDC_PROJECT_MAP, "Project Map"},
        {ProjectSetupSensorPageBasePg::IDC_ADD, "Add new sensor to the selected data logger on the Project Map"},
        {ProjectSetupSensorPageBasePg::IDC_DELETE, "Remove the selected site, data logger or sensor"},
        {ProjectSetupSensorPageBasePg::IDC_UP, "Move the selected site, data logger or sensor up"},
        {ProjectSetupSensorPageBasePg::IDC_DOWN, "Move the selected site, data logger or sensor down"},
        {ProjectSetupSensorPageBasePg::IDC_NAME, "Optional sensor name"},
        {ProjectSetupSensorPageBasePg::IDC_DESC, "Optional sensor description"},
        {ProjectSetupSensorPageBasePg::IDC_MFG, "Click the down arrow for a list of sensor manufacturer"},
        {ProjectSetupSensorPageBasePg::IDC_DEVICES, "Select a sensor to add to the highlighted data logger on the Project Map"},
        {ProjectSetupSensorPageBasePg::IDC_DOCUMENT, documentTip.c_str()},
    };
    std::vector<std::string> shown;
    bool bLoggerHighlighted = false;
    RunOnSensorPage([&](CKiv2_ProjSetupSht&, SensorPg& page) {
        const CKiv2_SiteTreeAddr* pAddr = page.GetSiteTree().GetSelItemAddr();
        bLoggerHighlighted = pAddr != nullptr && pAddr->IsDeviceItemAddr();
        for (const Tip& tip : tips)
            shown.push_back(page.GetDlgItem(tip.nID)->m_hWnd->toolTip().toStdString());
        quorix_test::SaveScreenshot(page.GetParent()->m_hWnd, "ProjectSetupSensor-page.png");
    });
    EXPECT_TRUE(bLoggerHighlighted) << "the first logger is highlighted for Add";
    ASSERT_EQ(shown.size(), std::size(tips));
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], tips[i].text) << tips[i].nID;
}

// Each refusal of Add, in the order Add checks: the device list first,
// then the highlighted item, then the device it names, then the sensor;
// none adds a node or touches the logger.
TEST_F(ProjectSetupSensorPageTest, AddSaysWhyItRefuses)
{
    CKiv_DevNode& import = AddPrimary(*site, kFileImport, logger->GetDataSrcIdx());
    CKiv_DevNode& computer = AddPrimary(*site, kProjectSetupSensorPageComputer, -1);
    const std::vector<DWORD> parmsBefore = LoggerParms();
    const int nChannelsBefore = Channels(*loggerSrc).GetSize();
    const int nSensorsBefore = logger->GetChildCount();

    struct Step {
        CKiv_DevNode* pHighlight; // null: the site
        DWORD dwSensor;           // 0: nothing chosen in the device list
        bool bAnalogSheet;
        CString message;
    };
    const Step steps[] = {
        {logger, 0, false, "Please select a sensor to add."},
        {nullptr, k420mA, false, "Please select a data logger to add sensor to."},
        {logger, kWeatherStation, false,
         "Can't add primary device only as sensor.  Please add it to 'Quorix Computer' or as data logger."},
        {&import, k420mA, false,
         "The selected device is not an Pelk data logger.  Sensors can only be added to Pelk data logger."},
        {logger, kLevelSensor, false, "Unsupported sensor."},
        {logger, kCDOM, false, "(sheet cancelled)"},
        {logger, k020mA, true, "Unsupported device type."},
        {&computer, k420mA, false, "The '4-20mA' sensor can not be added to 'Computer' device."},
        {&computer, kWXT510, false, "(sheet cancelled)"},
    };
    std::vector<CString> shown;
    RunOnSensorPage([&](CKiv2_ProjSetupSht&, SensorPg& page) {
        for (const Step& step : steps) {
            responder.ClearMessageBoxes();
            if (step.pHighlight != nullptr)
                ClickDevice(page, *doc, *step.pHighlight);
            else
                ClickSite(page, *site);
            if (step.dwSensor != 0) {
                PickDevice(page, step.dwSensor);
            } else {
                auto* pList = static_cast<CListCtrl*>(page.GetDlgItem(ProjectSetupSensorPageBasePg::IDC_DEVICES));
                for (int i = 0; i < pList->GetItemCount(); ++i)
                    pList->SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
            }
            if (step.bAnalogSheet)
                responder.ExpectWindow(FinishAnalogSheet(-1, "ProjectSetupSensor-0-20mA-sheet.png"));
            // The sensor's sheet opens; the user cancels it.
            bool bCancelled = false;
            if (step.message == "(sheet cancelled)") {
                responder.ExpectWindow([&bCancelled](CWnd& window) {
                    bCancelled = true;
                    CUserInput::Press(window, IDCANCEL);
                });
            }
            CUserInput::Press(page, ProjectSetupSensorPageBasePg::IDC_ADD);
            const std::vector<CString> texts = responder.MessageTexts();
            shown.push_back(bCancelled && texts.empty() ? CString("(sheet cancelled)")
                            : texts.empty()             ? CString("(nothing)")
                                                        : texts.back());
        }
        quorix_test::SaveScreenshot(page.GetParent()->m_hWnd, "ProjectSetupSensor-refused.png");
    });
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    ASSERT_EQ(shown.size(), std::size(steps));
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], steps[i].message) << i;
    EXPECT_EQ(logger->GetChildCount(), nSensorsBefore);
    for (const CKiv_DevNode* pNode : {&import, &computer})
        EXPECT_EQ(pNode->GetChildCount(), 0);
    EXPECT_EQ(LoggerParms(), parmsBefore);
    EXPECT_EQ(Channels(*loggerSrc).GetSize(), nChannelsBefore);
    EXPECT_FALSE(loggerSrc->IsReprogramRequired());
}

// Two 4-20 mA sensors added in a row to the highlighted logger: each node
// hangs under the logger with its name, its parameter in the logger's data
// source, one address to it and a channel record; the logger must be
// programmed again, the project is marked changed, and each sensor takes
// the logger's next unique id while there is one to give (-1: none).
TEST_F(ProjectSetupSensorPageTest, AnalogSensorsGoIntoTheLoggerAtOnce)
{
    const std::vector<DWORD> parmsBefore = LoggerParms();
    const int nChannelsBefore = Channels(*loggerSrc).GetSize();
    const int nSensorsBefore = logger->GetChildCount();
    loggerSrc->SetNextSensorID(7);
    bool bLoggerHighlighted = false;
    RunOnSensorPage([&](CKiv2_ProjSetupSht&, SensorPg& page) {
        ClickDevice(page, *doc, *logger);
        PickDevice(page, k420mA);
        CUserInput::Type(page, ProjectSetupSensorPageBasePg::IDC_NAME, "Inlet level");
        CUserInput::Type(page, ProjectSetupSensorPageBasePg::IDC_DESC, "Pressure transducer");
        responder.ExpectWindow(FinishAnalogSheet(-1, "ProjectSetupSensor-analog-sheet.png"));
        CUserInput::Press(page, ProjectSetupSensorPageBasePg::IDC_ADD);
        const CKiv2_SiteTreeAddr* pAddr = page.GetSiteTree().GetSelItemAddr();
        bLoggerHighlighted = pAddr != nullptr && pAddr->IsDeviceItemAddr() && pAddr->m_nDevIdx == 0;
        loggerSrc->SetNextSensorID(-1);
        CUserInput::Type(page, ProjectSetupSensorPageBasePg::IDC_NAME, "Outlet level");
        responder.ExpectWindow(FinishAnalogSheet(1));
        CUserInput::Press(page, ProjectSetupSensorPageBasePg::IDC_ADD);
        quorix_test::SaveScreenshot(page.GetParent()->m_hWnd, "ProjectSetupSensor-added.png");
    });
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_TRUE(responder.MessageTexts().empty()) << ::testing::PrintToString(responder.MessageTexts());
    EXPECT_TRUE(bLoggerHighlighted) << "the logger is highlighted again for the next sensor";

    ASSERT_EQ(logger->GetChildCount(), nSensorsBefore + 2);
    const int nFirstParm = static_cast<int>(parmsBefore.size());
    struct Expected {
        const char* name;
        int nSensorUID;
    };
    const Expected expected[] = {{"Inlet level", 7}, {"Outlet level", -1}};
    for (int i = 0; i < 2; ++i) {
        const CKiv_DevNode& sensor = *logger->GetChild(nSensorsBefore + i);
        EXPECT_EQ(sensor.GetName(), expected[i].name);
        EXPECT_EQ(sensor.GetCategory(), CAT_SECONDARY);
        EXPECT_EQ(sensor.GetDevNID(), k420mA);
        EXPECT_EQ(sensor.GetDataSrcIdx(), logger->GetDataSrcIdx());
        EXPECT_EQ(sensor.GetParent(), logger);
        EXPECT_EQ(sensor.m_nSensorUID, expected[i].nSensorUID);
        ASSERT_EQ(sensor.GetParmAddrCount(), 1);
        EXPECT_EQ(sensor.GetParmAddr(0)->m_nDataSrcIdx, logger->GetDataSrcIdx());
        EXPECT_EQ(sensor.GetParmAddr(0)->m_nParmIdx, nFirstParm + i);
        EXPECT_EQ(sensor.GetLibNode().GetConnType(), LibraryEntry(k420mA).GetSecConn().m_nConnType)
            << "wired through its secondary connection";
    }
    EXPECT_EQ(logger->GetChild(nSensorsBefore)->GetDesc(), "Pressure transducer");
    EXPECT_EQ(loggerSrc->GetNextSensorID(), -1) << "8 after the first, then left as set";

    std::vector<DWORD> parmsAfter = parmsBefore;
    const DWORD dwParm = LibraryEntry(k420mA).GetDefParmList().GetAt(0)->m_dwNID;
    parmsAfter.insert(parmsAfter.end(), {dwParm, dwParm});
    EXPECT_EQ(LoggerParms(), parmsAfter);
    ASSERT_EQ(Channels(*loggerSrc).GetSize(), nChannelsBefore + 2);
    const C420maConfig& record = *Channels(*loggerSrc).GetAt(nChannelsBefore);
    ASSERT_EQ(record.GetNumParm(), 1);
    EXPECT_EQ(record.GetParmIDs().GetAt(0), dwParm);
    EXPECT_TRUE(loggerSrc->IsReprogramRequired());
    EXPECT_NE(doc->m_dwFlags & 1u, 0u) << "the project's configuration changed";
}

// A sensor whose second parameter the logger refuses: its sheet is
// finished, but Add ends without a node, and the parameter and channel
// record of its first parameter, already in the logger, are gone again.
TEST_F(ProjectSetupSensorPageTest, RefusedSensorLeavesTheLoggerAsItWas)
{
    CKiv_DevLibNode& entry = LibraryEntry(k420mA);
    auto* pRefused = new CKiv_DevParm(kUnknownParm);
    GiveScaling(*pRefused, 1);
    entry.GetDefParmList().Add(pRefused);
    const std::vector<DWORD> parmsBefore = LoggerParms();
    const int nChannelsBefore = Channels(*loggerSrc).GetSize();
    const int nSensorIDBefore = loggerSrc->GetNextSensorID();
    const int nSensorsBefore = logger->GetChildCount();
    int nSelectedInSheet = -1;
    RunOnSensorPage([&](CKiv2_ProjSetupSht&, SensorPg& page) {
        ClickDevice(page, *doc, *logger);
        PickDevice(page, k420mA);
        responder.ExpectWindow([&](CWnd& window) {
            CWnd& sheetPage = *static_cast<CPropertySheet&>(window).GetActivePage();
            nSelectedInSheet = static_cast<CListBox*>(sheetPage.GetDlgItem(CKiv2_SetupDumbSensorPg::IDC_SELECTED))
                                   ->GetCount();
            CUserInput::Press(window, ID_WIZFINISH);
        });
        CUserInput::Press(page, ProjectSetupSensorPageBasePg::IDC_ADD);
    });
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(nSelectedInSheet, 2) << "both parameters reached the sheet";
    EXPECT_EQ(logger->GetChildCount(), nSensorsBefore);
    EXPECT_EQ(LoggerParms(), parmsBefore);
    EXPECT_EQ(loggerSrc->GetParmObjCount(), static_cast<int>(parmsBefore.size()));
    EXPECT_EQ(Channels(*loggerSrc).GetSize(), nChannelsBefore);
    EXPECT_FALSE(loggerSrc->IsReprogramRequired());
    EXPECT_EQ(loggerSrc->GetNextSensorID(), nSensorIDBefore);
}

// A level-to-flow parameter: its sheet offers the logger's parameters, and
// the source and lookup entry chosen there reach the logger's calculated
// channel.
TEST_F(ProjectSetupSensorPageTest, ALevelToFlowParameterGoesThroughItsSheetIntoTheLogger)
{
    using CalcPg = CKiv2_SetupCalcParmPg;
    const std::vector<DWORD> parmsBefore = LoggerParms();
    ASSERT_GE(parmsBefore.size(), 2u);
    const int nChannelsBefore = Channels(*loggerSrc).GetSize();
    const int nSensorsBefore = logger->GetChildCount();
    size_t nOffered = 0;
    RunOnSensorPage([&](CKiv2_ProjSetupSht&, SensorPg& page) {
        ClickDevice(page, *doc, *logger);
        PickDevice(page, kLevelToFlow);
        responder.ExpectWindow([&](CWnd& window) {
            CWnd& sheetPage = *static_cast<CPropertySheet&>(window).GetActivePage();
            nOffered = static_cast<CComboBox*>(sheetPage.GetDlgItem(CalcPg::IDC_SOURCE1))->GetCount();
            CUserInput::Choose(sheetPage, CalcPg::IDC_SOURCE1, 1);
            responder.ExpectWindow([](CWnd& entry) {
                CUserInput::Type(entry, 2625, "2");
                CUserInput::Type(entry, 2627, "30");
                CUserInput::Press(entry, IDOK);
            });
            CUserInput::Choose(sheetPage, CalcPg::IDC_TABLE, 0);
            CUserInput::Press(sheetPage, CalcPg::IDC_EDIT_ENTRY);
            quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetupSensor-level-to-flow-sheet.png");
            // The source may be no level: the user takes it anyway.
            responder.AnswerMessageBox(IDYES);
            CUserInput::Press(window, ID_WIZFINISH);
        });
        CUserInput::Press(page, ProjectSetupSensorPageBasePg::IDC_ADD);
    });
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(nOffered, parmsBefore.size());
    ASSERT_EQ(logger->GetChildCount(), nSensorsBefore + 1);
    const CKiv_DevLibNode& entry = logger->GetChild(nSensorsBefore)->GetLibNode();
    EXPECT_EQ(entry.GetDevNID(), kLevelToFlow);
    EXPECT_EQ(entry.m_nCalcSrc1, 1);
    ASSERT_EQ(Channels(*loggerSrc).GetSize(), nChannelsBefore + 1);
    C420maConfig& record = *Channels(*loggerSrc).GetAt(nChannelsBefore);
    EXPECT_EQ(record.m_nType, C420maConfig::TypeCalculated);
    ASSERT_EQ(record.GetLookupTable().GetSize(), 1);
    EXPECT_EQ(record.GetLookupTable().GetEntry(0)->m_fInput, 2.0f);
    EXPECT_EQ(record.GetLookupTable().GetEntry(0)->m_fOutput, 30.0f);
    EXPECT_TRUE(loggerSrc->IsReprogramRequired());
}

// A blend the program computes: its sheet takes two of the logger's
// parameters and the flow file, and the logger gains the derived
// parameter.
TEST_F(ProjectSetupSensorPageTest, ABlendParameterGoesThroughItsSheetIntoTheLogger)
{
    using QuorixPg = CKiv2_SetupQuorixCalcParmPg;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const CString flowFile(QDir(folder.path()).filePath("flows.csv").toUtf8().constData());
    QFile file(QString::fromUtf8(flowFile.GetString()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const std::vector<DWORD> parmsBefore = LoggerParms();
    ASSERT_GE(parmsBefore.size(), 2u);
    const int nSensorsBefore = logger->GetChildCount();
    RunOnSensorPage([&](CKiv2_ProjSetupSht&, SensorPg& page) {
        ClickDevice(page, *doc, *logger);
        PickDevice(page, kBlend);
        responder.ExpectWindow([&](CWnd& window) {
            CWnd& sheetPage = *static_cast<CPropertySheet&>(window).GetActivePage();
            CUserInput::Choose(sheetPage, QuorixPg::kInputIDs[0], 0);
            CUserInput::Choose(sheetPage, QuorixPg::kInputIDs[1], 1);
            CUserInput::Type(sheetPage, QuorixPg::IDC_FILE, flowFile);
            quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetupSensor-blend-sheet.png");
            // The inputs may be no TDS: the user takes them anyway.
            responder.AnswerMessageBox(IDYES);
            CUserInput::Press(window, ID_WIZFINISH);
        });
        CUserInput::Press(page, ProjectSetupSensorPageBasePg::IDC_ADD);
    });
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    ASSERT_EQ(logger->GetChildCount(), nSensorsBefore + 1);
    const CKiv_DevArgArray& args = logger->GetChild(nSensorsBefore)->GetLibNode().GetArgList();
    ASSERT_GE(args.GetSize(), 3);
    EXPECT_EQ(args.GetAt(0)->m_fValue, 0.0f);
    EXPECT_EQ(args.GetAt(1)->m_fValue, 1.0f);
    EXPECT_EQ(args.GetAt(2)->m_strValue, flowFile);
    EXPECT_EQ(LoggerParms().size(), parmsBefore.size() + 1) << "the derived parameter";
}

// A project with a sensor (the sample as shipped) is not asked; Next asks
// to go back when the project has no sensor (Yes stays on the page) or no
// logger at all (Yes goes back to the Logger page); No moves on to the
// Output page either way.
TEST_F(ProjectSetupSensorPageTest, NextAsksForWhatTheProjectLacks)
{
    struct Leave {
        int nAnswer;
        CString question; // empty: none asked
        int nPage;        // 2 Logger, 3 Sensor, 4 Output
    };
    struct Shown {
        CString question;
        int nPage;
    };
    // Next on the Sensor page with the answer; back on it afterwards.
    auto leave = [this](CKiv2_ProjSetupSht& sheet, const Leave& step) {
        responder.ClearMessageBoxes();
        if (!step.question.IsEmpty())
            responder.AnswerMessageBox(step.nAnswer);
        CUserInput::Press(sheet, ID_WIZNEXT);
        const std::vector<CString> texts = responder.MessageTexts();
        Shown shown{texts.empty() ? CString() : texts.front(), sheet.GetActiveIndex()};
        sheet.SetActivePage(&sheet.m_sensorPg);
        return shown;
    };
    const Leave noSensor[] = {{IDYES, kNoSensorQuestion, 3}, {IDNO, kNoSensorQuestion, 4}};
    const Leave withSensor[] = {{IDYES, "", 4}};
    const Leave noLogger[] = {{IDYES, kNoLoggerQuestion, 2}, {IDNO, kNoLoggerQuestion, 4}};
    std::vector<Shown> shown;
    RunOnSensorPage([&](CKiv2_ProjSetupSht& sheet, SensorPg& page) {
        for (const Leave& step : withSensor)
            shown.push_back(leave(sheet, step));
        // Every sensor taken out of the project.
        for (int d = 0; d < site->GetDevCount(); ++d) {
            while (site->GetDev(d)->GetChildCount() > 0)
                delete site->GetDev(d)->RemoveChild(0);
        }
        for (const Leave& step : noSensor)
            shown.push_back(leave(sheet, step));
        // Every logger removed from the project.
        while (site->GetDevCount() > 0) {
            ClickDevice(page, *doc, *site->GetDev(0));
            responder.AnswerMessageBox(IDYES);
            CUserInput::Press(page, ProjectSetupSensorPageBasePg::IDC_DELETE);
        }
        for (const Leave& step : noLogger)
            shown.push_back(leave(sheet, step));
    });
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    std::vector<Leave> expected(std::begin(withSensor), std::end(withSensor));
    expected.insert(expected.end(), std::begin(noSensor), std::end(noSensor));
    expected.insert(expected.end(), std::begin(noLogger), std::end(noLogger));
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].question, expected[i].question) << i;
        EXPECT_EQ(shown[i].nPage, expected[i].nPage) << i;
    }
}

// The item of a combo box whose text is the text, or -1.
int ItemOf(CWnd& page, int nID, const char* text)
{
    auto* pCombo = static_cast<CComboBox*>(page.GetDlgItem(nID));
    for (int i = 0; i < pCombo->GetCount(); ++i) {
        CString item;
        pCombo->GetLBText(i, item);
        if (item == text)
            return i;
    }
    return -1;
}

// A sheet whose port is the row of the text, then Finish; the rows it
// offered go to rows.
CScriptedResponder::WindowAction FinishOnPort(int nPortID, const char* port, std::vector<std::string>& rows)
{
    return [nPortID, port, &rows](CWnd& window) {
        CWnd& page = *static_cast<CPropertySheet&>(window).GetActivePage();
        auto* pCombo = static_cast<CComboBox*>(page.GetDlgItem(nPortID));
        for (int i = 0; i < pCombo->GetCount(); ++i) {
            CString item;
            pCombo->GetLBText(i, item);
            rows.push_back(item.GetString());
        }
        if (const int nRow = ItemOf(page, nPortID, port); nRow >= 0)
            CUserInput::Choose(page, nPortID, nRow);
        CUserInput::Press(window, ID_WIZFINISH);

    };
}

// The wind pair's sheet: speed on one input, direction on another.
CScriptedResponder::WindowAction FinishWindSheet(int nSpeedInput, int nDirectionInput)
{
    using Pg = CKiv2_SetupDumbSensorPg;
    return [nSpeedInput, nDirectionInput](CWnd& window) {
        CWnd& page = *static_cast<CPropertySheet&>(window).GetActivePage();
        CUserInput::Choose(page, Pg::IDC_CHANNEL, nSpeedInput);
        CUserInput::Choose(page, Pg::IDC_SELECTED, 1);
        CUserInput::Choose(page, Pg::IDC_CHANNEL, nDirectionInput);
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetupSensor-e2e-wind.png");
        CUserInput::Press(window, ID_WIZFINISH);

    };
}

class ProjectSetupSensorEndToEndTest : public QuorixAppTest {
protected:
    // Property on the site tree's item of the label.
    void PropertyOf(const CString& label)
    {
        sitetreeclicks::ChooseOnItem(*app->m_pMainWnd, label, CKiv2_SiteTreeCtrl::ID_TREE_PROPERTY);
    }
};

// End to end through the running program: File > New Project builds a
// site with a logger on COM3, the Sensor page adds a 4-20 mA sensor on
// AD2, a wind speed and direction pair, a Modbus RTU sensor and an NMEA
// 0183 sensor through their sheets, and Program Pelk writes the logger's
// channels, which the simulated logger takes. The program started again
// opens the project with the four sensors and an interrogation stores the
// logger's readings; Property on the 4-20 mA sensor
// leaves the file as it was on Cancel, and on OK with a new scaling flags
// the logger for programming and saves.
TEST_F(ProjectSetupSensorEndToEndTest, NewProjectSensorsAddedAndProgrammed)
{
    // The logger takes the channel program and holds a day's last hour of
    // records of the four channels the sensors make: 4-20 mA (one value),
    // the wind pair (two), Modbus (one) and NMEA 0183 (two).
    CSimProcess sim;
    TestFolder simFolder;
    const fs::path valuesFile = simFolder.Path() / "inlet.txt";
    {
        constexpr long kStep = 900;
        const long start = static_cast<long>(std::time(nullptr)) / kStep * kStep - 3 * kStep;
        const std::string memory = "logch=0:1/25:2/12:1/17:2,logn=4,logstart=" + std::to_string(start) +
                                   ",logstep=" + std::to_string(kStep) + ",logvalues=" + valuesFile.string();
        std::string error;
        ASSERT_TRUE(sim.Start(QUORIX_SOURCE_DIR "/tests/sim/prog_sim.py",
                              {"--device", "addr=5,id=4660,model=800,ver=1/5," + memory}, error))
            << error;
    }
    CScopedEnv com3("QUORIX_COM3", sim.PtyPath());
    ASSERT_TRUE(Start({"/nodoc"}));
    const fs::path path = UsersFolder() / "North.qpr";
    responder.ExpectCommonDialog([path](CCommonDialog& dialog) {
        static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(path.c_str())});
        return IDOK;
    });
    std::vector<std::string> modbusRows;
    std::vector<std::string> nmeaRows;
    std::vector<CString> addMessages;
    std::vector<CString> programMessages;
    std::vector<int> channelTypes;
    std::vector<int> channelInputs;
    int nSensors = -1;
    BOOL bReprogramAfter = TRUE;
    responder.ExpectWindow([&](CWnd& window) {
        CKiv2_ProjSetupSht& sheet = ProjectSetupSensorPageWizard(window);
        CQuorixDoc& doc = *sheet.GetDocument();
        CUserInput::Press(window, ID_WIZNEXT);
        CUserInput::Type(sheet.m_sitePg, ProjectSetupSensorPageBasePg::IDC_NAME, "North");
        CUserInput::Press(window, ID_WIZNEXT);
        ASSERT_EQ(sheet.GetActivePage(), &sheet.m_loggerPg);
        CKiv2_SiteObj& north = *doc.m_SiteArray.GetSiteAt(0);
        ClickSite(sheet.m_loggerPg, north);
        PickDevice(sheet.m_loggerPg, kPelk);
        CUserInput::Type(sheet.m_loggerPg, ProjectSetupSensorPageBasePg::IDC_NAME, "North inlet");
        responder.ExpectWindow([](CWnd& loggerSheet) {
            CWnd& page = *static_cast<CPropertySheet&>(loggerSheet).GetActivePage();
            ChooseCom3(page);
            CUserInput::Type(page, CKiv2_SetupLoggerPg::IDC_LOGGER_ADDR, "5");
            CUserInput::Press(loggerSheet, ID_WIZFINISH);
        });
        CUserInput::Press(sheet.m_loggerPg, ProjectSetupSensorPageBasePg::IDC_ADD);
        ASSERT_EQ(north.GetDevCount(), 1);
        CKiv_DevNode& logger = *north.GetDev(0);

        CUserInput::Press(window, ID_WIZNEXT);
        SensorPg& page = sheet.m_sensorPg;
        ASSERT_EQ(sheet.GetActivePage(), &page);
        struct Sensor {
            DWORD dwNID;
            const char* name;
            CScriptedResponder::WindowAction sheetAction;
        };
        const Sensor sensors[] = {
            {k420mA, "Inlet level", FinishAnalogSheet(2, "ProjectSetupSensor-e2e-analog.png")},
            {kWindPair, "Wind", FinishWindSheet(3, 4)},
            {kModbusRTU, "Flow meter", FinishOnPort(CKiv2_SetupModbusSensorPg::IDC_PORT, "P1", modbusRows)},
            {kNMEA0183, "Anemometer", FinishOnPort(CKiv2_SetupSerialSensorPg::IDC_PORT, "P2", nmeaRows)},
        };
        for (const Sensor& sensor : sensors) {
            PickDevice(page, sensor.dwNID);
            CUserInput::Type(page, ProjectSetupSensorPageBasePg::IDC_NAME, sensor.name);
            responder.ExpectWindow(sensor.sheetAction);
            CUserInput::Press(page, ProjectSetupSensorPageBasePg::IDC_ADD);
        }
        addMessages = responder.MessageTexts();
        nSensors = logger.GetChildCount();
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetupSensor-e2e-sensors.png");
        auto* pConfig = dynamic_cast<CKorvaneConfig*>(doc.GetDataSrc(logger.GetDataSrcIdx())->GetDevConfig());
        ASSERT_NE(pConfig, nullptr);
        for (int i = 0; i < pConfig->Get420maConfigs().GetSize(); ++i) {
            channelTypes.push_back(pConfig->Get420maConfigs().GetAt(i)->m_nType);
            channelInputs.push_back(pConfig->Get420maConfigs().GetAt(i)->m_nChannel);
        }

        for (int i = 0; i < 3; ++i)
            CUserInput::Press(window, ID_WIZNEXT);
        ASSERT_EQ(sheet.GetActivePage(), &sheet.m_finishPg);
        responder.ClearMessageBoxes();
        ClickDevice(sheet.m_finishPg, doc, logger);
        responder.AnswerMessageBox(IDYES);
        CUserInput::Press(sheet.m_finishPg, CKiv2_ProjSetup_FinishPg::IDC_PROGRAM);
        programMessages = responder.MessageTexts();
        bReprogramAfter = doc.GetDataSrc(logger.GetDataSrcIdx())->IsReprogramRequired();
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetupSensor-e2e-programmed.png");
        CUserInput::Press(window, ID_WIZFINISH);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixApp::ID_NEW_PROJECT, 0);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    // The NMEA 0183 sheet says it orders the parameters by message; Add
    // itself says nothing.
    EXPECT_EQ(addMessages, (std::vector<CString>{"To optmize data processing, the parameter list will be sorted so "
                                                 "parameters from the same NMEA183 message are placed next to each "
                                                 "other."}))
        << DiagText();
    EXPECT_EQ(nSensors, 4);
    // Analog 4-20 mA, the mV wind record, Modbus RTU, NMEA 0183.
    EXPECT_EQ(channelTypes, (std::vector<int>{0, 25, 12, 17}));
    // AD2, the wind pair's speed on AD3, the serial sensors on ports P1 and P2.
    EXPECT_EQ(channelInputs, (std::vector<int>{2, 3, 1, 2}));
    EXPECT_NE(std::find(nmeaRows.begin(), nmeaRows.end(), "P2"), nmeaRows.end()) << ::testing::PrintToString(nmeaRows);
    ASSERT_FALSE(programMessages.empty());
    EXPECT_EQ(programMessages.back(), "Successfully programmed 'North inlet[1]'.")
        << ::testing::PrintToString(programMessages) << DiagText();
    EXPECT_FALSE(bReprogramAfter);
    const std::vector<std::string> events = sim.Events();
    // The channel program's records went to the logger: firmware 8.00
    // takes the second-generation program.
    const auto isProgramRecord = [](const std::string& e) { return e.find("OP 214") != std::string::npos; };
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), isProgramRecord)) << ::testing::PrintToString(events);

    ASSERT_TRUE(fs::exists(path)) << DiagText();
    EndApp();
    ASSERT_TRUE(Start({"/nodoc"}));
    auto* doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr) << DiagText();
    CKiv_DevNode& logger = *doc->m_SiteArray.GetSiteAt(0)->GetDev(0);
    ASSERT_EQ(logger.GetChildCount(), 4);
    EXPECT_EQ(logger.GetChild(0)->GetName(), "Inlet level");
    CBaseDataSrc& loggerSrc = *doc->GetDataSrc(logger.GetDataSrcIdx());
    EXPECT_FALSE(loggerSrc.IsReprogramRequired());
    const C420maConfig& analog = *Channels(loggerSrc).GetAt(0);
    EXPECT_EQ(analog.m_nChannel, 2) << "AD2";

    // An interrogation stores the logger's last readings, one parameter
    // after another as the channels log them.
    ASSERT_EQ(doc->InterrogateDevice(logger.GetDataSrcIdx(), TRUE, FALSE), CQuorixDoc::kResultNewData) << DiagText();
    const LoggedValues logged = ReadLoggedValues(valuesFile);
    ASSERT_FALSE(logged.empty());
    const std::vector<double>& last = logged.rbegin()->second;
    ASSERT_EQ(loggerSrc.GetParmObjCount(), static_cast<int>(last.size()));
    for (int i = 0; i < loggerSrc.GetParmObjCount(); ++i) {
        const CTimeStampData* pStored = loggerSrc.GetParmObj(i)->GetLastRec();
        ASSERT_NE(pStored, nullptr) << i;
        EXPECT_EQ(static_cast<long>(pStored->GetTime().GetTime()), logged.rbegin()->first) << i;
        // Directions are kept in whole degrees.
        double dExpected = last[static_cast<size_t>(i)];
        if (loggerSrc.GetParmObj(i)->GetParmNID() >> 16 == kDirectionGroup)
            dExpected = std::fmod(std::round(dExpected), 360.0);
        EXPECT_FLOAT_EQ(static_cast<float>(pStored->GetValue()), static_cast<float>(dExpected)) << i;
    }

    const std::string fileBefore = ReadWholeFile(path);
    using Pg = CKiv2_SetupDumbSensorPg;
    responder.ExpectWindow([](CWnd& window) {
        CWnd& page = *static_cast<CPropertySheet&>(window).GetActivePage();
        CUserInput::Type(page, Pg::IDC_ENG2, "250");
        CUserInput::Press(window, IDCANCEL);
    });
    PropertyOf("Inlet level");
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(ReadWholeFile(path), fileBefore) << "Cancel saved the project";
    EXPECT_FALSE(loggerSrc.IsReprogramRequired());

    responder.ExpectWindow([](CWnd& window) {
        CWnd& page = *static_cast<CPropertySheet&>(window).GetActivePage();
        CUserInput::Type(page, Pg::IDC_ENG2, "250");
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetupSensor-e2e-property.png");
        CUserInput::Press(window, ID_WIZFINISH);
    });
    PropertyOf("Inlet level");
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_TRUE(loggerSrc.IsReprogramRequired());
    EXPECT_DOUBLE_EQ(Channels(loggerSrc).GetAt(0)->m_Scaling.dOutHigh, 250.0);
    EXPECT_NE(ReadWholeFile(path), fileBefore) << "OK saved the project";
}

} // namespace
