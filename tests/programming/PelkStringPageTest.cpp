// The temperature-string page: detection on a port (the 1-Wire entry as
// port 8), the list of sensors, and readings sized by the string.

#include "PelkProgSheetTestSupport.h"

namespace progsheettest {
namespace {

constexpr const char* kStringIds = "2800000000000101,2800000000000202,2800000000000303";

CString ItemText(CPelkProgKS230Pg& page, int nItem, int nColumn)
{
    auto* pList = static_cast<CListCtrl*>(page.GetDlgItem(CPelkProgKS230Pg::IDC_LIST));
    return pList->GetItemText(nItem, nColumn);
}

TEST_F(PelkProgSheetTest, TheStringPageDetectsOnThe1WirePortAndReadsEveryElement)
{
    StartLogger({"--ks230-ids", kStringIds, "--device", "addr=1,model=613,ks230temps=4.25/5.5/-1.75"});
    RunSheet([&](CPelkProgSheet& sheet) {
        Connect(sheet, 1);
        auto* pPage = Activate<CPelkProgKS230Pg>(sheet);
        ASSERT_NE(pPage, nullptr);
        CPelkProgKS230Pg& ks = *pPage;
        CUserInput::Choose(ks, CPelkProgKS230Pg::IDC_PORT, CPelkProgKS230Pg::OneWirePortIndex);
        CUserInput::Press(ks, CPelkProgKS230Pg::IDC_DETECT);
        EXPECT_EQ(ks.m_sensors.GetSize(), 0) << "the press only records the action";
        sheet.OnTimer(CPelkProgSheet::SheetTimerID);
        ASSERT_EQ(ks.m_sensors.GetSize(), 3);
        EXPECT_EQ(Messages().back(),
                  "Successfully detected KS230 temp string with '3' elements on port '6' of the Pelk.");
        EXPECT_EQ(std::string(ItemText(ks, 0, 0).GetString()), "0");
        EXPECT_EQ(std::string(ItemText(ks, 1, 0).GetString()), "1?");
        EXPECT_EQ(std::string(ItemText(ks, 2, 1).GetString()), "------");

        CUserInput::Press(ks, CPelkProgKS230Pg::IDC_READ_TEMP);
        sheet.OnTimer(CPelkProgSheet::SheetTimerID);
        EXPECT_EQ(std::string(ItemText(ks, 2, 1).GetString()), "-1.75");
        Shot(sheet, "pelk-sheet-ks230.png");

        // A second press on a filled list only empties it.
        CUserInput::Press(ks, CPelkProgKS230Pg::IDC_DETECT);
        sheet.OnTimer(CPelkProgSheet::SheetTimerID);
        EXPECT_EQ(ks.m_sensors.GetSize(), 0);
    });
    ASSERT_EQ(Ops(90).size(), 1u) << "detected once";
    EXPECT_EQ(Ops(90)[0], "0800") << "the 1-Wire port is 8, without updating the string's memory";
}

TEST_F(PelkProgSheetTest, AReadingReplyLongerThanTheStringIsRefused)
{
    StartLogger({"--ks230-ids", kStringIds, "--device", "addr=1,model=613,ks230temps=1/2/3/4"});
    RunSheet([&](CPelkProgSheet& sheet) {
        Connect(sheet, 1);
        CPelkProgKS230Pg& ks = *Activate<CPelkProgKS230Pg>(sheet);
        CUserInput::Press(ks, CPelkProgKS230Pg::IDC_READ_PROFILE);
        sheet.OnTimer(CPelkProgSheet::SheetTimerID);
        ASSERT_EQ(ks.m_sensors.GetSize(), 3);
        CUserInput::Press(ks, CPelkProgKS230Pg::IDC_READ_TEMP);
        sheet.OnTimer(CPelkProgSheet::SheetTimerID);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(std::string(ItemText(ks, i, 1).GetString()), "------") << i;
        EXPECT_TRUE(ks.m_fTemp.size() == 3u);
    });
    EXPECT_EQ(Ops(95).size(), 1u);
}

} // namespace
} // namespace progsheettest
