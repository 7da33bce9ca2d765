// The Pluvio page's terminal: the gauge's output through the escape parser
// over a real pseudo-terminal pair (cursor moves placed as libvterm places
// them, the clear from the cursor, wrapping, scrolling, control bytes),
// the key ring, and the page in the device property sheet talking to a
// peer on the far terminal.

#include "comm/CCommBase.h"
#include "datasrc/COTTDataSrc.h"
#include "setup/device/CDevPluvioPage.h"
#include "setup/device/CDevPropSheet.h"
#include "setup/device/CTerminalEdit.h"
#include "tests/comm/CommTestShell.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/setup/SheetTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPluvioTermComNumber = 75;

std::string PluvioRow(const CTerminalEdit& screen, int nRow)
{
    return screen.GetRow(nRow).GetStdString();
}

// Where libvterm, on a screen of the same size, puts the cursor after the
// bytes.
void VTermCursor(const std::string& bytes, int& nRow, int& nColumn)
{
    VTerm* vt = vterm_new(CTerminalEdit::kRows, CTerminalEdit::kColumns);
    VTermState* state = vterm_obtain_state(vt);
    vterm_state_reset(state, 1);
    vterm_input_write(vt, bytes.data(), bytes.size());
    VTermPos pos{};
    vterm_state_get_cursorpos(state, &pos);
    nRow = pos.row;
    nColumn = pos.col;
    vterm_free(vt);
}

class PluvioLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_pair.Start(error)) << error;
        ASSERT_TRUE(m_peer.Open(m_pair.EndB(), error)) << error;
        m_com = std::make_unique<CScopedComPort>(kPluvioTermComNumber, m_pair.EndA());
        CCommPortInfo info;
        info.SetPortIndex(kPluvioTermComNumber - 1);
        info.SetBaudRate(115200);
        m_comm.CopyPortInfo(info);
        ASSERT_EQ(m_comm.Open(), 1);
    }

    void TearDown() override { m_comm.Close(); }

    // A fresh screen that has shown what the gauge sent.
    void Show(const std::string& bytes)
    {
        m_screen = std::make_unique<CTerminalEdit>();
        ASSERT_EQ(m_link.Attach(&m_comm, m_screen.get()), 1);
        ASSERT_TRUE(m_peer.Write(bytes));
        m_link.ReceiveAndParse();
        m_link.Detach();
    }

    CCommTestShell m_shell;
    CPtyPair m_pair;
    CPtyPeer m_peer;
    std::unique_ptr<CScopedComPort> m_com;
    CCommBase m_comm;
    std::unique_ptr<CTerminalEdit> m_screen;
    CTerminalEditLink m_link;
};

} // namespace

TEST_F(PluvioLinkTest, CursorMovesLandWhereLibvtermPutsThem)
{
    const std::vector<std::string> moves = {"\33[3;5H", "\33[9;40H", "\33[1;1H", "\33[H",   "\33[0;0H",
                                            "\33[5;17H", "\33[2;99H", "\33[99;1H", "\33[;7H", "\33[4H"};
    for (const std::string& move : moves) {
        SCOPED_TRACE(move.substr(1));
        ASSERT_NO_FATAL_FAILURE(Show(move));
        int nRow = -1;
        int nColumn = -1;
        VTermCursor(move, nRow, nColumn);
        EXPECT_EQ(m_screen->GetCursorRow(), nRow);
        EXPECT_EQ(m_screen->GetCursorColumn(), nColumn);
    }
}

TEST_F(PluvioLinkTest, ShowsTheGaugesOutput)
{
    const std::string blank(17, ' ');
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"x at the third row, fifth column", "\33[3;5Hx", {blank, blank, "    x" + std::string(12, ' '), blank, blank}},
        {"clear after home blanks all", "abc\ndef\33[1;1H\33[2J", {blank, blank, blank, blank, blank}},
        {"clear after row 2 keeps row 1", "abc\ndef\33[2;1H\33[2J", {"abc" + std::string(14, ' '), blank, blank,
                                                                   blank, blank}},
        {"a third digit abandons: the H is text", "\33[123H", {"H" + std::string(16, ' '), blank, blank, blank,
                                                            blank}},
        {"seventeen characters wrap", std::string(17, 'a') + "b", {std::string(17, 'a'), "b" + std::string(16, ' '),
                                                                  blank, blank, blank}},
        {"bell and 200 show as #, XON is dropped", std::string("\a\xC8\x11z"), {"##z" + std::string(14, ' '), blank,
                                                                              blank, blank, blank}},
        {"a line feed on the last row keeps it", "1\n2\n3\n4\n5\n", {" 2" + std::string(15, ' '),
                                                                    "  3" + std::string(14, ' '),
                                                                    "   4" + std::string(13, ' '),
                                                                    "    5" + std::string(12, ' '),
                                                                    "    5" + std::string(12, ' ')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Show(c.bytes));
        for (int i = 0; i < CTerminalEdit::kRows; ++i)
            EXPECT_EQ(PluvioRow(*m_screen, i), c.rows[static_cast<size_t>(i)]) << i;
    }
}

TEST(PluvioScreenTest, RingHoldsFifteenBytesAndEscSendsCancel)
{
    CTerminalEdit screen;
    for (int i = 0; i < 16; ++i)
        screen.OnChar(static_cast<UINT>(i == 0 ? 27 : 'a' + i));
    std::string sent;
    for (BYTE b = screen.GetKey(); b != 0; b = screen.GetKey())
        sent += static_cast<char>(b);
    EXPECT_EQ(sent, "Cbcdefghijklmno");
    // An arrow that does not fit whole stops at the first refused byte.
    for (int i = 0; i < 14; ++i)
        screen.QueueKey('k');
    EXPECT_FALSE(screen.QueueKeys("\33[A"));
}

namespace {

class PluvioPageTest : public sheet_test::OffscreenSheetFixture<CKorvaneTestShell> {
protected:
    PluvioPageTest() { CKorvaneTestShell::ShortenTimeouts(shell.timing); }
};

} // namespace

TEST_F(PluvioPageTest, ConnectsDrawsSendsKeysAndBacksOutOnCancel)
{
    CPtyPair pair;
    std::string error;
    ASSERT_TRUE(pair.Start(error)) << error;
    CPtyPeer gauge;
    ASSERT_TRUE(gauge.Open(pair.EndB(), error)) << error;
    CScopedComPort com(kPluvioTermComNumber, pair.EndA());
    CPluvioDataSrc dataSrc;
    dataSrc.createParmSrc();
    dataSrc.SetDevType(0x10184);
    CCommPortInfo info;
    info.SetPortIndex(kPluvioTermComNumber - 1);
    info.SetBaudRate(9600);
    dataSrc.SetPortInfo(info);
    {
        // The property sheet gives the Pluvio this page.
        CDevPropSheet propSheet(&dataSrc, nullptr);
        ASSERT_NE(dynamic_cast<CDevPluvioPage*>(propSheet.GetDevicePage()), nullptr);
    }
    // Run alone: the property sheet's General page would put its own port
    // settings in place of the test's.
    CDevPluvioPage page(&dataSrc);
    CDevPluvioPage* pPage = &page;
    CPropertySheet sheet("Device Property");
    sheet.AddPage(pPage);
    std::string wake;
    std::string keys;
    std::string row2;
    responder.ExpectWindow([&](CWnd& window) {
        auto& shown = static_cast<CPropertySheet&>(window);
        shown.SetActivePage(pPage);
        CUserInput::Press(*pPage, CDevPluvioPage::IDC_CONNECT);
        EXPECT_TRUE(pPage->IsOnline()) << sheet_test::Text(*pPage, CDevPluvioPage::IDC_CONNECT).GetString();
        CCommBase* pComm = pPage->GetLink().GetComm();
        ASSERT_NE(pComm, nullptr);
        EXPECT_TRUE(pComm->IsOpen());
        wake = gauge.Read(6, 5000);
        gauge.Write("\33[2J\33[3;5HMenu");
        pPage->ServiceTerminal();
        row2 = pPage->GetScreen().GetRow(2).GetStdString();
        quorix_test::SaveScreenshot(window.m_hWnd, "PluvioTerminal.png");
        CUserInput::Press(*pPage, CDevPluvioPage::IDC_UP);
        CUserInput::Press(*pPage, CDevPluvioPage::IDC_ENTER);
        CUserInput::Press(*pPage, CDevPluvioPage::IDC_CANCEL_KEY);
        pPage->ServiceTerminal();
        keys = gauge.Read(5, 5000);
        CUserInput::Press(shown, IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(wake, "\rA\rC\r") << ::testing::PrintToString(responder.MessageTexts());
    EXPECT_EQ(row2, "    Menu" + std::string(9, ' '));
    EXPECT_EQ(keys, "\33[A\rC");
    // Cancel while connected backs out of the menus with four cancel keys.
    EXPECT_EQ(gauge.Read(4, 5000), "CCCC");
}
