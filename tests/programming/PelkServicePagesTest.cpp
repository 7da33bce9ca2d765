// The SDI-12 and command pages: the argument token syntax, the packets
// sent to the simulated logger and the texts of its answers.

#include "PelkProgSheetTestSupport.h"

#include "programming/logger/PelkPacketText.h"

namespace progsheettest {
namespace {

std::string Hex(const std::vector<BYTE>& bytes)
{
    std::string text;
    char pair[3];
    for (BYTE byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>(byte));
        text += pair;
    }
    return text;
}

TEST(PelkArgumentTokens, ArgumentTextsGiveTheirBytesOrAreRefused)
{
    struct Case {
        const char* text;
        const char* bytes; // null: refused
    };
    const std::string longToken(129, '1');
    const Case cases[] = {
        {"0x1234 'A' \\r 0d2300", "3412410d2c01"},
        {"0f1.5", "0000c03f"},
        {"0x1 0x123 0x12345 0x1234567", "01230145230167452301"},
        {"\"a\\\"b\\n\"", "6122620a"},
        {"300", "2c"},
        {"^A \\n", "210a"},
        {"", ""},
        {"0d5300", nullptr},
        {"12x", nullptr},
        {"0xfg", nullptr},
        {"0f", nullptr},
        {"\"open", nullptr},
        {longToken.c_str(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<BYTE> bytes;
        const BOOL bParsed = pelkpacket::ParseArgBytes(c.text, bytes);
        EXPECT_EQ(bParsed != FALSE, c.bytes != nullptr);
        if (bParsed && c.bytes != nullptr) {
            EXPECT_EQ(Hex(bytes), c.bytes);
        }
    }
    std::string many;
    for (int i = 0; i < 64; ++i)
        many += "0x12345678 ";
    std::vector<BYTE> bytes;
    EXPECT_FALSE(pelkpacket::ParseArgBytes(many.c_str(), bytes)) << "256 bytes do not fit a packet";
}

TEST_F(PelkProgSheetTest, TheSdiPageSendsTheCommandAndShowsTheAnswer)
{
    StartLogger({"--device", "addr=1,model=612,sdi=0"});
    RunSheet([&](CPelkProgSheet& sheet) {
        Connect(sheet, 1);
        ASSERT_NE(Activate<CPelkProgSDI12Pg>(sheet), nullptr);
        auto& sdi = *Activate<CPelkProgSDI12Pg>(sheet);
        for (const char* bad : {"!", "0M"}) {
            responder.ClearMessageBoxes();
            CUserInput::Type(sdi, CPelkProgSDI12Pg::IDC_COMMAND, bad);
            CUserInput::Press(sdi, CPelkProgSDI12Pg::IDC_SEND);
            ASSERT_EQ(Messages().size(), 1u) << bad;
            EXPECT_EQ(Messages()[0], "Bad SDI-12 command format.");
        }
        CUserInput::Type(sdi, CPelkProgSDI12Pg::IDC_COMMAND, "0M!");
        CUserInput::PressEnter(sdi);
        EXPECT_EQ(std::string(sdi.m_strResult.GetString()), "ACK:\r\n00053<CR><LF>");
        Shot(sheet, "pelk-sheet-sdi12.png");
    });
    EXPECT_EQ(sim.EventsAfter("LOGGER 240 "), (std::vector<std::string>{"02304d21"}));
    EXPECT_EQ(responder.PendingWindowActions(), 0);
}

// A sensor answer without its CR LF shows as it came, nothing after it.
TEST_F(PelkProgSheetTest, AnSdiAnswerWithoutItsLineEndShowsAsItCame)
{
    StartLogger({"--device", "addr=1,model=612,sdi=0,sdinoeol=1"});
    std::string result;
    RunSheet([&](CPelkProgSheet& sheet) {
        Connect(sheet, 1);
        auto* pSdi = Activate<CPelkProgSDI12Pg>(sheet);
        ASSERT_NE(pSdi, nullptr);
        CUserInput::Type(*pSdi, CPelkProgSDI12Pg::IDC_COMMAND, "0I!");
        CUserInput::Press(*pSdi, CPelkProgSDI12Pg::IDC_SEND);
        result = pSdi->m_strResult.GetString();
    });
    EXPECT_EQ(result, "ACK:\r\n013QUORIXSMLEVEL1100SN42");
}

TEST_F(PelkProgSheetTest, TheCommandPageSendsTypedCommandsAndShowsTheReplyOrTheNak)
{
    settings.GetAppProfile().m_bEnablePelkCmdTab = TRUE;
    StartLogger({"--device", "addr=1,model=612", "--fault", "nak:261@61"});
    RunSheet([&](CPelkProgSheet& sheet) {
        ASSERT_EQ(sheet.GetPageCount(), 9);
        EXPECT_NE(dynamic_cast<CPelkProgCmdPg*>(sheet.GetPage(8)), nullptr) << "the command page comes last";
        Connect(sheet, 1);
        ASSERT_NE(Activate<CPelkProgCmdPg>(sheet), nullptr);
        auto& cmd = *Activate<CPelkProgCmdPg>(sheet);
        CUserInput::Type(cmd, CPelkProgCmdPg::IDC_COMMAND, "61");
        CUserInput::Press(cmd, CPelkProgCmdPg::IDC_SEND);
        EXPECT_EQ(std::string(cmd.m_strResult.GetString()), "NAK: ECode = 261 (0x0105)");
        CUserInput::Type(cmd, CPelkProgCmdPg::IDC_COMMAND, "300");
        CUserInput::Type(cmd, CPelkProgCmdPg::IDC_ARGUMENT, "0f1.5");
        CUserInput::Press(cmd, CPelkProgCmdPg::IDC_SEND);
        CUserInput::Type(cmd, CPelkProgCmdPg::IDC_COMMAND, "ID");
        CUserInput::Type(cmd, CPelkProgCmdPg::IDC_ARGUMENT, "");
        responder.ClearMessageBoxes();
        CUserInput::Press(cmd, CPelkProgCmdPg::IDC_SEND);
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0], "Bad cmd.") << "a name typed, not chosen, is no number";
        CUserInput::Type(cmd, CPelkProgCmdPg::IDC_COMMAND, "1");
        CUserInput::Press(cmd, CPelkProgCmdPg::IDC_SEND);
        EXPECT_EQ(cmd.m_strResult.Left(6), CString("ACK:\r\n"));
        Shot(sheet, "pelk-sheet-command.png");
    });
    EXPECT_TRUE(sim.HasEvent("RX 1 cmd=44 n=4")) << "300 is sent as command 44";
    EXPECT_TRUE(sim.HasEvent("LOGGER 44 0000c03f")) << ::testing::PrintToString(sim.EventsAfter("LOGGER 44"));
}

} // namespace
} // namespace progsheettest
