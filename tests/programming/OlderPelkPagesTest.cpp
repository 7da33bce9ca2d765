// The older logger device pages, which no command opens, in a logger
// programming sheet the test makes: the sampler-event and multiplexer
// records as the simulated logger receives and returns them, the analog
// page's signal groups and the power page's time pickers.

#include "PelkProgSheetTestSupport.h"

#include "programming/older/CPelkProgPage2.h"
#include "programming/older/CPelkProgPage3.h"
#include "programming/older/CPelkProgPage4.h"
#include "programming/older/CPelkProgPage5.h"
#include "programming/older/CPelkProgPage6.h"
#include "programming/older/OlderParmPicker.h"

namespace progsheettest {
namespace {

class OlderPelkPagesTest : public PelkProgSheetTest {
protected:
    // Runs a logger sheet with the pages added after its own; the action
    // works it, then the sheet is closed with its close box.
    void RunOlderSheet(std::vector<CPropertyPage*> pages, std::function<void(CPelkProgSheet&)> action)
    {
        responder.ExpectWindow([action](CWnd& window) {
            auto& sheet = static_cast<CPelkProgSheet&>(window);
            action(sheet);
            if (sheet.GetSafeHwnd() != nullptr)
                CUserInput::CloseWindow(sheet);
        });
        CPelkProgSheet sheet;
        for (CPropertyPage* pPage : pages)
            sheet.AddPage(pPage);
        sheet.DoModal();
    }

    // Connects directly, whatever link another sheet saved last.
    static void ConnectDirectly(CPelkProgSheet& sheet, int nAddr)
    {
        CPelkProgConnPg& conn = sheet.GetConnPage();
        auto* pKinds = static_cast<CComboBox*>(conn.GetDlgItem(CPelkProgConnPg::IDC_CONNECTION));
        for (int i = 0; i < pKinds->GetCount(); ++i)
            if (pKinds->GetItemData(i) == 0)
                CUserInput::Choose(conn, CPelkProgConnPg::IDC_CONNECTION, i);
        Connect(sheet, nAddr);
    }

    static void Show(CPelkProgSheet& sheet, CPropertyPage& page)
    {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetPage(i) == &page)
                sheet.SetActivePage(i);
    }
};

bool OlderShown(CWnd& window, int nID)
{
    CWnd* pCtrl = window.GetDlgItem(nID);
    return pCtrl != nullptr && pCtrl->m_hWnd != nullptr && pCtrl->m_hWnd->isVisible();
}

TEST_F(OlderPelkPagesTest, TheMultiplexerPageWritesAndReadsBackTheInstrumentRecords)
{
    struct Case {
        int nDevice;
        int nPort;
        const char* first;  // bottles or parameters
        const char* second; // bottle volume or duration
        const char* third;  // sample volume
        const char* message;
        const char* record; // as the logger got it, empty when nothing was sent
    };
    const Case cases[] = {
        {2, 2, "12", "500", "400", "Success!", "0c13f4019001"},
        {2, 2, "12", "500", "600", "Bad sample volume.", ""},
        {1, 0, "4", "42", "400", "Success!", "04112a000000"},
    };
    bool bShot = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // The last case's port mapping goes before the next is made.
        port.reset();
        sim.Stop();
        StartLogger();
        responder.ClearMessageBoxes();
        CPelkProgPage4 page;
        RunOlderSheet({&page}, [&](CPelkProgSheet& sheet) {
            ConnectDirectly(sheet, 1);
            ASSERT_TRUE(sheet.GetConnPage().IsConnected());
            Show(sheet, page);
            CUserInput::Choose(page, CPelkProgPage4::IDC_DEVICE, c.nDevice);
            CUserInput::Choose(page, CPelkProgPage4::IDC_PORT, c.nPort);
            const bool bSampler = c.nDevice == CPelkProgPage4::kSampler;
            EXPECT_EQ(OlderShown(page, CPelkProgPage4::IDC_NUM_BOTTLES), bSampler);
            EXPECT_EQ(OlderShown(page, CPelkProgPage4::IDC_NUM_PARMS), !bSampler);
            CUserInput::Type(page, bSampler ? CPelkProgPage4::IDC_NUM_BOTTLES : CPelkProgPage4::IDC_NUM_PARMS, c.first);
            CUserInput::Type(page, bSampler ? CPelkProgPage4::IDC_BOTTLE_VOLUME : CPelkProgPage4::IDC_SAMPLE_DURATION,
                             c.second);
            CUserInput::Type(page, CPelkProgPage4::IDC_SAMPLE_VOLUME, c.third);
            CUserInput::Press(sheet, ID_APPLY_NOW);
            ASSERT_FALSE(Messages().empty());
            EXPECT_EQ(Messages().back(), c.message);
            const std::vector<std::string> writes = Ops(bSampler ? 58 : 57);
            EXPECT_EQ(writes, *c.record ? std::vector<std::string>{c.record} : std::vector<std::string>{});
            if (*c.record) {
                // The page forgets, the logger remembers.
                CUserInput::Choose(page, CPelkProgPage4::IDC_PORT, 5);
                CUserInput::Type(page, bSampler ? CPelkProgPage4::IDC_NUM_BOTTLES : CPelkProgPage4::IDC_NUM_PARMS, "1");
                CUserInput::Press(page, CPelkProgPage4::IDC_REFRESH);
                EXPECT_EQ(page.m_nPort, c.nPort);
                EXPECT_EQ(bSampler ? page.m_nNumBottles : page.m_nNumParms, std::stoi(c.first));
                EXPECT_EQ(bSampler ? page.m_nBottleVolume : page.m_nSampleDuration, std::stoi(c.second));
            }
            if (!bShot)
                Shot(sheet, "older-pelk-multiplexer.png");
            bShot = true;
            CUserInput::Choose(page, CPelkProgPage4::IDC_DEVICE, 0);
        });
    }
}

TEST_F(OlderPelkPagesTest, TheSamplerEventsPageSendsTheFirstEventAndRefusesTheOthers)
{
    StartLogger({"--device", "addr=1,samplerevent=0005010300002041"});
    CPelkProgPage2 page;
    RunOlderSheet({&page}, [&](CPelkProgSheet& sheet) {
        ConnectDirectly(sheet, 1);
        Show(sheet, page);
        EXPECT_TRUE(page.GetDlgItem(CPelkProgPage2::IDC_REFRESH)->IsWindowEnabled());
        // A read-back comparison of 5 is no choice of the list.
        CUserInput::Press(page, CPelkProgPage2::IDC_REFRESH);
        EXPECT_EQ(page.m_nCombine[0], 0);
        EXPECT_EQ(page.m_nCompare[0], -1);
        EXPECT_FLOAT_EQ(page.m_fThreshold[0], 10.0f);
        EXPECT_EQ(static_cast<CComboBox*>(page.GetDlgItem(CPelkProgPage2::kRows[0].nParm))->GetCurSel(), 3);
        EXPECT_TRUE(Messages().empty()) << Messages().front();

        const auto& row = CPelkProgPage2::kRows[0];
        CUserInput::SetCheck(page, row.nCheck, BST_CHECKED);
        CUserInput::Choose(page, row.nParm, 2);
        CUserInput::Choose(page, row.nCompare, 2);
        CUserInput::Choose(page, row.nCombine, 1);
        CUserInput::Type(page, row.nThreshold, "7.5");
        CUserInput::SetCheck(page, CPelkProgPage2::kRows[2].nCheck, BST_CHECKED);
        CUserInput::Press(sheet, ID_APPLY_NOW);
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().back(), "Unsupported event.");
        EXPECT_EQ(sim.CountEvents("LOGGER 59 0"), 0) << "nothing was sent";

        CUserInput::SetCheck(page, CPelkProgPage2::kRows[2].nCheck, BST_UNCHECKED);
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_EQ(Messages().back(), "Success!");
        EXPECT_TRUE(sim.HasEvent("LOGGER 59 010201020000f040")) << "combine, compare, source, parameter, 7.5";
        Shot(sheet, "older-pelk-sampler-events.png");
        CUserInput::SetCheck(page, row.nCheck, BST_UNCHECKED);
    });
}

TEST_F(OlderPelkPagesTest, OutsideALoggerSheetTheLoggerPagesHaveNoParameterSource)
{
    CPelkProgPage2 page;
    responder.ExpectWindow([&](CWnd& window) {
        EXPECT_FALSE(page.GetDlgItem(CPelkProgPage2::IDC_REFRESH)->IsWindowEnabled());
        // OK sends the ticked event: there is nothing to send it through,
        // and the sheet stays open.
        CUserInput::SetCheck(page, CPelkProgPage2::kRows[0].nCheck, BST_CHECKED);
        CUserInput::Press(window, IDOK);
        EXPECT_NE(window.GetSafeHwnd(), nullptr);
        CUserInput::CloseWindow(window);
    });
    CPropertySheet sheet("Older pages");
    sheet.AddPage(&page);
    sheet.DoModal();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Uninitialized parmsrc."});
}

TEST_F(OlderPelkPagesTest, TheAnalogPageShowsTheControlsAndParameterOfTheSignal)
{
    struct Case {
        int nSignal;
        bool bFullScale;
        bool bPolynomial;
        DWORD nParm; // after choosing it from "Temperature"
    };
    const Case cases[] = {
        {2, true, false, 127u * 65536},
        {3, false, true, 3u * 65536},
        {1, false, true, 126u * 65536},
        {8, false, false, 4u * 65536 + 1},
        {0, false, false, 0},
    };
    CPelkProgPage3 analog;
    CPelkProgPage5 digital;
    CPelkProgPage6 power;
    power.m_schedule.GetCellSch().SetWindow(1, 6 * 3600 + 30 * 60, 600);
    RunOlderSheet({&analog, &digital, &power}, [&](CPelkProgSheet& sheet) {
        Show(sheet, analog);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.nSignal);
            CUserInput::Choose(analog, CPelkProgPage3::IDC_SIGNAL, 4);
            CUserInput::Choose(analog, CPelkProgPage3::IDC_SIGNAL, c.nSignal);
            EXPECT_EQ(analog.m_nSignal, c.nSignal);
            EXPECT_EQ(OlderShown(analog, CPelkProgPage3::IDC_MAX), c.bFullScale);
            EXPECT_EQ(OlderShown(analog, CPelkProgPage3::IDC_A), c.bPolynomial);
            EXPECT_EQ(analog.m_nParmID, c.nParm);
        }
        EXPECT_STREQ(CPelkProgPage3::SignalText(9), "Unknown");
        CUserInput::Choose(analog, CPelkProgPage3::IDC_SIGNAL, 2);
        // "···" offers the parameters for the signal's text and current NID.
        std::string pickedFor;
        DWORD dwShown = 0;
        SetOlderParmPicker([&](CWnd*, const CString& device, DWORD& dwNID) -> BOOL {
            pickedFor = device.GetString();
            dwShown = dwNID;
            dwNID = 18u * 65536;
            return TRUE;
        });
        CUserInput::Press(analog, CPelkProgPage3::IDC_SELECT_PARM);
        SetOlderParmPicker(nullptr);
        EXPECT_EQ(pickedFor, "Generic 4-20mA");
        EXPECT_EQ(dwShown, 127u * 65536);
        EXPECT_EQ(analog.m_nParmID, 18u * 65536);
        Shot(sheet, "older-pelk-analog.png");
        Show(sheet, digital);
        Shot(sheet, "older-pelk-digital.png");

        Show(sheet, power);
        CTime time;
        ASSERT_NE(power.GetPicker(0), nullptr);
        EXPECT_EQ(power.GetPicker(0)->GetTime(time), static_cast<DWORD>(GDT_NONE)) << "no first window";
        ASSERT_EQ(power.GetPicker(1)->GetTime(time), static_cast<DWORD>(GDT_VALID));
        EXPECT_EQ(time.GetHour(), 6);
        EXPECT_EQ(time.GetMinute(), 30);
        Shot(sheet, "older-pelk-power.png");
    });
}

} // namespace
} // namespace progsheettest
