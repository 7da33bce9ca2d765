// The sheets of sensors on this computer's COM ports, played as a user
// would over copies of the shipped library's entries, with two COM ports
// present (pseudo-terminals): the port settings each kind starts from and
// the port chosen when the last used one is gone; the Thalimedes' link kind
// and the hop type Finish gives the chain; an existing sensor's settings
// kept; the WXT510 page's limits and ticks; the port-only page's headers.

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "comm/ComPortProbe.h"
#include "model/CKiv_DevLib.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevNode.h"
#include "settings/CPersistProfile.h"
#include "setup/CKiv2_SetupDirectPCSensorSht.h"
#include "setup/CKiv2_SetupLogPCSensorSht.h"
#include "setup/SensorSetupSheets.h"
#include "setup/SetupShtArgs.h"
#include "tests/comm/CommTestShell.h"
#include "tests/setup/SheetTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/support/Screenshot.h"
#include "widgets/CCheckComboBox.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pc_sensor_sheets_test {

using sheet_test::ComboItems;
using sheet_test::Page;
using sheet_test::Text;
using DirectPg = CKiv2_SetupDirectPCSensorPg;
using WXTPg = CKiv2_SetupLogPCSensorPg;

constexpr DWORD kOrphimedes = 0x00120000;
constexpr DWORD kThalimedes = 0x00120001;
constexpr DWORD kMAWS = 0x00130003;
constexpr DWORD kCDOM = 0x0010010E;
constexpr DWORD kWXT510 = 0x00130001;
constexpr DWORD kDF868 = 0x001C0000;
constexpr DWORD kNTWC = 0x001D001D;
constexpr int kSpeedCombo = 2286;
constexpr int kDirectionCombo = 2285;

const CKiv_DevLib& PCSheetsLibrary()
{
    static CKiv_DevLib* pLib = [] {
        auto* pLoaded = new CKiv_DevLib;
        EXPECT_TRUE(pLoaded->LoadFile(QUORIX_SOURCE_DIR "/resources/DEVLIB/_DEVLIB.XML"));
        return pLoaded;
    }();
    return *pLib;
}

// A sensor of the computer as the Sensor page makes it: the node, its
// entry's working and reference copies, a chain of nHops hops.
struct PCSensor {
    CKiv_DevNode node;
    CKiv_DevLibNode ref;

    PCSensor(DWORD dwNID, int nHops, int nHopType = 0)
    {
        const CKiv_DevLibNode* pEntry = PCSheetsLibrary().FindDevLibNode(dwNID);
        if (pEntry == nullptr)
            throw std::logic_error("entry missing from the shipped library");
        ref.CopyFrom(*pEntry);
        node.GetLibNode().CopyFrom(*pEntry);
        CCommOption& chain = node.GetCommOption();
        chain.SetSingleConnection(new CCommConnection(nHopType));
        for (int i = 1; i < nHops; ++i)
            chain.AddConnection(new CCommConnection(nHopType));
        // Settings the sensor held before: 4800 baud, E71.
        CCommPortInfo& port = work().GetCurPortInfo();
        port.SetPortIndex(2);
        port.SetBaudRate(4800);
        port.SetParity('E');
        port.SetDataBits(7);
    }
    CKiv_DevLibNode& work() { return node.GetLibNode(); }
    int HopType() { return node.GetCommOption().GetConnection(0)->GetType(); }
};

class PCSensorSheetsTest : public sheet_test::OffscreenSheetFixture<CCommTestShell> {
protected:
    void SetUp() override
    {
        OffscreenSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        PCSheetsLibrary();
        std::string error;
        ASSERT_TRUE(ports[0].Start(error)) << error;
        ASSERT_TRUE(ports[1].Start(error)) << error;
        com3 = std::make_unique<CScopedComPort>(3, ports[0].EndA());
        com5 = std::make_unique<CScopedComPort>(5, ports[1].EndA());
        ResetDetectedComPorts();
        // The last used port, COM9, is gone.
        settings.GetPersistProfile().m_PortInfo.SetPortIndex(8);
    }
    void TearDown() override
    {
        ResetDetectedComPorts();
        OffscreenSheetFixture::TearDown();
    }

    INT_PTR RunDirect(PCSensor& sensor, CScriptedResponder::WindowAction action, int nOption = 1,
                      CCommOption* pChain = nullptr)
    {
        responder.ExpectWindow(std::move(action));
        SetupShtArgs args = Args(sensor, CKiv2_SetupDirectPCSensorSht::IDS_CAPTION);
        const INT_PTR nResult = pChain != nullptr ? RunDirectPCSensorSheet(args, pChain, nOption != 1)
                                                  : RunSensorSetupSheet(SensorSheetKind::kDirectPC, args, nOption);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return nResult;
    }

    INT_PTR RunLogPC(PCSensor& sensor, UINT nCaption, UINT nTitle, UINT nSubtitle,
                     CScriptedResponder::WindowAction action)
    {
        responder.ExpectWindow(std::move(action));
        SetupShtArgs args = Args(sensor, nCaption);
        args.nIDHeaderTitle = nTitle;
        args.nIDHeaderSubTitle = nSubtitle;
        const INT_PTR nResult = RunSensorSetupSheet(SensorSheetKind::kLogPC, args, 1);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return nResult;
    }

    static SetupShtArgs Args(PCSensor& sensor, UINT nCaption)
    {
        SetupShtArgs args;
        args.pLoggerNode = &sensor.node;
        args.pSensorNode = &sensor.node;
        args.pWorkLibNode = &sensor.work();
        args.pRefLibNode = &sensor.ref;
        args.nIDCaption = nCaption;
        return args;
    }

    CPtyPair ports[2];
    std::unique_ptr<CScopedComPort> com3;
    std::unique_ptr<CScopedComPort> com5;
};

bool Contains(const std::vector<CString>& items, const char* text)
{
    return std::find(items.begin(), items.end(), CString(text)) != items.end();
}

int PortItem(CWnd& page, const char* text)
{
    const std::vector<CString> items = ComboItems(page, CPCComPortBlock::IDC_PORT);
    const auto found = std::find(items.begin(), items.end(), CString(text));
    if (found == items.end())
        throw std::logic_error(std::string("no port ") + text);
    return static_cast<int>(found - items.begin());
}

bool Shown(CWnd& page, int nID)
{
    return page.GetDlgItem(nID)->IsWindowVisible() != FALSE;
}

// Each kind starts from its own defaults whatever the entry held, on the
// first port listed when the last used one is gone; the link-kind controls
// show for the Thalimedes only.
TEST_F(PCSensorSheetsTest, DirectSheetStartsFromTheKindsDefaultsOnAListedPort)
{
    struct Case {
        DWORD dwNID;
        const char* description;
        int nXfer;
        bool bLinkKindShown;
        const char* note;
    };
    const Case cases[] = {
        {kThalimedes, ", 19200 baud, N81, None", XFER_ZMODEM, true,
         "Please have the 'Thalimedes' connected and turn on before pressing the 'OK' button."},
        {kMAWS, ", 9600 baud, N81, None", XFER_ZMODEM, false,
         "Please have the 'MAWS' connected and turn on before pressing the 'OK' button."},
        {kCDOM, ", 9600 baud, N81, None", XFER_KERMIT, false, nullptr},
    };
    for (const Case& c : cases) {
        PCSensor sensor(c.dwNID, 1);
        std::vector<CString> ports;
        CString description;
        CString note;
        bool bLinkShown = false;
        const INT_PTR nResult = RunDirect(sensor, [&](CWnd& window) {
            CWnd& page = Page(window);
            ports = ComboItems(page, CPCComPortBlock::IDC_PORT);
            description = Text(page, CPCComPortBlock::IDC_PORT_DESC);
            note = Text(page, DirectPg::IDC_CONNECT_NOTE);
            bLinkShown = Shown(page, DirectPg::IDC_LINK_KIND) && Shown(page, DirectPg::IDC_LINK_GROUP);
            if (c.dwNID == kThalimedes) {
                EXPECT_EQ(Text(page, DirectPg::IDC_LINK_GROUP), "Thalimedes Connection");
                quorix_test::SaveScreenshot(window.m_hWnd, "PCSensorSheets-direct-thalimedes.png");
            }
            CUserInput::Press(window, ID_WIZFINISH);
        });
        EXPECT_EQ(nResult, ID_WIZFINISH) << c.dwNID;
        ASSERT_TRUE(Contains(ports, "COM3") && Contains(ports, "COM5"));
        EXPECT_EQ(description, ports[0] + c.description) << c.dwNID;
        EXPECT_EQ(bLinkShown, c.bLinkKindShown) << c.dwNID;
        if (c.note != nullptr) {
            EXPECT_EQ(note, c.note);
        }
        const CCommPortInfo& port = sensor.work().GetCurPortInfo();
        EXPECT_EQ(ComPortDisplayText(port.GetPortIndex()), ports[0]) << c.dwNID;
        EXPECT_EQ(port.GetXferProtocol(), c.nXfer) << c.dwNID;
        EXPECT_EQ(port.GetDataBits(), 8);
    }
}

// The link kind opens from the chain (and as infrared for the Orphimedes)
// and Finish writes it to the one hop; a chain of two hops is refused
// without a word.
TEST_F(PCSensorSheetsTest, FinishGivesTheHopTheLinkKind)
{
    struct Case {
        DWORD dwNID;
        int nHops;
        int nHopType;
        int nChoose; // -1: as it opens
        int nOpensAs;
        int nHopAfter;
    };
    const Case cases[] = {
        {kOrphimedes, 1, 0, -1, 1, DirectPg::kInfraredHop},
        {kThalimedes, 1, 0, -1, 0, DirectPg::kDirectHop},
        {kThalimedes, 1, 0, 1, 0, DirectPg::kInfraredHop},
        {kThalimedes, 1, DirectPg::kInfraredHop, 0, 1, DirectPg::kDirectHop},
    };
    for (const Case& c : cases) {
        PCSensor sensor(c.dwNID, c.nHops, c.nHopType);
        int nOpened = -1;
        const INT_PTR nResult = RunDirect(sensor, [&](CWnd& window) {
            auto& page = static_cast<DirectPg&>(Page(window));
            nOpened = page.GetLinkKind();
            if (c.nChoose >= 0)
                CUserInput::Choose(page, DirectPg::IDC_LINK_KIND, c.nChoose);
            CUserInput::Press(window, ID_WIZFINISH);
        });
        EXPECT_EQ(nResult, ID_WIZFINISH);
        EXPECT_EQ(nOpened, c.nOpensAs) << c.dwNID << " " << c.nHopType;
        ASSERT_EQ(sensor.node.GetCommOption().GetConnectionCount(), 1);
        EXPECT_EQ(sensor.HopType(), c.nHopAfter) << c.dwNID << " " << c.nChoose;
    }

    PCSensor twoHops(kThalimedes, 2);
    bool bStillOpen = false;
    const INT_PTR nResult = RunDirect(twoHops, [&](CWnd& window) {
        CUserInput::Press(window, ID_WIZFINISH);
        bStillOpen = window.IsWindowVisible() != FALSE;
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_NE(nResult, ID_WIZFINISH);
    EXPECT_TRUE(bStillOpen);
    EXPECT_TRUE(responder.MessageTexts().empty());
}

// An existing sensor edited as the Property command does: its baud and
// framing stay, the port list offers its port, and only the chain copy
// the command gave follows the link kind.
TEST_F(PCSensorSheetsTest, AnExistingSensorKeepsItsPortSettings)
{
    PCSensor sensor(kThalimedes, 1);
    CCommOption chain;
    chain.Copy(sensor.node.GetCommOption());
    CString description;
    const INT_PTR nResult = RunDirect(
        sensor,
        [&](CWnd& window) {
            CWnd& page = Page(window);
            description = Text(page, CPCComPortBlock::IDC_PORT_DESC);
            CUserInput::Choose(page, DirectPg::IDC_LINK_KIND, 1);
            quorix_test::SaveScreenshot(window.m_hWnd, "PCSensorSheets-direct-existing.png");
            CUserInput::Press(window, ID_WIZFINISH);
        },
        0, &chain);
    EXPECT_EQ(nResult, ID_WIZFINISH);
    EXPECT_EQ(description, "COM3, 4800 baud, E71, None");
    const CCommPortInfo& port = sensor.work().GetCurPortInfo();
    EXPECT_EQ(port.GetBaudRate(), 4800);
    EXPECT_EQ(port.GetParity(), 'E');
    EXPECT_EQ(port.GetDataBits(), 7);
    EXPECT_EQ(chain.GetConnection(0)->GetType(), DirectPg::kInfraredHop);
    EXPECT_EQ(sensor.HopType(), DirectPg::kDirectHop);
}

// The WXT510 page refuses a wind average or correction out of range with
// its message and keeps the sheet open; the limits themselves pass.
TEST_F(PCSensorSheetsTest, WXT510PageChecksItsWindLimits)
{
    struct Case {
        const char* average;
        const char* correction;
        const char* message; // nullptr: accepted
    };
    const Case cases[] = {
        {"0", "0", "The wind average interval must be from 1 to 600 degree"},
        {"601", "0", "The wind average interval must be from 1 to 600 degree"},
        {"1", "-181", "The wind correction must be from -180 to 180 degree"},
        {"1", "-180", nullptr},
        {"600", "180", nullptr},
    };
    for (const Case& c : cases) {
        PCSensor sensor(kWXT510, 1);
        responder.ClearMessageBoxes();
        const INT_PTR nResult = RunLogPC(sensor, 63037, 63038, 63039, [&](CWnd& window) {
            CWnd& page = Page(window);
            CUserInput::Type(page, WXTPg::IDC_AVG_INTERVAL, c.average);
            CUserInput::Type(page, WXTPg::IDC_DIR_CORRECTION, c.correction);
            CUserInput::Press(window, ID_WIZFINISH);
            if (c.message != nullptr)
                CUserInput::Press(window, IDCANCEL);
        });
        const std::vector<CString> shown = responder.MessageTexts();
        if (c.message == nullptr) {
            EXPECT_EQ(nResult, ID_WIZFINISH) << c.average << " " << c.correction;
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(sensor.work().m_WXT510Config.m_nAvgTime, std::atoi(c.average));
            EXPECT_EQ(sensor.work().m_WXT510Config.m_nDirCorrection, std::atoi(c.correction));
        } else {
            EXPECT_NE(nResult, ID_WIZFINISH) << c.average << " " << c.correction;
            ASSERT_EQ(shown.size(), 1U);
            EXPECT_EQ(shown[0], c.message);
        }
    }
}

// Unticking "Avg" of the wind speed clears that flag of the working copy
// and no other; the page starts at the transmitter's 19200 baud.
TEST_F(PCSensorSheetsTest, WXT510PageWritesTheTicksBack)
{
    PCSensor sensor(kWXT510, 1);
    CWXT510Config& config = sensor.work().m_WXT510Config;
    config.m_bSpeedMin = config.m_bSpeedAvg = config.m_bSpeedMax = 1;
    config.m_bDirAvg = 1;
    CWXT510Config before;
    before.Copy(config);
    CString description;
    CString firstPort;
    std::vector<CString> speedItems;
    CString title;
    const INT_PTR nResult = RunLogPC(sensor, 63037, 63038, 63039, [&](CWnd& window) {
        CWnd& page = Page(window);
        title = static_cast<CPropertyPageEx&>(page).m_strHeaderTitle;
        description = Text(page, CPCComPortBlock::IDC_PORT_DESC);
        firstPort = ComboItems(page, CPCComPortBlock::IDC_PORT).at(0);
        speedItems = ComboItems(page, kSpeedCombo);
        auto* pSpeed = static_cast<CCheckComboBox*>(page.GetDlgItem(kSpeedCombo));
        EXPECT_TRUE(pSpeed->GetCheck(1));
        pSpeed->ToggleItemAt(1);
        EXPECT_TRUE(static_cast<CCheckComboBox*>(page.GetDlgItem(kDirectionCombo))->GetCheck(1));
        quorix_test::SaveScreenshot(window.m_hWnd, "PCSensorSheets-wxt510.png");
        CUserInput::Press(window, ID_WIZFINISH);
    });
    EXPECT_EQ(nResult, ID_WIZFINISH);
    EXPECT_EQ(title, "3.1 Setup WXT510 Log-to-PC Sensor");
    EXPECT_EQ(description, firstPort + ", 19200 baud, N81, None");
    EXPECT_EQ(speedItems, (std::vector<CString>{"Min", "Avg", "Max"}));
    EXPECT_EQ(config.m_bSpeedAvg, 0);
    config.m_bSpeedAvg = 1;
    EXPECT_TRUE(config.IsEqual(before));
}

// The DF868 keeps its own headers; the CDOM sensor and the NTWC gauge show
// the same page with theirs; all start at 9600 baud on the port chosen.
TEST_F(PCSensorSheetsTest, PortOnlyPageTakesTheCallersHeaders)
{
    struct Case {
        DWORD dwNID;
        UINT nCaption, nTitle, nSubtitle;
        const char* title;
    };
    const Case cases[] = {
        {kDF868, 63058, 0, 0, "3.1 Setup Panametrics DF868 Log-to-PC Sensor"},
        {kCDOM, 63083, 63084, 63085, "3.1 Setup Korvane CDOM Sensor"},
        {kNTWC, 63086, 63087, 63088, "3.1 Setup NTWC Gauge"},
    };
    for (const Case& c : cases) {
        PCSensor sensor(c.dwNID, 1);
        CString title;
        CString description;
        const INT_PTR nResult = RunLogPC(sensor, c.nCaption, c.nTitle, c.nSubtitle, [&](CWnd& window) {
            CWnd& page = Page(window);
            title = static_cast<CPropertyPageEx&>(page).m_strHeaderTitle;
            CUserInput::Choose(page, CPCComPortBlock::IDC_PORT, PortItem(page, "COM5"));
            description = Text(page, CPCComPortBlock::IDC_PORT_DESC);
            if (c.dwNID == kCDOM)
                quorix_test::SaveScreenshot(window.m_hWnd, "PCSensorSheets-cdom.png");
            CUserInput::Press(window, ID_WIZFINISH);
        });
        EXPECT_EQ(nResult, ID_WIZFINISH);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(description, "COM5, 9600 baud, N81, None");
        EXPECT_EQ(sensor.work().GetCurPortInfo().GetPortIndex(), 4);
    }
}

} // namespace pc_sensor_sheets_test
