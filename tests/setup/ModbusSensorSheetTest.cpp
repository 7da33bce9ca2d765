// The three Modbus sensor sheets (RTU, ASCII, wave gauge) played as a user
// would, through the one entry point both callers use: what Finish writes
// into the working copy's argument slots, connection and power, the port
// rows offered, and refused input, which must show its message, keep the
// sheet open and leave the working copy exactly as it was.

#include "model/CKiv_DevLibNode.h"
#include "settings/CAppProfile.h"
#include "setup/CKiv2_SetupModbusSensorPg.h"
#include "setup/SensorSetupSheets.h"
#include "setup/SetupShtArgs.h"
#include "tests/setup/SheetTestSupport.h"
#include "tests/support/Screenshot.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

// Named: the test sources of this program are compiled together.
namespace modbus_sheet_test {

using Pg = CKiv2_SetupModbusBasePg;
using sheet_test::ComboItems;
using sheet_test::Page;

// One row per sheet: what sets the three apart for these tests.
struct SheetCase {
    const char* name;
    SensorSheetKind kind;
    int nDevType;
    int nBauds;
    int nDataTypes;
};
constexpr SheetCase kSheets[] = {
    {"RTU", SensorSheetKind::kModbus, DEVTYPE_MODBUS, 2, 8},
    {"ASCII", SensorSheetKind::kModbusASCII, DEVTYPE_MODBUSASCII, 3, 5},
    {"Wave", SensorSheetKind::kModbusWave, DEVTYPE_MODBUSWAVE, 2, 5},
};

void AddArg(CKiv_DevLibNode& entry, const char* label, float fValue, int nType, float fMin = 0, float fMax = 0)
{
    auto* pArg = new CKiv_DevArg;
    pArg->m_strLabel = label;
    pArg->m_fValue = fValue;
    pArg->m_nType = nType;
    pArg->m_fMin = fMin;
    pArg->m_fMax = fMax;
    entry.GetArgList().Add(pArg);
}

// A Modbus sensor entry as the device library gives it: the seven
// Modbus arguments, two parameters, wired by its templates.
void MakeEntry(CKiv_DevLibNode& entry, int nDevType, int nSecType = DEVCONN_RS485, int nAltType = DEVCONN_RS232)
{
    entry.m_dwNID = 0x001D0099;
    entry.m_nType = nDevType;
    entry.m_strModel = "Modbus";
    entry.m_strSubModel = "X1";
    entry.m_nParmListType = 1;
    entry.GetDefParmList().Add(new CKiv_DevParm(0x00030000));
    entry.GetDefParmList().Add(new CKiv_DevParm(0x003C0001));
    entry.m_Conn[1].m_nConnType = nSecType;
    entry.m_Conn[2].m_nConnType = nAltType;
    entry.GetCurConn().CopyFrom(entry.m_Conn[1]);
    entry.GetCurConn().m_nDevAddr = 6; // RS-485
    entry.m_nPwrChannel = 1;
    entry.m_nPwrDuration = 10;
    AddArg(entry, "Baud", 0, ARG_LIST);
    AddArg(entry, "Frame", 1, ARG_LIST);
    AddArg(entry, "Modbus address", 1, ARG_NUMERIC, 1, 247);
    AddArg(entry, "Base register", 0, ARG_NUMERIC, 0, 65535);
    AddArg(entry, "Read command", 0, ARG_LIST);
    AddArg(entry, "Time-out (ms)", 1000, ARG_NUMERIC, 100, 10000);
    AddArg(entry, "Data type", 2, ARG_LIST);
}

// The working copy a caller hands over and its reference, alike.
void MakeEntries(CKiv_DevLibNode& work, CKiv_DevLibNode& ref, int nDevType, int nSecType = DEVCONN_RS485,
                 int nAltType = DEVCONN_RS232)
{
    MakeEntry(work, nDevType, nSecType, nAltType);
    MakeEntry(ref, nDevType, nSecType, nAltType);
}

// What the sheets may change in an entry, for before/after comparisons.
struct EntryState {
    std::vector<float> args;
    std::vector<DWORD> nids;
    int nConnType, nDevAddr, nSubAddr, nPwrChannel, nPwrDuration;

    explicit EntryState(const CKiv_DevLibNode& entry)
        : nConnType(entry.GetCurConn().m_nConnType), nDevAddr(entry.GetCurConn().m_nDevAddr),
          nSubAddr(entry.GetCurConn().m_nPort), nPwrChannel(entry.m_nPwrChannel), nPwrDuration(entry.m_nPwrDuration)
    {
        for (int i = 0; i < entry.GetArgList().GetSize(); ++i)
            args.push_back(entry.GetArgList().GetAt(i)->m_fValue);
        CDWordArray list;
        entry.GetParmNIDList(list);
        for (int i = 0; i < list.GetSize(); ++i)
            nids.push_back(list[i]);
    }
    bool operator==(const EntryState&) const = default;
};

int IndexOf(const std::vector<CString>& texts, const char* text)
{
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] == text)
            return static_cast<int>(i);
    }
    return -1;
}

class ModbusSensorSheetTest : public sheet_test::OffscreenSheetFixture<sheet_test::NoTestShell> {
protected:

    INT_PTR Run(SensorSheetKind kind, CKiv_DevLibNode& work, const CKiv_DevLibNode& ref,
                CScriptedResponder::WindowAction action)
    {
        responder.ExpectWindow(std::move(action));
        SetupShtArgs args;
        args.pWorkLibNode = &work;
        args.pRefLibNode = &ref;
        const INT_PTR nResult = RunSensorSetupSheet(kind, args, 0);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return nResult;
    }

    // Presses OK on the RTU sheet over a device with these parameters, and
    // Cancel after it when the sheet is expected to stay.
    INT_PTR FinishRTU(CKiv_DevLibNode& work, CKiv_DevLibNode& ref, DWORD dwDevNID, const std::vector<DWORD>& nids,
                      bool bExpectAccepted)
    {
        MakeEntries(work, ref, DEVTYPE_MODBUS);
        work.m_dwNID = dwDevNID;
        CDWordArray list;
        for (DWORD dwNID : nids)
            list.Add(dwNID);
        work.SetParmNIDList(list);
        responder.ClearMessageBoxes();
        return Run(SensorSheetKind::kModbus, work, ref, [bExpectAccepted](CWnd& window) {
            CUserInput::Press(window, ID_WIZFINISH);
            if (!bExpectAccepted)
                CUserInput::Press(window, IDCANCEL);
        });
    }
};

TEST_F(ModbusSensorSheetTest, FinishWritesTheSettingsIntoTheArgumentSlots)
{
    for (const SheetCase& sheet : kSheets) {
        SCOPED_TRACE(sheet.name);
        CKiv_DevLibNode work, ref;
        MakeEntries(work, ref, sheet.nDevType);
        std::vector<CString> bauds, dataTypes;
        const INT_PTR nResult = Run(sheet.kind, work, ref, [&](CWnd& window) {
            CWnd& page = Page(window);
            bauds = ComboItems(page, Pg::IDC_BAUD);
            dataTypes = ComboItems(page, Pg::IDC_DATA_TYPE);
            CUserInput::Press(page, Pg::IDC_DETAIL);
            CUserInput::Choose(page, Pg::IDC_PORT, IndexOf(ComboItems(page, Pg::IDC_PORT), "P2"));
            CUserInput::Type(page, Pg::IDC_MODBUS_ADDR, "17");
            CUserInput::Choose(page, Pg::IDC_BAUD, sheet.nBauds - 1);
            CUserInput::Choose(page, Pg::IDC_FRAME, 2);
            CUserInput::Type(page, Pg::IDC_BASE_REGISTER, "40001");
            CUserInput::Choose(page, Pg::IDC_READ_COMMAND, 1);
            CUserInput::Type(page, Pg::IDC_TIMEOUT, "2500");
            CUserInput::Choose(page, Pg::IDC_DATA_TYPE, sheet.nDataTypes - 1);
            CUserInput::Choose(page, Pg::IDC_PWR_TYPE, 4);
            CUserInput::Type(page, Pg::IDC_PWR_DURATION, "30");
            quorix_test::SaveScreenshot(window.m_hWnd, (std::string("ModbusSensorSheet-") + sheet.name + ".png").c_str());
            CUserInput::Press(window, ID_WIZFINISH);
        });
        EXPECT_EQ(nResult, ID_WIZFINISH);
        EXPECT_TRUE(responder.MessageTexts().empty());
        EXPECT_EQ(static_cast<int>(bauds.size()), sheet.nBauds);
        EXPECT_EQ(static_cast<int>(dataTypes.size()), sheet.nDataTypes);
        const EntryState after(work);
        const std::vector<float> expected = {float(sheet.nBauds - 1), 2, 17, 40001, 1, 2500, float(sheet.nDataTypes - 1)};
        EXPECT_EQ(after.args, expected);
        EXPECT_EQ(after.nConnType, DEVCONN_RS232);
        EXPECT_EQ(after.nDevAddr, 2); // the port row
        EXPECT_EQ(after.nSubAddr, 17); // the Modbus address
        EXPECT_EQ(after.nPwrChannel, 4);
        EXPECT_EQ(after.nPwrDuration, 30);
        EXPECT_EQ(after.nids, (std::vector<DWORD>{0x00030000, 0x003C0001}));
    }
}

// The port combo offers the rows whose type is one of the two templates';
// P4 and P5 only with the advanced interface, where Finish takes them.
TEST_F(ModbusSensorSheetTest, PortRowsFollowTheTemplatesAndTheAdvancedInterface)
{
    struct Case {
        int nSecType, nAltType;
        BOOL bAdvanced;
        std::vector<const char*> rows;
    };
    const Case cases[] = {
        {DEVCONN_RS485, 0, FALSE, {"RS-485"}},
        {DEVCONN_RS232, 0, FALSE, {"P0", "P1", "P2", "P3"}},
        {DEVCONN_RS485, DEVCONN_RS232, FALSE, {"P0", "P1", "P2", "P3", "RS-485"}},
        {DEVCONN_RS232, DEVCONN_RS485, TRUE, {"P0", "P1", "P2", "P3", "P4", "P5", "RS-485"}},
    };
    for (const SheetCase& sheet : kSheets) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(sheet.name) + " rows " + std::to_string(c.rows.size()));
            settings.GetAppProfile().m_bAdvanceInterface = c.bAdvanced;
            CKiv_DevLibNode work, ref;
            MakeEntries(work, ref, sheet.nDevType, c.nSecType, c.nAltType);
            std::vector<CString> rows;
            const INT_PTR nResult = Run(sheet.kind, work, ref, [&](CWnd& window) {
                rows = ComboItems(Page(window), Pg::IDC_PORT);
                CUserInput::Choose(Page(window), Pg::IDC_PORT, static_cast<int>(rows.size()) - 1 - (c.bAdvanced ? 1 : 0));
                CUserInput::Press(window, ID_WIZFINISH);
            });
            EXPECT_EQ(nResult, ID_WIZFINISH);
            ASSERT_EQ(rows.size(), c.rows.size());
            for (size_t i = 0; i < rows.size(); ++i)
                EXPECT_EQ(rows[i], c.rows[i]);
            const int nChosenRow = c.bAdvanced ? 5 : (c.rows.back() == std::string("RS-485") ? 6 : 3);
            EXPECT_EQ(work.GetCurConn().m_nDevAddr, nChosenRow);
        }
    }
    settings.GetAppProfile().m_bAdvanceInterface = FALSE;
}

// Each refused field shows its message, keeps the focus and the sheet,
// and writes nothing, whatever the fields before it held; Cancel then
// ends the sheet.
TEST_F(ModbusSensorSheetTest, RefusedInputShowsItsMessageAndWritesNothing)
{
    struct Case {
        int nID;
        const char* text;
        const char* message; // a part of the message
        const char* caption; // the field named in the box's caption; null: not checked
    };
    const Case cases[] = {
        {Pg::IDC_MODBUS_ADDR, "0", "Please enter an integer between 1 and 247.", nullptr},
        {Pg::IDC_MODBUS_ADDR, "248", "Please enter an integer between 1 and 247.", nullptr},
        {Pg::IDC_MODBUS_ADDR, "250", "Please enter an integer between 1 and 247.", nullptr},
        {Pg::IDC_MODBUS_ADDR, "x", "Please enter an integer.", nullptr},
        {Pg::IDC_MODBUS_ADDR, "1e29", "Please enter an integer.", nullptr},
        {Pg::IDC_PWR_DURATION, "256", "Please enter an integer between 0 and 255.", nullptr},
        {Pg::IDC_PWR_DURATION, "abc", "Please enter an integer.", nullptr},
        {Pg::IDC_PWR_DURATION, "-1", "Please enter an integer between 0 and 255.", nullptr},
        {Pg::IDC_TIMEOUT, "20000", "Out of range argument 'Time-out (ms)'.  Value must be between 100 and 10000.",
         nullptr},
        {Pg::IDC_TIMEOUT, "abc", "Invalid argument 'abc'.", "Time-out (ms)"},
        // A number followed by more, a blank field and what a float cannot
        // hold are refused too, not read as their first digits or as
        // infinity.
        {Pg::IDC_TIMEOUT, "500ms", "Invalid argument '500ms'.", "Time-out (ms)"},
        {Pg::IDC_TIMEOUT, "  ", "Invalid argument '  '.", "Time-out (ms)"},
        {Pg::IDC_TIMEOUT, "1e39", "Invalid argument '1e39'.", "Time-out (ms)"},
        {Pg::IDC_TIMEOUT, "nan", "Invalid argument 'nan'.", "Time-out (ms)"},
        {Pg::IDC_BASE_REGISTER, "x1", "Invalid argument 'x1'.", nullptr},
    };
    for (const SheetCase& sheet : kSheets) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(sheet.name) + " " + c.text);
            CKiv_DevLibNode work, ref;
            MakeEntries(work, ref, sheet.nDevType);
            const EntryState before(work);
            responder.ClearMessageBoxes();
            responder.AnswerMessageBox(IDNO);
            bool bStillOpen = false;
            bool bFocusOnField = false;
            const INT_PTR nResult = Run(sheet.kind, work, ref, [&](CWnd& window) {
                CWnd& page = Page(window);
                CUserInput::Press(page, Pg::IDC_DETAIL);
                CUserInput::Choose(page, Pg::IDC_PORT, 0);
                CUserInput::Type(page, Pg::IDC_MODBUS_ADDR, "9");
                CUserInput::Choose(page, Pg::IDC_PWR_TYPE, 2);
                CUserInput::Type(page, c.nID, c.text);
                CUserInput::Press(window, ID_WIZFINISH);
                bStillOpen = window.m_hWnd != nullptr && window.m_hWnd->isVisible();
                bFocusOnField = page.m_hWnd->focusWidget() == page.GetDlgItem(c.nID)->m_hWnd;
                CUserInput::Press(window, IDCANCEL);
            });
            EXPECT_EQ(nResult, IDCANCEL);
            EXPECT_TRUE(bStillOpen);
            EXPECT_TRUE(bFocusOnField);
            const std::vector<CString> texts = responder.MessageTexts();
            EXPECT_EQ(texts.size(), 1u);
            if (!texts.empty()) {
                EXPECT_NE(texts[0].Find(c.message), -1) << texts[0].GetString();
            }
            if (c.caption != nullptr && !responder.MessageBoxes().empty()) {
                EXPECT_EQ(std::string(responder.MessageBoxes().front().caption), c.caption);
            }
            EXPECT_TRUE(EntryState(work) == before);
        }
    }
}

// An out-of-range value the user accepts is stored as typed.
TEST_F(ModbusSensorSheetTest, AnOutOfRangeValueAcceptedWithYesIsStored)
{
    CKiv_DevLibNode work, ref;
    MakeEntries(work, ref, DEVTYPE_MODBUS);
    responder.AnswerMessageBox(IDYES);
    const INT_PTR nResult = Run(SensorSheetKind::kModbus, work, ref, [&](CWnd& window) {
        CUserInput::Press(Page(window), Pg::IDC_DETAIL);
        CUserInput::Type(Page(window), Pg::IDC_TIMEOUT, "20000");
        CUserInput::Press(window, ID_WIZFINISH);
    });
    EXPECT_EQ(nResult, ID_WIZFINISH);
    EXPECT_EQ(work.GetArgList().GetAt(5)->m_fValue, 20000.0f);
}

TEST_F(ModbusSensorSheetTest, CancelChangesNothing)
{
    for (const SheetCase& sheet : kSheets) {
        SCOPED_TRACE(sheet.name);
        CKiv_DevLibNode work, ref;
        MakeEntries(work, ref, sheet.nDevType);
        const EntryState before(work);
        const INT_PTR nResult = Run(sheet.kind, work, ref, [&](CWnd& window) {
            CWnd& page = Page(window);
            CUserInput::Press(page, Pg::IDC_DETAIL);
            CUserInput::Choose(page, Pg::IDC_PORT, 0);
            CUserInput::Type(page, Pg::IDC_MODBUS_ADDR, "33");
            CUserInput::Type(page, Pg::IDC_TIMEOUT, "3000");
            CUserInput::Choose(page, Pg::IDC_PWR_TYPE, 3);
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(nResult, IDCANCEL);
        EXPECT_TRUE(EntryState(work) == before);
    }
}

// A sensor on continuous power keeps its supply and duration through a
// Finish that leaves the power type alone.
TEST_F(ModbusSensorSheetTest, ContinuousPowerIsKept)
{
    for (const int nChannel : {PWR_SW12ACONT, PWR_SW12BCONT, PWR_SW12CCONT}) {
        for (const SheetCase& sheet : kSheets) {
            SCOPED_TRACE(std::string(sheet.name) + " channel " + std::to_string(nChannel));
            CKiv_DevLibNode work, ref;
            MakeEntries(work, ref, sheet.nDevType);
            work.m_nPwrChannel = nChannel;
            work.m_nPwrDuration = 20;
            responder.ClearMessageBoxes();
            const INT_PTR nResult = Run(sheet.kind, work, ref, [&](CWnd& window) {
                CUserInput::Type(Page(window), Pg::IDC_MODBUS_ADDR, "5");
                CUserInput::Press(window, ID_WIZFINISH);
            });
            EXPECT_EQ(nResult, ID_WIZFINISH);
            // The drop-down cannot show the supply: the page says so.
            EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Bad SW Pwr channel."});
            EXPECT_EQ(work.m_nPwrChannel, nChannel);
            EXPECT_EQ(work.m_nPwrDuration, 20);
            EXPECT_EQ(work.GetCurConn().m_nPort, 5);
        }
    }
}

// The W850 wave sensor's parameters end up in the order it reports them,
// whatever order they were given in, with the present ones marked in the
// last argument's raw bits.
TEST_F(ModbusSensorSheetTest, TheW850SensorsParametersAreSortedAndMarked)
{
    const WORD kOrder[] = {0x04AB, 0x04A9, 0x04A5, 0x0432, 0x02EC, 0x04A7, 0x02B7, 0x04A6,
                           0x02ED, 0x04A8, 0x02B8, 0x04AA, 0x04A4, 0x04B1, 0x04AC};
    struct Case {
        std::vector<DWORD> given;
        std::vector<DWORD> sorted;
        DWORD dwMask;
    };
    std::vector<DWORD> all, reversed;
    for (WORD group : kOrder)
        all.push_back(static_cast<DWORD>(group) << 16);
    reversed.assign(all.rbegin(), all.rend());
    const Case cases[] = {
        {reversed, all, 0x00007FFF},
        {{0x00030000, 0x04AC0000, 0x04AB0000}, {0x04AB0000, 0x04AC0000, 0x00030000}, 0x00004001},
    };
    for (const Case& c : cases) {
        CKiv_DevLibNode work, ref;
        const INT_PTR nResult = FinishRTU(work, ref, 0x00100114, c.given, true);
        EXPECT_EQ(nResult, ID_WIZFINISH);
        EXPECT_EQ(EntryState(work).nids, c.sorted);
        DWORD dwMask = 0;
        std::memcpy(&dwMask, &work.GetArgList().GetAt(6)->m_fValue, sizeof dwMask);
        EXPECT_EQ(dwMask, c.dwMask);
        ASSERT_EQ(responder.MessageTexts().size(), 1u);
        EXPECT_EQ(responder.MessageTexts()[0],
                  "The parameter list will be sorted so parameters order is the same as that of the sensor");
    }
}

// The RTU sheet refuses a paired sensor whose two parameters do not end
// with generic mV; one or three parameters pass.
TEST_F(ModbusSensorSheetTest, APairedSensorNeedsGenericMvSecond)
{
    struct Case {
        std::vector<DWORD> nids;
        bool bAccepted;
    };
    const Case cases[] = {
        {{0x00030000, 0x00040000}, false},
        {{0x00030000, 0x007E0000}, true},
        {{0x00030000}, true},
        {{0x00030000, 0x00040000, 0x00050000}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nids.size());
        CKiv_DevLibNode work, ref;
        const INT_PTR nResult = FinishRTU(work, ref, 0x00270009, c.nids, c.bAccepted);
        EXPECT_EQ(nResult, c.bAccepted ? ID_WIZFINISH : IDCANCEL);
        if (!c.bAccepted) {
            ASSERT_EQ(responder.MessageTexts().size(), 1u);
            EXPECT_EQ(responder.MessageTexts()[0], "Second parameter must be generic mV.");
        }
    }
}


std::vector<DWORD> ListData(CWnd& page, int nID)
{
    auto* pList = static_cast<CListBox*>(page.GetDlgItem(nID));
    std::vector<DWORD> data;
    for (int i = 0; i < pList->GetCount(); ++i)
        data.push_back(static_cast<DWORD>(pList->GetItemData(i)));
    return data;
}

int IndexOfData(CWnd& page, int nID, DWORD dwData)
{
    const std::vector<DWORD> data = ListData(page, nID);
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] == dwData)
            return static_cast<int>(i);
    }
    return -1;
}

// An entry whose Available list offers the groups of its own lists.
void OfferEntryGroups(CKiv_DevLibNode& entry, std::initializer_list<DWORD> altNIDs)
{
    entry.m_nParmListType = -2;
    for (DWORD dwNID : altNIDs)
        entry.m_AltParmList.Add(new CKiv_DevParm(dwNID));
}

// Add and Remove change the Selected list, and Finish writes it as the
// entry's parameter list in its order; the groups of the entry are offered
// once each, less the selected ones.
TEST_F(ModbusSensorSheetTest, FinishWritesTheSelectedParametersInOrder)
{
    for (const SheetCase& sheet : kSheets) {
        SCOPED_TRACE(sheet.name);
        CKiv_DevLibNode work, ref;
        MakeEntries(work, ref, sheet.nDevType);
        OfferEntryGroups(work, {0x00050000, 0x00070000});
        OfferEntryGroups(ref, {0x00050000, 0x00070000});
        std::vector<DWORD> offered, offeredAfter;
        const INT_PTR nResult = Run(sheet.kind, work, ref, [&](CWnd& window) {
            CWnd& page = Page(window);
            offered = ListData(page, Pg::IDC_AVAILABLE);
            CUserInput::Choose(page, Pg::IDC_AVAILABLE, IndexOfData(page, Pg::IDC_AVAILABLE, 7));
            CUserInput::Press(page, Pg::IDC_ADD);
            CUserInput::Choose(page, Pg::IDC_SELECTED, 0);
            CUserInput::Press(page, Pg::IDC_REMOVE);
            offeredAfter = ListData(page, Pg::IDC_AVAILABLE);
            CUserInput::Press(window, ID_WIZFINISH);
        });
        EXPECT_EQ(nResult, ID_WIZFINISH);
        std::sort(offered.begin(), offered.end());
        std::sort(offeredAfter.begin(), offeredAfter.end());
        EXPECT_EQ(offered, (std::vector<DWORD>{5, 7}));
        EXPECT_EQ(offeredAfter, (std::vector<DWORD>{3, 5}));
        EXPECT_EQ(EntryState(work).nids, (std::vector<DWORD>{0x003C0001, 0x00070000}));
    }
}

// A fixed parameter list (type 0): nothing is offered, and the wave page
// keeps its four list buttons disabled whatever is selected.
TEST_F(ModbusSensorSheetTest, TheWavePageCannotChangeAFixedList)
{
    for (const SheetCase& sheet : kSheets) {
        SCOPED_TRACE(sheet.name);
        CKiv_DevLibNode work, ref;
        MakeEntries(work, ref, sheet.nDevType);
        work.m_nParmListType = ref.m_nParmListType = 0;
        size_t nOffered = 99;
        bool bRemove = false, bDown = false;
        Run(sheet.kind, work, ref, [&](CWnd& window) {
            CWnd& page = Page(window);
            nOffered = ListData(page, Pg::IDC_AVAILABLE).size();
            CUserInput::Choose(page, Pg::IDC_SELECTED, 0);
            bRemove = page.GetDlgItem(Pg::IDC_REMOVE)->IsWindowEnabled() != FALSE;
            bDown = page.GetDlgItem(Pg::IDC_MOVE_DOWN)->IsWindowEnabled() != FALSE;
            CUserInput::Press(window, IDCANCEL);
        });
        const bool bFixed = sheet.kind == SensorSheetKind::kModbusWave;
        EXPECT_EQ(nOffered, 0u);
        EXPECT_EQ(bRemove, !bFixed);
        EXPECT_EQ(bDown, !bFixed);
    }
}

// The RTU page's level/pressure sensor takes level, temperature and
// pressure only.
TEST_F(ModbusSensorSheetTest, TheLevelSensorRefusesOtherParameters)
{
    struct Case {
        DWORD dwGroup;
        const char* refusal; // null when added
    };
    const Case cases[] = {
        {60, nullptr},
        {3, nullptr},
        {14, nullptr},
        {5, "Unrecognize parameter.  Available parameters are pressure, temperature, and level."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwGroup);
        CKiv_DevLibNode work, ref;
        MakeEntries(work, ref, DEVTYPE_MODBUS);
        work.m_dwNID = 0x00570000;
        work.GetDefParmList().DeleteAll();
        work.GetDefParmList().Add(new CKiv_DevParm(0x00010000));
        OfferEntryGroups(ref, {c.dwGroup << 16});
        responder.ClearMessageBoxes();
        std::vector<DWORD> selected;
        Run(SensorSheetKind::kModbus, work, ref, [&](CWnd& window) {
            CWnd& page = Page(window);
            CUserInput::Choose(page, Pg::IDC_AVAILABLE, IndexOfData(page, Pg::IDC_AVAILABLE, c.dwGroup));
            CUserInput::Press(page, Pg::IDC_ADD);
            selected = ListData(page, Pg::IDC_SELECTED);
            CUserInput::Press(window, IDCANCEL);
        });
        if (c.refusal == nullptr) {
            EXPECT_TRUE(responder.MessageTexts().empty());
            EXPECT_EQ(selected, (std::vector<DWORD>{0x00010000, c.dwGroup << 16}));
        } else {
            EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{c.refusal});
            EXPECT_EQ(selected, (std::vector<DWORD>{0x00010000}));
        }
    }
}

} // namespace modbus_sheet_test
