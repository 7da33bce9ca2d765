// The GSI and NMEA 0183 sensor sheets played as a user would, over copies
// of the shipped library's entries: what Finish writes into the working
// copy (arguments by slot, port row and connection, switched power, the
// parameter list in the logger's order), the port rows the entry's
// connections allow, what the detail toggle shows, and that refused input
// or Cancel leaves the working copy as it was.

#include "comm/CommSettings.h"
#include "model/CKiv_DevLib.h"
#include "model/CKiv_DevLibNode.h"
#include "setup/CKiv2_SetupGSISensorSht.h"
#include "setup/CKiv2_SetupNMEA183SensorSht.h"
#include "setup/SensorSetupSheets.h"
#include "setup/SetupShtArgs.h"
#include "tests/comm/CommTestShell.h"
#include "tests/setup/SensorSheetTestSupport.h"
#include "tests/setup/SheetTestSupport.h"
#include "tests/support/Screenshot.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace serial_sensor_sheet_test {

using Pg = CKiv2_SetupSerialSensorPg;
using sheet_test::ComboItems;
using sheet_test::ListItems;
using sheet_test::Page;
using sheet_test::Text;

constexpr DWORD kGenericSerial = 0x00270002; // GSI, five arguments
constexpr DWORD kNMEA0183 = 0x0027001C;      // NMEA 0183, MWV fields 1 and 3
constexpr int kTimeoutGSI = 2716;
constexpr int kTimeoutNMEA = 2649;
constexpr int kArg2GSI = 2654;
constexpr int kArg3GSI = 2656;

const CKiv_DevLib& ShippedLibrary()
{
    static CKiv_DevLib* pLib = [] {
        auto* pLoaded = new CKiv_DevLib;
        EXPECT_TRUE(pLoaded->LoadFile(QUORIX_SOURCE_DIR "/resources/DEVLIB/_DEVLIB.XML"));
        return pLoaded;
    }();
    return *pLib;
}

// The working and reference copies a caller hands over: both copies of a
// library entry, connected as the entry's secondary connection.
struct EntryCopies {
    CKiv_DevLibNode work;
    CKiv_DevLibNode ref;
    CKiv_DevLibNode before;

    explicit EntryCopies(DWORD dwNID)
    {
        const CKiv_DevLibNode* pEntry = ShippedLibrary().FindDevLibNode(dwNID);
        if (pEntry == nullptr)
            throw std::logic_error("entry missing from the shipped library");
        ref.CopyFrom(*pEntry);
        if (ref.GetCurConn().m_nConnType == 0)
            ref.GetCurConn().CopyFrom(ref.GetSecConn());
        Reset();
    }
    // Takes the reference copy's values again, after a test changed it.
    void Reset()
    {
        work.CopyFrom(ref);
        before.CopyFrom(ref);
    }
    // Nothing that the sheet edits has changed.
    bool Unchanged() const
    {
        return work.GetArgList().IsSame(before.GetArgList()) && work.GetCurConn().IsSame(before.GetCurConn()) &&
               work.GetPwrChannel() == before.GetPwrChannel() && work.GetPwrDuration() == before.GetPwrDuration() &&
               work.GetDefParmList().IsSame(before.GetDefParmList());
    }
};

bool Visible(CWnd& window, int nID)
{
    return window.GetDlgItem(nID)->IsWindowVisible() != FALSE;
}

int ItemIndex(CWnd& window, int nID, const char* text)
{
    std::vector<CString> items = ComboItems(window, nID);
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == text)
            return static_cast<int>(i);
    }
    throw std::logic_error(std::string("no item ") + text);
}

CKiv_DevParm* MakeNMEAParm(DWORD dwNID, const char* msg, int nField)
{
    auto* pParm = new CKiv_DevParm(dwNID);
    pParm->m_strNMEA183Msg = msg;
    pParm->m_nNMEA183Field = nField;
    return pParm;
}

void SetNMEAParms(CKiv_DevLibNode& entry, std::vector<CKiv_DevParm*> parms)
{
    entry.m_DefParmList.DeleteAll();
    for (CKiv_DevParm* pParm : parms)
        entry.m_DefParmList.Add(pParm);
}

class SerialSensorSheetTest : public sheet_test::OffscreenSheetFixture<CCommTestShell> {
protected:
    void SetUp() override
    {
        OffscreenSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ShippedLibrary();
    }

    INT_PTR Run(SensorSheetKind kind, EntryCopies& copies, CScriptedResponder::WindowAction action)
    {
        responder.ExpectWindow(std::move(action));
        SetupShtArgs args;
        args.pWorkLibNode = &copies.work;
        args.pRefLibNode = &copies.ref;
        const bool bGSI = kind == SensorSheetKind::kGSI;
        args.nIDCaption = bGSI ? CKiv2_SetupGSISensorSht::IDS_CAPTION : CKiv2_SetupNMEA183SensorSht::IDS_CAPTION;
        args.nIDHeaderTitle = bGSI ? CKiv2_SetupGSISensorSht::IDS_TITLE : CKiv2_SetupNMEA183SensorSht::IDS_TITLE;
        args.nIDHeaderSubTitle =
            bGSI ? CKiv2_SetupGSISensorSht::IDS_SUBTITLE : CKiv2_SetupNMEA183SensorSht::IDS_SUBTITLE;
        const INT_PTR nResult = RunSensorSetupSheet(kind, args, 0);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return nResult;
    }
};

std::vector<float> ArgValues(const CKiv_DevLibNode& entry)
{
    std::vector<float> values;
    for (int i = 0; i < entry.GetArgList().GetSize(); ++i)
        values.push_back(entry.GetArgList().GetAt(i)->m_fValue);
    return values;
}

TEST_F(SerialSensorSheetTest, GSIFinishWritesArgumentsByPortRowAndPower)
{
    EntryCopies copies(kGenericSerial);
    CString sensorName;
    const INT_PTR nResult = Run(SensorSheetKind::kGSI, copies, [&](CWnd& window) {
        CWnd& page = Page(window);
        sensorName = Text(page, Pg::IDC_SENSOR_NAME);
        EXPECT_EQ(Text(page, kTimeoutGSI), "1000");
        EXPECT_EQ(Text(page, 2713), "Time-out (ms)");
        CUserInput::Press(page, Pg::IDC_DETAIL);
        quorix_test::SaveScreenshot(window.m_hWnd, "GSISensorSheet-detail.png");
        CUserInput::Choose(page, Pg::IDC_BAUD, ItemIndex(page, Pg::IDC_BAUD, "38400"));
        CUserInput::Choose(page, Pg::IDC_FRAME, ItemIndex(page, Pg::IDC_FRAME, "E81"));
        CUserInput::Type(page, kTimeoutGSI, "2500");
        CUserInput::Type(page, Pg::IDC_ARGUMENT, "7");
        CUserInput::Type(page, kArg2GSI, "2.5");
        CUserInput::Choose(page, Pg::IDC_PORT, ItemIndex(page, Pg::IDC_PORT, "P2"));
        CUserInput::Choose(page, Pg::IDC_PWR_TYPE, 1);
        CUserInput::Type(page, Pg::IDC_PWR_DURATION, "30");
        CUserInput::Press(window, ID_WIZFINISH);
    });
    EXPECT_EQ(nResult, ID_WIZFINISH);
    EXPECT_EQ(sensorName, "Generic Serial");
    EXPECT_EQ(ArgValues(copies.work), (std::vector<float>{5.0f, 2.0f, 2500.0f, 7.0f, 2.5f}));
    EXPECT_EQ(CKiv2_SetupGSISensorPg::GetGSIBaudCode(5), 5);
    EXPECT_EQ(copies.work.GetConnType(), DEVCONN_RS232);
    EXPECT_EQ(copies.work.GetDevAddr(), 2);
    EXPECT_EQ(copies.work.GetPwrChannel(), 1);
    EXPECT_EQ(copies.work.GetPwrDuration(), 30);
    ASSERT_EQ(copies.work.GetDefParmList().GetSize(), 1);
    EXPECT_EQ(copies.work.GetDefParmList().GetAt(0)->m_dwNID, 0x007F0000u);
    EXPECT_TRUE(responder.MessageTexts().empty());
}

// Which argument slots and power controls show with details hidden and
// shown, and the toggle's text.
TEST_F(SerialSensorSheetTest, TheDetailToggleShowsSerialSettingsAndPower)
{
    struct Case {
        SensorSheetKind kind;
        DWORD dwNID;
        std::vector<int> hiddenWithoutDetail;
        std::vector<int> alwaysShown;
        std::vector<int> neverShown;
    };
    const Case cases[] = {
        {SensorSheetKind::kGSI, kGenericSerial, {Pg::IDC_BAUD, Pg::IDC_FRAME, Pg::IDC_PWR_TYPE, Pg::IDC_PWR_DURATION},
         {kTimeoutGSI, Pg::IDC_ARGUMENT, kArg2GSI}, {kArg3GSI, 2658, Pg::IDC_TEST_PORT, Pg::IDC_DETECT}},
        {SensorSheetKind::kNMEA183, kNMEA0183,
         {Pg::IDC_BAUD, Pg::IDC_FRAME, Pg::IDC_ARGUMENT, Pg::IDC_PWR_TYPE, Pg::IDC_PWR_DURATION},
         {kTimeoutNMEA},
         {Pg::IDC_TEST_PORT, Pg::IDC_DETECT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EntryCopies copies(c.dwNID);
        Run(c.kind, copies, [&](CWnd& window) {
            CWnd& page = Page(window);
            EXPECT_EQ(Text(page, Pg::IDC_DETAIL), "Show Detail");
            for (int nID : c.hiddenWithoutDetail)
                EXPECT_FALSE(Visible(page, nID)) << nID;
            for (int nID : c.alwaysShown)
                EXPECT_TRUE(Visible(page, nID)) << nID;
            CUserInput::Press(page, Pg::IDC_DETAIL);
            EXPECT_EQ(Text(page, Pg::IDC_DETAIL), "Hide Detail");
            for (int nID : c.hiddenWithoutDetail)
                EXPECT_TRUE(Visible(page, nID)) << nID;
            for (int nID : c.alwaysShown)
                EXPECT_TRUE(Visible(page, nID)) << nID;
            for (int nID : c.neverShown)
                EXPECT_FALSE(Visible(page, nID)) << nID;
            CUserInput::Press(window, IDCANCEL);
        });
    }
}

// The rows offered follow the entry's secondary and alternative secondary
// connection and the advanced interface; the chosen row's connection
// becomes the current one, with the row as its address.
TEST_F(SerialSensorSheetTest, PortRowsFollowTheConnectionsAndTheAdvancedInterface)
{
    struct Case {
        SensorSheetKind kind;
        DWORD dwNID;
        int nSecType;
        int nAltType;
        BOOL bAdvanced;
        std::vector<CString> rows;
        const char* chosen;
        int nConnType;
        int nAddr;
    };
    const Case cases[] = {
        {SensorSheetKind::kNMEA183, kNMEA0183, DEVCONN_RS232, DEVCONN_RS485, FALSE,
         {"P0", "P1", "P2", "P3", "RS-485"}, "RS-485", DEVCONN_RS485, 6},
        {SensorSheetKind::kNMEA183, kNMEA0183, DEVCONN_RS232, DEVCONN_RS485, TRUE,
         {"P0", "P1", "P2", "P3", "P4", "P5", "RS-485"}, "P5", DEVCONN_RS232, 5},
        {SensorSheetKind::kGSI, kGenericSerial, DEVCONN_RS232, 0, TRUE, {"P0", "P1", "P2", "P3", "P4", "P5"}, "P4",
         DEVCONN_RS232, 4},
        {SensorSheetKind::kGSI, kGenericSerial, DEVCONN_RS485, 0, FALSE, {"RS-485"}, "RS-485", DEVCONN_RS485, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        EntryCopies copies(c.dwNID);
        copies.ref.GetSecConn().m_nConnType = c.nSecType;
        copies.ref.m_Conn[2].m_nConnType = c.nAltType;
        copies.ref.m_Conn[2].m_nDevAddr = 9;
        copies.ref.GetCurConn().CopyFrom(copies.ref.GetSecConn());
        copies.Reset();
        shell.advanceInterface = c.bAdvanced;
        std::vector<CString> rows;
        const INT_PTR nResult = Run(c.kind, copies, [&](CWnd& window) {
            rows = ComboItems(Page(window), Pg::IDC_PORT);
            CUserInput::Choose(Page(window), Pg::IDC_PORT, ItemIndex(Page(window), Pg::IDC_PORT, c.chosen));
            CUserInput::Press(window, ID_WIZFINISH);
        });
        EXPECT_EQ(nResult, ID_WIZFINISH);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(copies.work.GetConnType(), c.nConnType);
        EXPECT_EQ(copies.work.GetDevAddr(), c.nAddr);
    }
    shell.advanceInterface = FALSE;
}

// Finish puts the parameters of one message together, in the order the
// messages first appear, and each message's parameters by field number.
TEST_F(SerialSensorSheetTest, NMEAFinishGroupsParametersByMessageAndOrdersFields)
{
    struct Case {
        std::vector<std::pair<const char*, int>> given;
        std::vector<std::pair<const char*, int>> stored;
    };
    const Case cases[] = {
        {{{"MWV", 1}, {"XDR", 2}, {"MWV", 3}, {"MDA", 4}, {"XDR", 1}},
         {{"MWV", 1}, {"MWV", 3}, {"XDR", 1}, {"XDR", 2}, {"MDA", 4}}},
        {{{"MWV", 5}, {"MWV", 2}, {"MWV", 3}}, {{"MWV", 2}, {"MWV", 3}, {"MWV", 5}}},
    };
    for (const Case& c : cases) {
        EntryCopies copies(kNMEA0183);
        std::vector<CKiv_DevParm*> parms;
        DWORD dwNID = 0x00300000;
        for (const auto& [msg, nField] : c.given)
            parms.push_back(MakeNMEAParm(dwNID++, msg, nField));
        SetNMEAParms(copies.ref, parms);
        copies.Reset();
        shell.diag.clear();
        std::vector<CString> shownItems;
        const INT_PTR nResult = Run(SensorSheetKind::kNMEA183, copies, [&](CWnd& window) {
            shownItems = ListItems(Page(window), Pg::IDC_SELECTED);
            CUserInput::Press(window, ID_WIZFINISH);
        });
        EXPECT_EQ(nResult, ID_WIZFINISH);
        ASSERT_EQ(shownItems.size(), c.given.size());
        EXPECT_EQ(shownItems[0].Left(6), CString(c.given[0].first) + " - ");
        const CKiv_DevParmArray& stored = copies.work.GetDefParmList();
        ASSERT_EQ(stored.GetSize(), static_cast<int>(c.stored.size()));
        for (int i = 0; i < stored.GetSize(); ++i) {
            EXPECT_EQ(stored.GetAt(i)->m_strNMEA183Msg, c.stored[i].first) << i;
            EXPECT_EQ(stored.GetAt(i)->m_nNMEA183Field, c.stored[i].second) << i;
        }
        ASSERT_EQ(responder.MessageBoxes().size(), 1u);
        EXPECT_NE(responder.MessageBoxes()[0].nType & MB_ICONINFORMATION, 0u);
        EXPECT_TRUE(shell.DiagHas("Parm 0 (")) << shell.diag;
        responder.ClearMessageBoxes();
    }
}

// Both lists name each parameter's message; a parameter added from the
// Available list keeps its message and field and takes its place by them.
TEST_F(SerialSensorSheetTest, NMEAParametersAddedFromTheListKeepTheirMessageAndField)
{
    EntryCopies copies(kNMEA0183);
    copies.ref.m_AltParmList.DeleteAll();
    copies.ref.m_AltParmList.Add(MakeNMEAParm(0x00310000, "XDR", 2));
    copies.ref.m_AltParmList.Add(MakeNMEAParm(0x00320000, "MWV", 2));
    copies.Reset();
    std::vector<CString> available;
    std::vector<CString> selected;
    const INT_PTR nResult = Run(SensorSheetKind::kNMEA183, copies, [&](CWnd& window) {
        CWnd& page = Page(window);
        available = ListItems(page, Pg::IDC_AVAILABLE);
        for (int nTimes = 0; nTimes < 2; ++nTimes) {
            CUserInput::Choose(page, Pg::IDC_AVAILABLE, 0);
            CUserInput::Press(page, Pg::IDC_ADD);
        }
        selected = ListItems(page, Pg::IDC_SELECTED);
        quorix_test::SaveScreenshot(window.m_hWnd, "NMEA183SensorSheet-added.png");
        CUserInput::Press(window, ID_WIZFINISH);
    });
    EXPECT_EQ(nResult, ID_WIZFINISH);
    ASSERT_EQ(available.size(), 2u);
    EXPECT_EQ(available[0].Left(6), "XDR - ");
    EXPECT_EQ(available[1].Left(6), "MWV - ");
    ASSERT_EQ(selected.size(), 4u);
    EXPECT_EQ(selected[2].Left(6), "XDR - ");
    const std::pair<const char*, int> expected[] = {{"MWV", 1}, {"MWV", 2}, {"MWV", 3}, {"XDR", 2}};
    const CKiv_DevParmArray& stored = copies.work.GetDefParmList();
    ASSERT_EQ(stored.GetSize(), 4);
    for (int i = 0; i < stored.GetSize(); ++i) {
        EXPECT_EQ(stored.GetAt(i)->m_strNMEA183Msg, expected[i].first) << i;
        EXPECT_EQ(stored.GetAt(i)->m_nNMEA183Field, expected[i].second) << i;
    }
    EXPECT_EQ(copies.work.m_AltParmList.GetSize(), 0);
}

// In library mode a parameter made by Add is a copy of the template: it
// reads its values from the template's message and field, and is named by
// its group and unit alone.
TEST_F(SerialSensorSheetTest, NMEAParametersMadeInLibraryModeCarryTheTemplatesMessage)
{
    sensor_sheet_test::CShippedParmLib parmLib;
    ASSERT_TRUE(sensor_sheet_test::CShippedParmLib::Loaded());
    EntryCopies copies(kNMEA0183);
    copies.ref.m_nParmListType = -1;
    copies.ref.m_AltParmList.DeleteAll();
    copies.ref.m_AltParmList.Add(MakeNMEAParm(0, "MDA", 4));
    SetNMEAParms(copies.ref, {MakeNMEAParm(0x00300000, "MWV", 1)});
    copies.Reset();
    CString added;
    const INT_PTR nResult = Run(SensorSheetKind::kNMEA183, copies, [&](CWnd& window) {
        CWnd& page = Page(window);
        CUserInput::Choose(page, Pg::IDC_AVAILABLE, 1);
        CUserInput::Press(page, Pg::IDC_ADD);
        added = ListItems(page, Pg::IDC_SELECTED).back();
        CUserInput::Press(window, ID_WIZFINISH);
    });
    EXPECT_EQ(nResult, ID_WIZFINISH);
    const CKiv_DevParmArray& stored = copies.work.GetDefParmList();
    ASSERT_EQ(stored.GetSize(), 2);
    EXPECT_EQ(stored.GetAt(0)->m_strNMEA183Msg, "MWV");
    EXPECT_EQ(stored.GetAt(1)->m_strNMEA183Msg, "MDA");
    EXPECT_EQ(stored.GetAt(1)->m_nNMEA183Field, 4);
    EXPECT_EQ(added, CKiv_DevLibNode::GetParmLabel(stored.GetAt(1)->m_dwNID));
    ASSERT_EQ(copies.work.m_AltParmList.GetSize(), 1);
    EXPECT_EQ(copies.work.m_AltParmList.GetAt(0)->m_strNMEA183Msg, "MDA");
}

// An argument the entry does not let the user change: shown disabled on
// the GSI page, not shown on the NMEA 0183 page until details are asked for.
TEST_F(SerialSensorSheetTest, AnArgumentThatIsNotEditableCannotBeChanged)
{
    struct Case {
        SensorSheetKind kind;
        DWORD dwNID;
        bool bShownWithoutDetail;
    };
    const Case cases[] = {
        {SensorSheetKind::kGSI, kGenericSerial, true},
        {SensorSheetKind::kNMEA183, kNMEA0183, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EntryCopies copies(c.dwNID);
        copies.ref.GetArgList().GetAt(3)->m_bEditable = 0;
        copies.Reset();
        bool bShown = !c.bShownWithoutDetail;
        bool bEnabled = true;
        const INT_PTR nResult = Run(c.kind, copies, [&](CWnd& window) {
            CWnd& page = Page(window);
            bShown = Visible(page, Pg::IDC_ARGUMENT);
            bEnabled = page.GetDlgItem(Pg::IDC_ARGUMENT)->IsWindowEnabled() != FALSE;
            CUserInput::Press(window, ID_WIZFINISH);
        });
        EXPECT_EQ(nResult, ID_WIZFINISH);
        EXPECT_EQ(bShown, c.bShownWithoutDetail);
        EXPECT_FALSE(bEnabled);
        EXPECT_TRUE(copies.work.GetArgList().IsSame(copies.ref.GetArgList()));
    }
}

// Each refused value shows its message and keeps the sheet open; Cancel
// then leaves the working copy as it was.
TEST_F(SerialSensorSheetTest, RefusedInputShowsItsMessageAndCancelChangesNothing)
{
    struct Case {
        const char* name;
        SensorSheetKind kind;
        DWORD dwNID;
        std::function<void(CKiv_DevLibNode&)> prepare;
        std::function<void(CWnd&)> type;
        const char* message;
        int nFocusID;
    };
    auto nmeaParms = [](std::vector<CKiv_DevParm*> parms) {
        return [parms](CKiv_DevLibNode& ref) {
            std::vector<CKiv_DevParm*> copies;
            for (CKiv_DevParm* p : parms)
                copies.push_back((new CKiv_DevParm)->CopyFrom(*p));
            SetNMEAParms(ref, copies);
        };
    };
    const std::vector<CKiv_DevParm*> unknownMsg = {MakeNMEAParm(0x00300000, "", 1)};
    const std::vector<CKiv_DevParm*> field25 = {MakeNMEAParm(0x00300000, "MWV", 25)};
    const std::vector<CKiv_DevParm*> fourMsgs = {MakeNMEAParm(0x00300000, "MWV", 1), MakeNMEAParm(0x00300001, "XDR", 1),
                                                 MakeNMEAParm(0x00300002, "MDA", 1),
                                                 MakeNMEAParm(0x00300003, "DPT", 1)};
    const Case cases[] = {
        {"text time-out", SensorSheetKind::kGSI, kGenericSerial, nullptr,
         [](CWnd& page) { CUserInput::Type(page, kTimeoutGSI, "abc"); }, "Invalid argument 'abc'.", kTimeoutGSI},
        // Digits followed by more and a value a float cannot hold are no
        // numbers either.
        {"time-out with a unit", SensorSheetKind::kGSI, kGenericSerial, nullptr,
         [](CWnd& page) { CUserInput::Type(page, kTimeoutGSI, "2000ms"); }, "Invalid argument '2000ms'.",
         kTimeoutGSI},
        {"time-out past a float", SensorSheetKind::kNMEA183, kNMEA0183, nullptr,
         [](CWnd& page) { CUserInput::Type(page, kTimeoutNMEA, "-1e39"); }, "Invalid argument '-1e39'.",
         kTimeoutNMEA},
        {"time-out out of range", SensorSheetKind::kNMEA183, kNMEA0183,
         [](CKiv_DevLibNode& ref) {
             ref.GetArgList().GetAt(2)->m_fMin = 100.0f;
             ref.GetArgList().GetAt(2)->m_fMax = 10000.0f;
         },
         [](CWnd& page) { CUserInput::Type(page, kTimeoutNMEA, "50"); },
         "Out of range argument 'Time-out (ms)'.  Value must be between 100 and 10000.", kTimeoutNMEA},
        {"text duration", SensorSheetKind::kGSI, kGenericSerial, nullptr,
         [](CWnd& page) {
             CUserInput::Choose(page, Pg::IDC_BAUD, 6);
             CUserInput::Type(page, Pg::IDC_PWR_DURATION, "ten");
         },
         "Please enter an integer.", Pg::IDC_PWR_DURATION},
        {"duration out of range", SensorSheetKind::kNMEA183, kNMEA0183, nullptr,
         [](CWnd& page) {
             CUserInput::Type(page, kTimeoutNMEA, "3000");
             CUserInput::Type(page, Pg::IDC_PWR_DURATION, "256");
         },
         "Please enter an integer between 0 and 255.", Pg::IDC_PWR_DURATION},
        {"unknown message", SensorSheetKind::kNMEA183, kNMEA0183, nmeaParms(unknownMsg),
         nullptr, "Invalid parameter 0 (", Pg::IDC_SELECTED},
        {"field 25", SensorSheetKind::kNMEA183, kNMEA0183, nmeaParms(field25), nullptr,
         "Invalid field number '25' for NMEA183 message 'MWV'.  The field number must be from 1 to 24.",
         Pg::IDC_SELECTED},
        {"four messages", SensorSheetKind::kNMEA183, kNMEA0183, nmeaParms(fourMsgs), nullptr,
         "Only 3 unique NMEA183 messages are allowed per sensor.  Your selection has resulted in 4 messages.",
         Pg::IDC_SELECTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryCopies copies(c.dwNID);
        if (c.prepare) {
            c.prepare(copies.ref);
            copies.Reset();
        }
        responder.ClearMessageBoxes();
        bool bStillOpen = false;
        bool bFocusThere = false;
        const INT_PTR nResult = Run(c.kind, copies, [&](CWnd& window) {
            CWnd& page = Page(window);
            CUserInput::Press(page, Pg::IDC_DETAIL);
            if (c.type)
                c.type(page);
            CUserInput::Press(window, ID_WIZFINISH);
            bStillOpen = window.m_hWnd != nullptr && window.m_hWnd->isVisible();
            bFocusThere = window.m_hWnd->focusWidget() == page.GetDlgItem(c.nFocusID)->m_hWnd;
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(nResult, IDCANCEL);
        EXPECT_TRUE(bStillOpen);
        EXPECT_TRUE(bFocusThere);
        bool bFound = false;
        for (const CString& text : responder.MessageTexts())
            bFound = bFound || text.Find(c.message) != -1;
        EXPECT_TRUE(bFound) << c.message;
        EXPECT_TRUE(copies.Unchanged());
    }
    for (auto* list : {&unknownMsg, &field25, &fourMsgs}) {
        for (CKiv_DevParm* p : *list)
            delete p;
    }
}

// The power list offers no continuous supply; an entry with one keeps it
// unless the user picks a type.
TEST_F(SerialSensorSheetTest, AContinuousPowerEntryKeepsItsSupplyUnlessAnotherIsPicked)
{
    struct Case {
        SensorSheetKind kind;
        DWORD dwNID;
        int nPickedType; // -1 leaves the power as shown
        int nChannel;
        int nDuration;
    };
    const Case cases[] = {
        {SensorSheetKind::kGSI, kGenericSerial, -1, 16, 60},
        {SensorSheetKind::kNMEA183, kNMEA0183, -1, 15, 60},
        {SensorSheetKind::kNMEA183, kNMEA0183, 1, 1, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nChannel);
        EntryCopies copies(c.dwNID);
        copies.ref.m_nPwrChannel = c.nPickedType < 0 ? c.nChannel : 17;
        copies.ref.m_nPwrDuration = 60;
        copies.Reset();
        responder.ClearMessageBoxes();
        const INT_PTR nResult = Run(c.kind, copies, [&](CWnd& window) {
            if (c.nPickedType >= 0) {
                CUserInput::Press(Page(window), Pg::IDC_DETAIL);
                CUserInput::Choose(Page(window), Pg::IDC_PWR_TYPE, c.nPickedType);
                CUserInput::Type(Page(window), Pg::IDC_PWR_DURATION, "20");
            }
            CUserInput::Press(window, ID_WIZFINISH);
        });
        EXPECT_EQ(nResult, ID_WIZFINISH);
        EXPECT_EQ(copies.work.GetPwrChannel(), c.nChannel);
        EXPECT_EQ(copies.work.GetPwrDuration(), c.nDuration);
        ASSERT_FALSE(responder.MessageTexts().empty());
        EXPECT_EQ(responder.MessageTexts()[0], "Bad SW Pwr channel.");
    }
}

// A working copy of another kind is named at opening; no port is offered
// and Finish is refused.
TEST_F(SerialSensorSheetTest, AnEntryOfAnotherKindIsNamedAndRefused)
{
    struct Case {
        SensorSheetKind kind;
        DWORD dwNID;
        const char* message;
    };
    const Case cases[] = {
        {SensorSheetKind::kNMEA183, kGenericSerial, "This is not a NMEA183 sensor."},
        {SensorSheetKind::kGSI, kNMEA0183, "This is not a GSI sensor."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EntryCopies copies(c.dwNID);
        responder.ClearMessageBoxes();
        int nPorts = -1;
        const INT_PTR nResult = Run(c.kind, copies, [&](CWnd& window) {
            nPorts = static_cast<int>(ComboItems(Page(window), Pg::IDC_PORT).size());
            CUserInput::Press(window, ID_WIZFINISH);
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(nResult, IDCANCEL);
        EXPECT_EQ(nPorts, 0);
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{c.message});
        EXPECT_TRUE(copies.Unchanged());
    }
}

} // namespace serial_sensor_sheet_test
