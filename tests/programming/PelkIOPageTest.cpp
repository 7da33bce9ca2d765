// The digital I/O page: line directions and states read from the logger,
// outputs and Iridium values written, and a write queued by Apply that the
// sheet's Close still sends.

#include "PelkProgSheetTestSupport.h"

namespace progsheettest {
namespace {

TEST_F(PelkProgSheetTest, TheIOPageShowsOnlyOutputLinesAsChangeable)
{
    struct Case {
        const char* directions;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"5", {"Output", "Input", "Output", "Input"}},
        {"8", {"Input", "Input", "Input", "Output"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directions);
        sim.Stop();
        port.reset();
        StartLogger({"--device", std::string("addr=1,model=612,diostate=1,irdintv=30,irdoff=5,diodir=") + c.directions});
        RunSheet([&](CPelkProgSheet& sheet) {
            Connect(sheet, 1);
            ASSERT_NE(Activate<CPelkProgIOPg>(sheet), nullptr);
            CPelkProgIOPg& io = *Activate<CPelkProgIOPg>(sheet);
            for (int i = 0; i < CPelkProgIOPg::NumLines; ++i) {
                EXPECT_EQ(std::string(io.m_strDir[i].GetString()), c.expected[static_cast<size_t>(i)]) << i;
                EXPECT_EQ(io.GetDlgItem(CPelkProgIOPg::IDC_CHANGE0 + i)->IsWindowEnabled() != FALSE,
                          c.expected[static_cast<size_t>(i)] == "Output")
                    << i;
            }
            EXPECT_EQ(io.m_nDioState[0], 1);
            EXPECT_EQ(std::string(io.m_strIrdInterval.GetString()), "30");
            EXPECT_EQ(std::string(io.m_strIrdOffset.GetString()), "5");
            Shot(sheet, "pelk-sheet-io.png");
        });
    }
}

// Apply queues the write; Close at once still sends it: DIO0 to 1 and the
// output DIO2 to 0 as one mask, the changed interval, not the unchanged
// offset.
TEST_F(PelkProgSheetTest, AWriteQueuedByApplyIsSentWhenTheSheetClosesAtOnce)
{
    StartLogger({"--device", "addr=1,model=612,diodir=5,diostate=4,irdintv=30,irdoff=5"});
    RunSheet([&](CPelkProgSheet& sheet) {
        Connect(sheet, 1);
        ASSERT_NE(Activate<CPelkProgIOPg>(sheet), nullptr);
        CPelkProgIOPg& io = *Activate<CPelkProgIOPg>(sheet);
        CUserInput::SetCheck(io, CPelkProgIOPg::IDC_CHANGE0, BST_CHECKED);
        CUserInput::Choose(io, CPelkProgIOPg::IDC_STATE0, 1);
        io.UpdateData(TRUE);
        io.m_bChangeDio[2] = 1; // the template hides DIO2's row
        io.m_nDioState[2] = 0;
        io.UpdateData(FALSE);
        CUserInput::Type(io, CPelkProgIOPg::IDC_IRD_INTERVAL, "45");
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_TRUE(io.m_bWriteRequest);
    });
    ASSERT_EQ(Ops(176).size(), 3u) << "two reads and the interval";
    EXPECT_EQ(Ops(176)[2], "022d00");
    bool bOutputs = false;
    for (const std::string& args : Ops(116))
        bOutputs = bOutputs || args == "010501";
    EXPECT_TRUE(bOutputs) << ::testing::PrintToString(Ops(116));
}

// An interval the logger refused is sent again by the next write; letters
// are refused before anything is sent.
TEST_F(PelkProgSheetTest, AnIridiumValueIsKeptOnlyOnceTheLoggerTookIt)
{
    StartLogger({"--device", "addr=1,model=612,irdintv=30", "--fault", "nak@176/2x1"});
    RunSheet([&](CPelkProgSheet& sheet) {
        Connect(sheet, 1);
        ASSERT_NE(Activate<CPelkProgIOPg>(sheet), nullptr);
        CPelkProgIOPg& io = *Activate<CPelkProgIOPg>(sheet);
        CUserInput::Type(io, CPelkProgIOPg::IDC_IRD_INTERVAL, "45");
        io.UpdateData(TRUE);
        EXPECT_FALSE(io.WritePage());
        EXPECT_EQ(io.m_nIrdInterval, 30);
        EXPECT_EQ(Messages().back(), "Fail to write Iridium transmit interval.");
        EXPECT_TRUE(io.WritePage());
        EXPECT_EQ(io.m_nIrdInterval, 45);
        CUserInput::Type(io, CPelkProgIOPg::IDC_IRD_INTERVAL, "4x");
        io.UpdateData(TRUE);
        EXPECT_FALSE(io.WritePage());
        EXPECT_EQ(Messages().back(), "Invalid Iridium transmit interval.");
        CUserInput::Type(io, CPelkProgIOPg::IDC_IRD_INTERVAL, "45");
    });
    EXPECT_EQ(Ops(176).size(), 4u) << "two reads, the refused write and the one taken";
}

} // namespace
} // namespace progsheettest
