// The smart sensor and Z-Node string sheets played as a user would, opened
// the way the wizard's Sensor page and the Property command open them
// (RunSensorSetupSheet over a record), against the simulated logger where
// the page talks to it: SDI-12 and slave addresses, Test Port finding the
// address of a sensor typed as "?", a sonde's parameter list read through
// the logger after the warm-up (and the warm-up cancelled), the serials of
// a Z-Node string typed or read from the logger, a KS1 profile whose count
// differs, and refused input leaving the working copy as it was.

#include "comm/CCommSonde.h"
#include "comm/CProgressDisplay.h"
#include "model/CParmNID.h"
#include "setup/CKiv2_SetupSmartSensorSht.h"
#include "setup/CKiv2_SetupZNodeSensorSht.h"
#include "setup/CZNodeSNInputDlg.h"
#include "setup/SensorSetupSheets.h"
#include "setup/SetupShtArgs.h"
#include "tests/setup/ConnectionTestDialog.h"
#include "tests/setup/SensorSheetTestSupport.h"
#include "tests/support/EventWait.h"
#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace smart_sensor_sheet_test {

using Pg = CKiv2_SetupSmartSensorPg;
using ZPg = CKiv2_SetupZNodeSensorPg;
using sensor_sheet_test::NID;
using sensor_sheet_test::SensorSheetFixture;
using sensor_sheet_test::Shown;
using sheet_test::ComboItems;
using sheet_test::ListItems;
using sheet_test::Page;
using sheet_test::Text;

constexpr DWORD kSDI12Sensor = 0x00300001;
constexpr DWORD kPagedSonde = 0x00140014; // pages with "aZ!"
constexpr DWORD kSlaveLogger = 0x00100002;
constexpr DWORD kZNodeString = 0x00100108;
constexpr DWORD kTempString = 0x00100104;
constexpr INT_PTR kFinished = 12325;
constexpr int kSmartSimWaitMs = 20000;

// The sonde's parameter codes as the test's lookup knows them.
const std::map<DWORD, DWORD> kSondeCodes = {{1, NID(3, 0)}, {6, NID(10, 1)}, {12, NID(9, 0)}, {22, NID(52, 0)}};

class CCodeLookup : public CSondeParmLookup {
public:
    DWORD FindParmIndex(DWORD dwParmID) override
    {
        auto it = kSondeCodes.find(dwParmID);
        return it != kSondeCodes.end() ? it->second : 0xFFFFFFFF;
    }
};

void SetConn(CKiv_DevConn& conn, int nType, int nAddr)
{
    conn.m_nConnType = nType;
    conn.m_nDevAddr = nAddr;
}

// A sensor entry on a logger: its connections (current, secondary,
// alternative), a list from the whole parameter library, and NIDs.
void MakeEntry(CKiv_DevLibNode& entry, DWORD dwNID, int nCur, int nSec, int nAlt, std::vector<DWORD> nids)
{
    entry.m_dwNID = dwNID;
    entry.m_nCategory = CAT_SECONDARY;
    entry.m_nType = DEVTYPE_SDI12;
    entry.m_strModel = "Sensor";
    entry.m_strSubModel = "X1";
    entry.m_nParmListType = -1;
    SetConn(entry.m_CurConn, nCur, 0);
    SetConn(entry.m_Conn[1], nSec, 0);
    SetConn(entry.m_Conn[2], nAlt, 0);
    entry.m_nPwrChannel = 0;
    entry.m_nPwrDuration = 10;
    CDWordArray list;
    for (DWORD dwParm : nids)
        list.Add(dwParm);
    entry.SetParmNIDList(list);
}

CKiv_DevArg* AddArg(CKiv_DevLibNode& entry, int nType, float fValue, float fMin, float fMax, const char* label)
{
    auto* pArg = new CKiv_DevArg;
    pArg->m_nType = nType;
    pArg->m_fValue = fValue;
    pArg->m_fMin = fMin;
    pArg->m_fMax = fMax;
    pArg->m_strLabel = label;
    entry.m_ArgList.Add(pArg);
    return pArg;
}

std::vector<DWORD> NIDsOf(const CKiv_DevLibNode& entry)
{
    CDWordArray nids;
    entry.GetParmNIDList(nids);
    return std::vector<DWORD>(nids.GetData(), nids.GetData() + nids.GetSize());
}

// Waits, pumping events, until the condition holds or the deadline passes.
bool WaitUntil(const std::function<bool()>& condition, int nMs = kSmartSimWaitMs)
{
    return quorix_test::WaitUntil(condition, nMs);
}

class SmartSensorSheetTest : public SensorSheetFixture {
protected:
    void SetUp() override
    {
        SensorSheetFixture::SetUp();
        SetSondeParmLookup(&lookup);
    }
    void TearDown() override
    {
        SetSondeParmLookup(nullptr);
        SensorSheetFixture::TearDown();
    }

    // The simulated logger at address 1 behind the logger node's port.
    void StartLogger(const std::string& script, const std::vector<std::string>& args)
    {
        std::string error;
        comPort.reset();
        sim = std::make_unique<CSimProcess>();
        ASSERT_TRUE(sim->Start(QUORIX_SOURCE_DIR "/tests/sim/" + script, args, error)) << error;
        comPort = std::make_unique<CScopedComPort>(CSimLink::ComNumber, sim->PtyPath());
        CCommPortInfo& info = logger.GetLibNode().GetCurPortInfo();
        info.SetPortIndex(CSimLink::ComNumber - 1);
        info.SetBaudRate(9600);
    }

    INT_PTR Run(SensorSheetKind kind, CKiv_DevLibNode& work, const CKiv_DevLibNode& ref,
                CScriptedResponder::WindowAction action, int nPageOption = 0)
    {
        responder.ExpectWindow(std::move(action));
        SetupShtArgs args;
        args.pLoggerNode = &logger;
        args.pSensorNode = &sensor;
        args.pWorkLibNode = &work;
        args.pRefLibNode = &ref;
        const bool bZNode = kind == SensorSheetKind::kZNode;
        args.nIDCaption = bZNode ? CKiv2_SetupZNodeSensorSht::IDS_CAPTION : CKiv2_SetupSmartSensorSht::IDS_CAPTION;
        args.nIDHeaderTitle = bZNode ? ZPg::IDS_TITLE : Pg::IDS_TITLE;
        args.nIDHeaderSubTitle = bZNode ? ZPg::IDS_SUBTITLE : Pg::IDS_SUBTITLE;
        args.nPageOption = nPageOption;
        const INT_PTR nResult = RunSensorSetupSheet(kind, args, 1);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return nResult;
    }

    CCodeLookup lookup;
    CKiv_DevNode sensor{kSDI12Sensor, CAT_SECONDARY};
    std::unique_ptr<CSimProcess> sim;
    std::unique_ptr<CScopedComPort> comPort;
};

// An SDI-12 address is one digit or "?"; ':' and '[' (which would be
// stored as codes 10 and 43), two characters and nothing are refused and
// leave the working copy as it came.
TEST_F(SmartSensorSheetTest, SDI12AddressIsADigitOrTheQuery)
{
    struct Case {
        const char* text;
        bool bAccepted;
        int nStored;
    };
    const Case cases[] = {{"?", true, 15}, {"0", true, 0}, {"9", true, 9},  {":", false, 0},
                          {"[", false, 0}, {"10", false, 0}, {"", false, 0}, {"a", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CKiv_DevLibNode ref;
        MakeEntry(ref, kSDI12Sensor, DEVCONN_SDI12, DEVCONN_SDI12, DEVCONN_RS232, {NID(3, 0), NID(10, 0)});
        ref.m_CurConn.m_nDevAddr = 4;
        CKiv_DevLibNode work;
        work.CopyFrom(ref);
        responder.ClearMessageBoxes();
        std::vector<CString> ports;
        const INT_PTR nResult = Run(SensorSheetKind::kSmartSensor, work, ref, [&](CWnd& window) {
            CWnd& page = Page(window);
            ports = ComboItems(page, Pg::IDC_PORT);
            EXPECT_EQ(Text(page, Pg::IDC_ADDRESS), "4");
            EXPECT_TRUE(Shown(page, Pg::IDC_TEST_PORT));
            CUserInput::Type(page, Pg::IDC_ADDRESS, c.text);
            CUserInput::Press(window, ID_WIZFINISH);
            if (!c.bAccepted) {
                EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Invalid SDI-12 address."});
                CUserInput::Press(window, IDCANCEL);
            }
        });
        EXPECT_EQ(ports, (std::vector<CString>{"P0", "P1", "P2", "P3", "SDI-12"}));
        if (c.bAccepted) {
            EXPECT_EQ(nResult, kFinished);
            EXPECT_EQ(work.GetDevAddr(), c.nStored);
            EXPECT_EQ(NIDsOf(work), (std::vector<DWORD>{NID(3, 0), NID(10, 0)}));
        } else {
            EXPECT_NE(nResult, kFinished);
            EXPECT_EQ(work.GetDevAddr(), 4);
        }
    }
}

// A slave logger's address runs from 0 to 249; the label says so and there
// is no Test Port.
TEST_F(SmartSensorSheetTest, SlaveLoggerAddressUpTo249)
{
    const std::pair<const char*, bool> cases[] = {{"249", true}, {"0", true}, {"250", false}, {"-1", false},
                                                  {"12x", false}};
    for (const auto& [text, bAccepted] : cases) {
        SCOPED_TRACE(text);
        CKiv_DevLibNode ref;
        MakeEntry(ref, kSlaveLogger, DEVCONN_SLAVEPELK, DEVCONN_SLAVEPELK, 0, {NID(3, 0)});
        ref.m_CurConn.m_nDevAddr = 7;
        ref.m_CurConn.m_nPort = 2;
        CKiv_DevLibNode work;
        work.CopyFrom(ref);
        responder.ClearMessageBoxes();
        const INT_PTR nResult = Run(SensorSheetKind::kSmartSensor, work, ref, [&](CWnd& window) {
            CWnd& page = Page(window);
            EXPECT_EQ(ComboItems(page, Pg::IDC_PORT).size(), 8u);
            EXPECT_EQ(sensor_sheet_test::ComboText(page, Pg::IDC_PORT), "P2");
            EXPECT_EQ(Text(page, Pg::IDC_ADDRESS_LABEL), "Slave Pelk Address");
            EXPECT_FALSE(Shown(page, Pg::IDC_TEST_PORT));
            EXPECT_EQ(Text(page, Pg::IDC_ADDRESS), "7");
            CUserInput::Type(page, Pg::IDC_ADDRESS, text);
            CUserInput::Press(window, ID_WIZFINISH);
            if (!bAccepted) {
                EXPECT_EQ(responder.MessageTexts(),
                          std::vector<CString>{"Invalid Pelk address.  The address must be from 0 to 249"});
                CUserInput::Press(window, IDCANCEL);
            }
        });
        EXPECT_EQ(nResult == kFinished, bAccepted);
        EXPECT_EQ(work.GetDevAddr(), bAccepted ? std::atoi(text) : 7);
        EXPECT_EQ(work.GetCurPort(), 2);
    }
}

// "?" asks the sensor for its address: Test Port finds the sensor at 0
// on the logger's SDI-12 bus, the field shows it and, with three values
// announced for three selected parameters, nothing is said.
TEST_F(SmartSensorSheetTest, TestPortFindsTheAddressOfAQuerySensor)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger("pelk_sim.py", {"--device", "addr=1,sdi=0,sdicount=3"}));
    CKiv_DevLibNode ref;
    MakeEntry(ref, kSDI12Sensor, DEVCONN_SDI12, DEVCONN_SDI12, 0, {NID(3, 0), NID(10, 0), NID(9, 0)});
    CKiv_DevLibNode work;
    work.CopyFrom(ref);
    ConnectionTestSeen seen;
    CString shownAddress;
    const INT_PTR nResult = Run(SensorSheetKind::kSmartSensor, work, ref, [&](CWnd& window) {
        responder.ExpectWindow(ConnectionTestDialog(seen, "SmartSensor-testport.png"));
        CWnd& page = Page(window);
        CUserInput::Type(page, Pg::IDC_ADDRESS, "?");
        CUserInput::Press(page, Pg::IDC_TEST_PORT);
        shownAddress = Text(page, Pg::IDC_ADDRESS);
        quorix_test::SaveScreenshot(window.m_hWnd, "SmartSensor-sdi12.png");
        CUserInput::Press(window, ID_WIZFINISH);
    });
    EXPECT_TRUE(seen.bOpened);
    EXPECT_EQ(shownAddress, "0");
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{});
    EXPECT_EQ(nResult, kFinished);
    EXPECT_EQ(work.GetDevAddr(), 0);
}

// A sonde's Detect switches the power on, waits out the warm-up, reads the
// parameter list page by page through the logger and lists it; a reply
// that goes wrong leaves the list as it was, with the link's message.
TEST_F(SmartSensorSheetTest, SondeDetectListsItsParametersAfterTheWarmup)
{
    // The link tells its own failure; the page adds its own line.
    struct Case {
        const char* name;
        const char* fields;
        std::string linkMessage;
        std::vector<DWORD> nids;
    };
    const std::vector<DWORD> before = {NID(52, 0)};
    const Case cases[] = {
        {"pages", "sdipara=1/6/12/22", "", {NID(3, 0), NID(10, 1), NID(9, 0), NID(52, 0)}},
        {"another address", "sdipara=1/6,sdiparaodd=mismatch", "Mismatched SDI-12 address.", before},
        {"eleven pages", "sdipara=1/6,sdiparaodd=endless", "Sonde respond contains more than 10 lines.", before},
        {"unknown code", "sdipara=1/777", "Unknown sensor YID: '777'.  Please contact Korvane for support.", before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartLogger("pelk_sim.py", {"--device", std::string("addr=1,sdi=0,") + c.fields}));
        CKiv_DevLibNode ref;
        MakeEntry(ref, kPagedSonde, DEVCONN_SDI12, DEVCONN_SDI12, 0, before);
        ref.m_bAutoDetect = 1;
        ref.m_nPwrChannel = 1;
        ref.m_nPwrDuration = 1;
        CKiv_DevLibNode work;
        work.CopyFrom(ref);
        responder.ClearMessageBoxes();
        shell.boxes.clear();
        std::vector<CString> lines;
        std::vector<DWORD> shownNIDs;
        Run(SensorSheetKind::kSmartSensor, work, ref, [&](CWnd& window) {
            auto& page = static_cast<Pg&>(Page(window));
            EXPECT_TRUE(page.GetDlgItem(Pg::IDC_DETECT)->IsWindowEnabled());
            CUserInput::Press(page, Pg::IDC_DETECT);
            lines = ListItems(page, Pg::IDC_SELECTED);
            const CDWordArray& nids = page.GetSelectedNIDs();
            shownNIDs.assign(nids.GetData(), nids.GetData() + nids.GetSize());
            quorix_test::SaveScreenshot(window.m_hWnd, "SmartSensor-sonde.png");
            CUserInput::Press(window, IDCANCEL);
        });
        if (c.linkMessage.empty()) {
            EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{});
            EXPECT_TRUE(shell.boxes.empty());
        } else {
            EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Fail to query sonde SDI-12 parameter settings."});
            ASSERT_EQ(shell.boxes.size(), 1u);
            EXPECT_EQ(std::string(shell.boxes[0]), c.linkMessage);
        }
        EXPECT_EQ(shownNIDs, c.nids);
        EXPECT_EQ(lines.size(), c.nids.size());
        // Cancel gives the caller back the entry as it came.
        EXPECT_EQ(NIDsOf(work), before);
    }
}

// The progress box's Cancel stops the warm-up: nothing is asked of the
// sonde and the list stays.
TEST_F(SmartSensorSheetTest, CancelStopsTheSondeWarmup)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger("pelk_sim.py", {"--device", "addr=1,sdi=0,sdipara=1/6"}));
    CKiv_DevLibNode ref;
    MakeEntry(ref, kPagedSonde, DEVCONN_SDI12, DEVCONN_SDI12, 0, {NID(52, 0)});
    ref.m_bAutoDetect = 1;
    ref.m_nPwrChannel = 2;
    ref.m_nPwrDuration = 200;
    CKiv_DevLibNode work;
    work.CopyFrom(ref);
    CString warmupLine;
    std::vector<CString> lines;
    CCommPortInfo& info = logger.GetLibNode().GetCurPortInfo();
    // Once the box counts the warm-up down, the user presses its Cancel.
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        CProgressDisplay* pBox = info.GetMsgDlg();
        if (pBox != nullptr && pBox->GetMsgText(2).Find("Warmup") == 0) {
            warmupLine = pBox->GetMsgText(2);
            pBox->SetCancel();
            watch.stop();
        }
    });
    Run(SensorSheetKind::kSmartSensor, work, ref, [&](CWnd& window) {
        watch.start();
        CUserInput::Press(Page(window), Pg::IDC_DETECT);
        lines = ListItems(Page(window), Pg::IDC_SELECTED);
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(warmupLine.Left(7), "Warmup ");
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{});
    // Output 1 (channel 2) on, then off again; the sonde was never asked.
    EXPECT_EQ(sim->EventsAfter("SWITCHPWR "), (std::vector<std::string>{"1 010101", "1 010001"}));
    EXPECT_FALSE(sim->HasEvent("SDI12 0ZPARA!"));
}

// A Z-Node string's serials typed in the serial dialog: 123 shows as
// 000123, 123 again is refused and the dialog comes back, and numbers
// outside 100 to 999999 are refused by the dialog itself.
TEST_F(SmartSensorSheetTest, ZNodeSerialsTypedOneByOne)
{
    CKiv_DevLibNode ref;
    MakeEntry(ref, kZNodeString, DEVCONN_RS232, DEVCONN_RS232, DEVCONN_RS485, {});
    ref.m_CurConn.m_nDevAddr = 2;
    AddArg(ref, ARG_NUMERIC, 0, 0, 0, "Nodes");
    CKiv_DevLibNode work;
    work.CopyFrom(ref);
    std::vector<CString> lines;
    auto typeSerial = [this](const char* text, std::vector<CString> expectedRefusals) {
        return [this, text, expectedRefusals](CWnd& dialog) {
            responder.ClearMessageBoxes();
            CUserInput::Type(dialog, CZNodeSNInputDlg::IDC_SERIAL, text);
            CUserInput::Press(dialog, IDOK);
            if (!expectedRefusals.empty()) {
                EXPECT_EQ(responder.MessageTexts().size(), 1u) << text;
                CUserInput::Press(dialog, IDCANCEL);
            }
        };
    };
    const INT_PTR nResult = Run(SensorSheetKind::kZNode, work, ref, [&](CWnd& window) {
        CWnd& page = Page(window);
        EXPECT_EQ(ComboItems(page, Pg::IDC_PORT), (std::vector<CString>{"P0", "P1", "P2", "P3", "RS-485"}));
        EXPECT_EQ(Text(page, Pg::IDC_SELECTED_LABEL), "Z-Node Serial Number");
        EXPECT_FALSE(Shown(page, Pg::IDC_AVAILABLE));
        // 123 is added; 123 again is refused and the dialog returns.
        responder.ExpectWindow(typeSerial("123", {}));
        CUserInput::Press(page, ZPg::IDC_ADD);
        responder.ExpectWindow([this](CWnd& dialog) {
            CUserInput::Type(dialog, CZNodeSNInputDlg::IDC_SERIAL, "123");
            CUserInput::Press(dialog, IDOK);
        });
        responder.ExpectWindow([](CWnd& dialog) { CUserInput::Press(dialog, IDCANCEL); });
        CUserInput::Press(page, ZPg::IDC_ADD);
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Z-Node serial number '000123' already exist."});
        for (const char* bad : {"99", "1000000"}) {
            responder.ExpectWindow(typeSerial(bad, {"refused"}));
            CUserInput::Press(page, ZPg::IDC_ADD);
        }
        responder.ExpectWindow(typeSerial("4711", {}));
        CUserInput::Press(page, ZPg::IDC_ADD);
        lines = ListItems(page, Pg::IDC_SELECTED);
        CUserInput::Press(window, ID_WIZFINISH);
    });
    EXPECT_EQ(lines, (std::vector<CString>{"000123", "004711"}));
    ASSERT_EQ(nResult, kFinished);
    ASSERT_EQ(work.m_dwValueList.GetSize(), 2);
    EXPECT_EQ(work.m_dwValueList.GetAt(1), 4711u);
    EXPECT_EQ(NIDsOf(work), (std::vector<DWORD>{NID(200, 0), NID(201, 0)}));
}

// Detect reads the serials from the logger and sorts them; Finish makes
// one parameter per node. A reply the logger garbles replaces nothing.
TEST_F(SmartSensorSheetTest, ZNodeDetectReadsSortedSerials)
{
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> args;
        std::vector<CString> lines;
        std::vector<CString> messages;
    };
    const std::string kNode = "/0000000000000000/0/0/0";
    const Case cases[] = {
        {"sorted",
         "prog_sim.py",
         {"--znodes", "305" + kNode + ";12" + kNode + ";4711" + kNode},
         {"000012", "000305", "004711"},
         {}},
        // Three serials announced, none sent.
        {"garbled", "orra_sim.py", {"--reply", "164=030000"}, {"000777"}, {"Fail to read Z-Node serial number."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--device", "addr=1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ASSERT_NO_FATAL_FAILURE(StartLogger(c.script, args));
        CKiv_DevLibNode ref;
        MakeEntry(ref, kZNodeString, DEVCONN_RS232, DEVCONN_RS232, DEVCONN_RS485, {NID(200, 0)});
        ref.m_CurConn.m_nDevAddr = 2;
        ref.m_bAutoDetect = 1;
        ref.m_dwValueList.Add(777);
        CKiv_DevLibNode work;
        work.CopyFrom(ref);
        responder.ClearMessageBoxes();
        std::vector<CString> lines;
        const INT_PTR nResult = Run(SensorSheetKind::kZNode, work, ref, [&](CWnd& window) {
            responder.AnswerMessageBox(IDYES);
            CUserInput::Press(Page(window), ZPg::IDC_DETECT);
            lines = ListItems(Page(window), Pg::IDC_SELECTED);
            quorix_test::SaveScreenshot(window.m_hWnd, "SmartSensor-znode.png");
            CUserInput::Press(window, ID_WIZFINISH);
        });
        std::vector<CString> messages = responder.MessageTexts();
        ASSERT_FALSE(messages.empty());
        messages.erase(messages.begin()); // the question
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(nResult, kFinished);
        EXPECT_EQ(static_cast<size_t>(work.m_dwValueList.GetSize()), c.lines.size());
        const std::vector<DWORD> nids = NIDsOf(work);
        ASSERT_EQ(nids.size(), c.lines.size());
        EXPECT_EQ(nids.back(), NID(200 + static_cast<int>(c.lines.size()) - 1, 0));
    }
}

// Answering No to the Detect question talks to no device and keeps the list.
TEST_F(SmartSensorSheetTest, ZNodeDetectAnsweredNoKeepsTheList)
{
    CKiv_DevLibNode ref;
    MakeEntry(ref, kZNodeString, DEVCONN_RS232, DEVCONN_RS232, DEVCONN_RS485, {NID(200, 0)});
    ref.m_dwValueList.Add(555);
    ref.m_bAutoDetect = 1;
    CKiv_DevLibNode work;
    work.CopyFrom(ref);
    std::vector<CString> lines;
    Run(SensorSheetKind::kZNode, work, ref, [&](CWnd& window) {
        responder.AnswerMessageBox(IDNO);
        CUserInput::Press(Page(window), ZPg::IDC_DETECT);
        lines = ListItems(Page(window), Pg::IDC_SELECTED);
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(lines, std::vector<CString>{"000555"});
    EXPECT_EQ(responder.MessageTexts().size(), 1u);
}

// A temperature string's KS1 profile of 6 sensors against a count of 4
// asks; No keeps the sheet open with nothing written, Yes makes the count
// 6 and six generated parameters.
TEST_F(SmartSensorSheetTest, KS1ProfileCountMismatchAsks)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quorix-smart-ks1";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "six.ks1").string();
    {
        std::ofstream file(path);
        file << "FileVersion=1\nProgVersion=100\nNumSensor=6\n";
        for (int i = 0; i < 6; ++i)
            file << "Sensor=" << i << "\t0.0 0.0 0.0\t00000000000000A" << i << "\n";
    }
    for (const int nAnswer : {IDNO, IDYES}) {
        SCOPED_TRACE(nAnswer);
        CKiv_DevLibNode ref;
        MakeEntry(ref, kTempString, DEVCONN_RS232, DEVCONN_RS232, DEVCONN_RS485, {});
        AddArg(ref, ARG_NUMERIC, 4, 1, 20, "Number of\\nsensors");
        AddArg(ref, ARG_FILE, 0, 0, 0, "Profile")->m_strValue = path.c_str();
        CKiv_DevLibNode work;
        work.CopyFrom(ref);
        responder.ClearMessageBoxes();
        std::vector<CString> lines;
        CString count;
        const INT_PTR nResult = Run(SensorSheetKind::kSmartSensor, work, ref, [&](CWnd& window) {
            CWnd& page = Page(window);
            // The count makes the list: four nodes.
            EXPECT_EQ(ListItems(page, Pg::IDC_SELECTED).size(), 4u);
            EXPECT_FALSE(page.GetDlgItem(Pg::IDC_ADD)->IsWindowEnabled());
            responder.AnswerMessageBox(nAnswer);
            CUserInput::Press(window, ID_WIZFINISH);
            lines = ListItems(page, Pg::IDC_SELECTED);
            count = Text(page, Pg::IDC_SENSOR_COUNT);
            if (nAnswer == IDNO)
                CUserInput::Press(window, IDCANCEL);
        });
        ASSERT_FALSE(responder.MessageTexts().empty());
        EXPECT_GE(responder.MessageTexts()[0].Find("does not match the number of sensors read"), 0);
        if (nAnswer == IDNO) {
            EXPECT_NE(nResult, kFinished);
            EXPECT_EQ(count, "4");
            EXPECT_EQ(work.GetKS230Profile().m_Sensors.GetSize(), 0);
            EXPECT_TRUE(NIDsOf(work).empty());
        } else {
            EXPECT_EQ(nResult, kFinished);
            EXPECT_EQ(count, "6");
            EXPECT_EQ(lines.size(), 6u);
            EXPECT_EQ(work.GetArgList().GetAt(0)->m_fValue, 6.0f);
            EXPECT_EQ(work.GetKS230Profile().m_Sensors.GetSize(), 6);
            EXPECT_EQ(NIDsOf(work).back(), NID(205, 0));
        }
    }
    std::filesystem::remove_all(folder);
}

// The weather transmitter's list is put in its SDI-12 order and cleared of
// what it does not report.
TEST_F(SmartSensorSheetTest, WXTListIsReorderedOnFinish)
{
    CKiv_DevLibNode ref;
    MakeEntry(ref, 0x00130001, DEVCONN_SDI12, DEVCONN_SDI12, DEVCONN_RS232, {NID(53, 2), NID(52, 0), NID(7, 0)});
    CKiv_DevLibNode work;
    work.CopyFrom(ref);
    std::vector<CString> ports;
    const INT_PTR nResult = Run(SensorSheetKind::kSmartSensor, work, ref, [&](CWnd& window) {
        ports = ComboItems(Page(window), Pg::IDC_PORT);
        CUserInput::Press(window, ID_WIZFINISH);
    });
    EXPECT_EQ(ports, std::vector<CString>{"SDI-12"});
    EXPECT_EQ(nResult, kFinished);
    EXPECT_EQ(NIDsOf(work), (std::vector<DWORD>{NID(52, 0), NID(53, 2)}));
    EXPECT_EQ(responder.MessageTexts().back(), "Unrecognize WXT510/WMT50 parameters have been removed.");
}

} // namespace smart_sensor_sheet_test
