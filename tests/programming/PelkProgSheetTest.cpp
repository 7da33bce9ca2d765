// The logger programming sheet: its buttons and tabs, the connection page
// reaching the simulated logger, and the general page reading the logger
// and writing its armed settings in their order.

#include "PelkProgSheetTestSupport.h"

#include "settings/PelkUnlockCode.h"
#include "programming/logger/CPromptUnlockCodeDlg.h"

#include <algorithm>


namespace progsheettest {
namespace {

bool Visible(CWnd& window, int nID)
{
    CWnd* pCtrl = window.GetDlgItem(nID);
    return pCtrl != nullptr && pCtrl->m_hWnd != nullptr && pCtrl->m_hWnd->isVisible();
}

CString Text(CWnd& window, int nID)
{
    CString text;
    window.GetDlgItemText(nID, text);
    return text;
}

TEST_F(PelkProgSheetTest, TheSheetShowsCloseAndApplyAndConnectsEveryPageForARead)
{
    StartLogger({"--device", "addr=1,model=612,batt=12.4,rtcbatt=3.1,mode=16,slaves=5:10/6:54"});
    RunSheet([&](CPelkProgSheet& sheet) {
        EXPECT_EQ(std::string(sheet.GetTitle().GetString()), " Pelk Setup ");
        EXPECT_FALSE(Visible(sheet, IDCANCEL));
        EXPECT_EQ(std::string(Text(sheet, IDOK).GetString()), "Close");
        EXPECT_TRUE(Visible(sheet, ID_APPLY_NOW));
        // Eight tabs without the command page, in their order.
        ASSERT_EQ(sheet.GetPageCount(), 8);
        const char* captions[] = {"  Connection  ", "  General  ", "  Power Schedule    ", "  IO     ",
                                  "  Analog/SWPWR", "  Logging", "  SDI-12  ", "  KS230      "};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(std::string(sheet.GetPage(i)->GetTabCaption().GetString()), captions[i]) << i;
        Shot(sheet, "pelk-sheet-connection.png");

        Connect(sheet, 1);
        ASSERT_TRUE(sheet.GetConnPage().IsConnected()) << ::testing::PrintToString(Messages());
        EXPECT_EQ(std::string(Text(sheet.GetConnPage(), CPelkProgConnPg::IDC_CONNECT).GetString()), "Disconnect");

        auto* pGen = Activate<CPelkProgGenPg>(sheet);
        ASSERT_NE(pGen, nullptr);
        EXPECT_EQ(std::string(pGen->m_strModel.GetString()), "612");
        EXPECT_EQ(std::string(pGen->m_strMainBatt.GetString()), "12.4");
        EXPECT_EQ(std::string(pGen->m_strRtcBatt.GetString()), "3.1");
        EXPECT_EQ(std::string(pGen->m_strSlaves.GetString()), "5 10, 6 54");
        EXPECT_EQ(pGen->m_bRefresh, 0);
        auto* pMode = static_cast<CComboBox*>(pGen->GetDlgItem(CPelkProgGenPg::IDC_MODE));
        ASSERT_GE(pMode->GetCurSel(), 0);
        EXPECT_EQ(pMode->GetItemData(pMode->GetCurSel()), 16u);
        Shot(sheet, "pelk-sheet-general.png");
    });
    EXPECT_TRUE(sim.HasEvent("OP 167 ")) << "the slave list was read";
}

// The armed steps run in their fixed order; a step that fails stops the
// rest, keeps itself armed and keeps the sheet open.
TEST_F(PelkProgSheetTest, ApplyRunsTheArmedStepsInOrderAndStopsAtTheFirstFailure)
{
    StartLogger({"--device", "addr=1,model=612", "--fault", "nak@61"});
    RunSheet([&](CPelkProgSheet& sheet) {
        Connect(sheet, 1);
        ASSERT_NE(Activate<CPelkProgGenPg>(sheet), nullptr);
        auto& gen = *Activate<CPelkProgGenPg>(sheet);
        CUserInput::SetCheck(gen, CPelkProgGenPg::IDC_CHANGE_SLAVES, BST_CHECKED);
        CUserInput::Type(gen, CPelkProgGenPg::IDC_SLAVES, "5 10, 6 54");
        CUserInput::SetCheck(gen, CPelkProgGenPg::IDC_CHANGE_MODE, BST_CHECKED);
        CUserInput::Choose(gen, CPelkProgGenPg::IDC_MODE, 2);
        CUserInput::SetCheck(gen, CPelkProgGenPg::IDC_CHANGE_FRAME, BST_CHECKED);
        CUserInput::Choose(gen, CPelkProgGenPg::IDC_FRAME, 1);
        CUserInput::SetCheck(gen, CPelkProgGenPg::IDC_SYNC_TIME, BST_CHECKED);
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_EQ(gen.m_bSyncTime, 0) << "the clock was set";
        EXPECT_EQ(gen.m_bChangeFrame, 0) << "the frame was set";
        EXPECT_EQ(gen.m_bChangeMode, 1) << "the refused mode stays armed";
        EXPECT_EQ(gen.m_bChangeSlaves, 1) << "a step after a failure does not run";
        EXPECT_EQ(sheet.GetActivePage(), &gen);
        Shot(sheet, "pelk-sheet-general-apply.png");
        // Close applies too: disarmed, it closes.
        CUserInput::SetCheck(gen, CPelkProgGenPg::IDC_CHANGE_MODE, BST_UNCHECKED);
        CUserInput::SetCheck(gen, CPelkProgGenPg::IDC_CHANGE_SLAVES, BST_UNCHECKED);
    });
    const std::vector<int> order = WritesOf({126, 61, 167});
    EXPECT_EQ(order, (std::vector<int>{126, 61})) << "stops at the refused mode";
    ASSERT_EQ(Ops(126).size(), 1u);
    EXPECT_EQ(Ops(126)[0], "00820002") << "port 0, frame E81";
    bool bToldFrame = false;
    bool bToldMode = false;
    for (const std::string& text : Messages()) {
        bToldFrame = bToldFrame || text == "Successfully changed device frame format.";
        bToldMode = bToldMode || text == "FAIL changing the Pelk operating mode.";
    }
    EXPECT_TRUE(bToldFrame);
    EXPECT_TRUE(bToldMode);
}

// A baud change the logger does not answer is reported and stays armed.
TEST_F(PelkProgSheetTest, ABaudChangeWithoutAnAnswerIsReportedAndStaysArmed)
{
    StartLogger({"--device", "addr=1,model=612", "--fault", "silence@126"});
    RunSheet([&](CPelkProgSheet& sheet) {
        Connect(sheet, 1);
        ASSERT_NE(Activate<CPelkProgGenPg>(sheet), nullptr);
        auto& gen = *Activate<CPelkProgGenPg>(sheet);
        CUserInput::SetCheck(gen, CPelkProgGenPg::IDC_CHANGE_BAUD, BST_CHECKED);
        CUserInput::Choose(gen, CPelkProgGenPg::IDC_BAUD, 1);
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_EQ(gen.m_bChangeBaud, 1);
        CUserInput::SetCheck(gen, CPelkProgGenPg::IDC_CHANGE_BAUD, BST_UNCHECKED);
    });
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().rfind("Quorix did not get any response form the Pelk.", 0), 0u) << Messages().back();
}

TEST_F(PelkProgSheetTest, SlaveListsAreCheckedBeforeAnythingIsSent)
{
    struct Case {
        const char* text;
        bool accepted;
        std::vector<WORD> words;
        const char* message;
    };
    const Case cases[] = {
        {"5 10, 6 54", true, {0x0A05, 0x3606}, nullptr},
        {"", true, {}, nullptr},
        {"5 55", false, {}, "Number of parameter for the slave Pelk must be from 1 to 54."},
        {"1 2, 3 4, 5 6, 7 8, 10 10", false, {}, "Only 4 slave Pelks are allowed."},
        {"9 3", false, {}, "Slave Pelk address must be from 1 to 247 and not the same as current Pelk."},
        {"248 3", false, {}, "Slave Pelk address must be from 1 to 247 and not the same as current Pelk."},
        {"5", false, {}, "Slave Pelk must be specified in the following format"},
        {"5 x", false, {}, "Slave Pelk must be specified in the following format"},
    };
    TestApplication();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        responder.ClearMessageBoxes();
        CWordArray words;
        EXPECT_EQ(CPelkProgGenPg::ParseSlaveList(c.text, 9, words) != FALSE, c.accepted);
        if (c.accepted) {
            ASSERT_EQ(words.GetSize(), static_cast<int>(c.words.size()));
            for (size_t i = 0; i < c.words.size(); ++i)
                EXPECT_EQ(words[static_cast<int>(i)], c.words[i]);
        } else {
            ASSERT_EQ(Messages().size(), 1u);
            EXPECT_EQ(Messages()[0].rfind(c.message, 0), 0u) << Messages()[0];
        }
    }
}

// The reset to manufacturer defaults needs the service code, in its case:
// another text disarms it and nothing reaches the logger; the code (here
// set as the secrets file would) resets the logger.
TEST_F(PelkProgSheetTest, TheFactoryResetNeedsTheUnlockCode)
{
    SetPelkUnlockCode("Sea-Lion 7");
    StartLogger({"--device", "addr=1,model=612"});
    const char* typed[] = {"sea-lion 7", "Sea-Lion 7"};
    RunSheet([&](CPelkProgSheet& sheet) {
        Connect(sheet, 1);
        ASSERT_NE(Activate<CPelkProgGenPg>(sheet), nullptr);
        auto& gen = *Activate<CPelkProgGenPg>(sheet);
        for (const char* code : typed) {
            CUserInput::SetCheck(gen, CPelkProgGenPg::IDC_FACTORY_RESET, BST_CHECKED);
            responder.ExpectWindow([code](CWnd& dlg) {
                Shot(dlg, "pelk-unlock-code.png");
                CUserInput::Type(dlg, 2293, code);
                CUserInput::Press(dlg, IDOK);
            });
            CUserInput::Press(sheet, ID_APPLY_NOW);
            EXPECT_EQ(gen.m_bFactoryReset, 0);
            if (code == typed[0]) {
                EXPECT_FALSE(sim.HasEvent("FACTORYRESET")) << "a wrong code reached the logger";
            }
        }
    });
    SetPelkUnlockCode(GetBuiltInPelkUnlockCode());
    EXPECT_EQ(Messages().front(), "Incorrect unlock code.");
    EXPECT_TRUE(sim.HasEvent("FACTORYRESET 1 0f"));
    for (const std::string& line : sim.Events())
        EXPECT_EQ(line.find("Sea-Lion"), std::string::npos) << line;
}

} // namespace
} // namespace progsheettest

namespace progsheettest {
namespace {

// A page whose timer hook sees a second tick arrive while it runs, as a
// logger wait that pumps messages lets one in.
class CReenteredPage : public CPelkBasePg {
public:
    CReenteredPage() : CPelkBasePg(CPelkProgSDI12Pg::IDD, 0) {}
    void OnSheetTimer() override
    {
        ++calls;
        if (calls == 1)
            static_cast<CPelkProgSheet*>(GetSheet())->OnTimer(CPelkProgSheet::SheetTimerID);
    }
    int calls = 0;
};

TEST_F(PelkProgSheetTest, ATickDuringTheTimerHookIsDropped)
{
    CReenteredPage page;
    responder.ExpectWindow([&page](CWnd& window) {
        auto& sheet = static_cast<CPelkProgSheet&>(window);
        ASSERT_TRUE(sheet.SetActivePage(&page));
        sheet.OnTimer(CPelkProgSheet::SheetTimerID);
        EXPECT_EQ(page.calls, 1);
        EXPECT_FALSE(sheet.IsInTimer());
        sheet.OnTimer(CPelkProgSheet::SheetTimerID);
        EXPECT_EQ(page.calls, 2) << "the next tick runs it again";
        sheet.SetActivePage(0);
        CUserInput::Press(sheet, IDOK);
    });
    CPelkProgSheet sheet;
    sheet.AddPage(&page);
    sheet.DoModal();
    EXPECT_EQ(page.IsConnected(), FALSE);
}

} // namespace
} // namespace progsheettest

namespace progsheettest {
namespace {

// A logger that goes silent in the middle of Apply: the steps before it
// are written and disarmed, the silent one is reported and stays armed,
// and the reset after it never reaches the logger.
TEST_F(PelkProgSheetTest, ALoggerSilentMidApplyStopsTheStepsAndKeepsThemArmed)
{
    StartLogger({"--device", "addr=1,model=612", "--fault", "silence@167/1"});
    RunSheet([&](CPelkProgSheet& sheet) {
        Connect(sheet, 1);
        auto* pGen = Activate<CPelkProgGenPg>(sheet);
        ASSERT_NE(pGen, nullptr);
        CUserInput::SetCheck(*pGen, CPelkProgGenPg::IDC_CHANGE_MODE, BST_CHECKED);
        CUserInput::Choose(*pGen, CPelkProgGenPg::IDC_MODE, 1);
        CUserInput::SetCheck(*pGen, CPelkProgGenPg::IDC_CHANGE_SLAVES, BST_CHECKED);
        CUserInput::Type(*pGen, CPelkProgGenPg::IDC_SLAVES, "5 10");
        CUserInput::SetCheck(*pGen, CPelkProgGenPg::IDC_FACTORY_RESET, BST_CHECKED);
        responder.ExpectWindow([](CWnd& dlg) {
            CUserInput::Type(dlg, CPromptUnlockCodeDlg::IDC_CODE, GetBuiltInPelkUnlockCode());
            CUserInput::Press(dlg, IDOK);
        });
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_EQ(pGen->m_bChangeMode, 0);
        EXPECT_EQ(pGen->m_bChangeSlaves, 1);
        EXPECT_EQ(pGen->m_bFactoryReset, 1);
        EXPECT_EQ(sheet.GetActivePage(), pGen) << "the sheet stays on the page";
        // Closing applies again: disarmed first, so that it closes.
        for (int nID : {CPelkProgGenPg::IDC_CHANGE_SLAVES, CPelkProgGenPg::IDC_FACTORY_RESET})
            CUserInput::SetCheck(*pGen, nID, BST_UNCHECKED);
    });
    // The mode, then the slave list, tried again while it got no answer.
    const std::vector<int> writes = WritesOf({61, 167});
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes.front(), 61);
    EXPECT_EQ(std::count(writes.begin(), writes.end(), 167), static_cast<long>(writes.size()) - 1);
    EXPECT_FALSE(sim.HasEvent("FACTORYRESET"));
    const std::vector<std::string> messages = Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "FAIL changing the slave Pelk list."), messages.end())
        << ::testing::PrintToString(messages);
}

} // namespace
} // namespace progsheettest

namespace progsheettest {
namespace {

// Replies of the wrong length to the general page's reads: each value
// read that way shows as unknown and the rest of the page is still read.
TEST_F(PelkProgSheetTest, GeneralPageReadsRefuseRepliesOfTheWrongLength)
{
    struct Case {
        const char* fault;
        const char* field; // the value that shows as unknown
    };
    const Case cases[] = {
        {"args:3@1", "model"},       {"args:40@1", "model"},      {"args:1@97", "batteries"},
        {"args:9@97", "batteries"},  {"args:0@61", "mode"},       {"args:4@61", "mode"},
        {"args:3@167", "slaves"},    {"args:40@167", "slaves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        sim.Stop();
        port.reset();
        StartLogger({"--device", "addr=1,model=612,slaves=5:10,mode=4", "--fault", c.fault});
        std::string model, mainBatt, rtcBatt, slaves, time;
        int nMode = -2;
        RunSheet([&](CPelkProgSheet& sheet) {
            Connect(sheet, 1);
            auto* pGen = Activate<CPelkProgGenPg>(sheet);
            ASSERT_NE(pGen, nullptr);
            model = pGen->m_strModel.GetString();
            mainBatt = pGen->m_strMainBatt.GetString();
            rtcBatt = pGen->m_strRtcBatt.GetString();
            slaves = pGen->m_strSlaves.GetString();
            time = pGen->m_strTime.GetString();
            nMode = static_cast<CComboBox*>(pGen->GetDlgItem(CPelkProgGenPg::IDC_MODE))->GetCurSel();
        });
        const std::string field = c.field;
        EXPECT_EQ(model == "???", field == "model") << model;
        EXPECT_EQ(mainBatt == "???" && rtcBatt == "???", field == "batteries") << mainBatt << " " << rtcBatt;
        EXPECT_EQ(nMode < 0, field == "mode") << nMode;
        EXPECT_EQ(slaves.empty(), field == "slaves") << slaves;
        EXPECT_NE(time, "???") << "the clock is read whatever failed before it";
    }
}

} // namespace
} // namespace progsheettest
