// The analog and switched-power page: its labels by channel group, the
// live readings on the sheet timer, and a refused switch that reverts.

#include "PelkProgSheetTestSupport.h"

namespace progsheettest {
namespace {

TEST_F(PelkProgSheetTest, TheAnalogPageReadsTheChosenGroupOnTheSheetTimer)
{
    StartLogger({"--device",
                 "addr=1,model=612,analog=1000/2000/3000/4000/5000/6000/7000/8000/9000/10000/11000/12000/13000/"
                 "14000/15000/16000,diff=100/200/300/400/500/600/700/800",
                 "--fault", "nak@75"});
    RunSheet([&](CPelkProgSheet& sheet) {
        Connect(sheet, 1);
        auto* pPage = Activate<CPelkProgADPg>(sheet);
        ASSERT_NE(pPage, nullptr);
        CPelkProgADPg& ad = *pPage;
        CUserInput::SetCheck(ad, CPelkProgADPg::IDC_ENABLE, BST_CHECKED);
        CUserInput::Choose(ad, CPelkProgADPg::IDC_GROUP, 3);
        const char* labels[] = {"AD8-AD9 (mV)", "AD10-AD11 (mV)", "AD12-AD13 (mV)", "AD14-AD15 (mV)",
                                "AGND",         "VRef",           "Noise",          "High-Z"};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(std::string(ad.m_strLabel[i].GetString()), labels[i]) << i;
        sheet.OnTimer(CPelkProgSheet::SheetTimerID);
        EXPECT_EQ(std::string(ad.m_strValue[0].GetString()), "0.500");
        EXPECT_EQ(std::string(ad.m_strValue[3].GetString()), "0.800");

        CUserInput::Choose(ad, CPelkProgADPg::IDC_GROUP, 4);
        EXPECT_FALSE(ad.GetDlgItem(CPelkProgADPg::kLabelIds[4])->IsWindowVisible()) << "temperature has four values";
        EXPECT_TRUE(ad.GetDlgItem(CPelkProgADPg::kLabelIds[3])->IsWindowVisible());
        Shot(sheet, "pelk-sheet-analog.png");

        CUserInput::SetCheck(ad, CPelkProgADPg::IDC_SWITCH_A, BST_CHECKED);
        CUserInput::SetCheck(ad, CPelkProgADPg::IDC_ENABLE, BST_UNCHECKED);
        sheet.OnTimer(CPelkProgSheet::SheetTimerID);
        EXPECT_EQ(ad.m_bSwitch[0], 0) << "the refused switch reverts";
        EXPECT_EQ(Messages().back(), "Fail switching SWPWR_12Vma_A.");
    });
    EXPECT_TRUE(sim.HasEvent("LOGGER 85 0680")) << "the upper bank, differential";
}

} // namespace
} // namespace progsheettest
