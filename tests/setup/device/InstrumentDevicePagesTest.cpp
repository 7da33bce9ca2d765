// The older sheet's pages of the other makers' instruments: the WXT510 page
// writing its wind settings to the transmitter of tests/sim/wxt_sim.py, and
// the pages that only edit their configuration (ISCO 67xx, Handar 3P,
// Raymarine L760, Sentex, file import), each in the device property sheet
// as the user drives it.

#include "DeviceSheetTestSupport.h"

#include "setup/device/CDevGeneralPage.h"
#include "setup/device/CDevISCO67xxPage.h"
#include "setup/device/CDevImportPage.h"
#include "setup/device/CDevInstrumentPages.h"
#include "setup/device/CDevKalestoPage.h"
#include "setup/device/CDevPropSheet.h"
#include "setup/device/CDevWXT510Page.h"

#include "datasrc/CGenImportDataSrc.h"
#include "datasrc/CHandarDataSrc.h"
#include "datasrc/CISCO6700DataSrc.h"
#include "datasrc/CLabResultDataSrc.h"
#include "datasrc/CRaymarineDataSrc.h"
#include "datasrc/CWXT510DataSrc.h"
#include "drivers/instruments/hydro/CRaymarineParmSrc.h"
#include "drivers/instruments/weather/CHandarParmSrc.h"
#include "model/CISCOConfig.h"
#include "model/CWXT510Config.h"

#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using devpage_test::DevicePageTest;
using WxtPg = CDevWXT510Page;

constexpr DWORD kInstPgWXT510Type = 0x10201;

// A data source of the kind with its parameter source, and so its
// configuration, made.
template <class TDataSrc>
std::unique_ptr<TDataSrc> MakeInstPgSource(DWORD dwDevType)
{
    auto pSrc = std::make_unique<TDataSrc>();
    pSrc->createParmSrc();
    pSrc->SetDevType(dwDevType);
    pSrc->SetName("Inlet");
    return pSrc;
}

template <class TConfig>
TConfig& InstPgConfigOf(CBaseDataSrc& src)
{
    auto* pConfig = dynamic_cast<TConfig*>(src.GetDevConfig());
    if (pConfig == nullptr)
        throw std::logic_error("no configuration of the expected kind");
    return *pConfig;
}

class InstrumentDevicePagesTest : public DevicePageTest {
protected:
    // Runs the sheet of the data source on its device page.
    INT_PTR RunOnDevicePage(CDevPropSheet& sheet, const std::function<void(CPropertySheet&, CWnd&)>& action)
    {
        sheet.GetGeneralPage()->PresetFromDataSrc();
        responder.ExpectWindow([&](CWnd& window) {
            auto& shown = static_cast<CPropertySheet&>(window);
            ASSERT_NE(sheet.GetDevicePage(), nullptr);
            ASSERT_TRUE(shown.SetActivePage(sheet.GetDevicePage()));
            action(shown, *shown.GetActivePage());
        });
        const INT_PTR nResult = sheet.DoModal();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return nResult;
    }
};

// ---------------------------------------------------------------------------
// WXT510

class WXT510PageTest : public InstrumentDevicePagesTest {
protected:
    WXT510PageTest()
    {
        wxt.createParmSrc();
        wxt.SetDevType(kInstPgWXT510Type);
        wxt.SetName("Roof");
        CCommOption chain;
        chain.AddConnection(new CCommConnection(CONN_DIRECT));
        wxt.SetCommOption(chain);
    }

    void StartTransmitter()
    {
        std::string error;
        ASSERT_TRUE(sim.Start(QUORIX_SOURCE_DIR "/tests/sim/wxt_sim.py", {}, error)) << error;
        comPort.reset();
        comPort = std::make_unique<CScopedComPort>(kComNumber, sim.PtyPath());
        CCommPortInfo info;
        info.SetDefaultsWXT510(kComNumber - 1);
        wxt.SetPortInfo(info);
    }

    CWXT510Config& Config() { return *dynamic_cast<CWXT510Config*>(wxt.GetDevConfig()); }

    CWXT510DataSrc wxt;
};

TEST_F(WXT510PageTest, ChangedWindSettingsReachTheTransmitterAndTheLogIntervalTheGeneralPage)
{
    ASSERT_NO_FATAL_FAILURE(StartTransmitter());
    Config().m_nLogInterval = 900;
    CDevPropSheet sheet(&wxt, nullptr);
    int nGeneralLog = 0;
    const INT_PTR nResult = RunOnDevicePage(sheet, [&](CPropertySheet& shown, CWnd& page) {
        EXPECT_EQ(sheet_test::Text(page, WxtPg::IDC_LOG_INTERVAL), "15");
        EXPECT_EQ(sheet_test::Text(page, WxtPg::IDC_WIND_AVERAGE), "5");
        CUserInput::Type(page, WxtPg::IDC_LOG_INTERVAL, "10");
        CUserInput::Type(page, WxtPg::IDC_WIND_AVERAGE, "20");
        CUserInput::Type(page, WxtPg::IDC_DIR_CORRECTION, "-20");
        quorix_test::SaveScreenshot(shown.m_hWnd, "DevWXT510Page.png");
        CUserInput::Press(shown, IDOK);
        nGeneralLog = sheet.GetLogInterval();
    });
    EXPECT_EQ(nResult, IDOK) << testing::PrintToString(responder.MessageTexts());
    EXPECT_EQ(nGeneralLog, 600);
    EXPECT_EQ(Config().m_nAvgTime, 20);
    EXPECT_EQ(Config().m_nDirCorrection, -20);
    EXPECT_TRUE(sim.HasEvent("CMD 0WU,A=20")) << testing::PrintToString(sim.Events());
    EXPECT_TRUE(sim.HasEvent("CMD 0WU,D=-20"));
}

TEST_F(WXT510PageTest, AFailedWriteKeepsTheSheetOpenAndShown)
{
    // No transmitter: the port does not open.
    comPort = std::make_unique<CScopedComPort>(kComNumber, "/nonexistent/quorix-wxt");
    CCommPortInfo info;
    info.SetDefaultsWXT510(kComNumber - 1);
    wxt.SetPortInfo(info);
    CDevPropSheet sheet(&wxt, nullptr);
    bool bStillShown = false;
    const INT_PTR nResult = RunOnDevicePage(sheet, [&](CPropertySheet& shown, CWnd& page) {
        CUserInput::Type(page, WxtPg::IDC_WIND_AVERAGE, "30");
        CUserInput::Press(shown, IDOK);
        bStillShown = shown.IsWindowVisible() && shown.GetActivePage() == sheet.GetDevicePage();
        CUserInput::Press(shown, IDCANCEL);
    });
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_TRUE(bStillShown);
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{WxtPg::kWriteFailed});
    EXPECT_EQ(Config().m_nAvgTime, 5);
}

TEST_F(WXT510PageTest, OutOfRangeFieldsAndOnlyALogIntervalWriteNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartTransmitter());
    const struct {
        const char* log;
        const char* average;
        const char* correction;
        const char* message;
    } cases[] = {
        {"10", "601", "0", WxtPg::kBadAverage},
        {"10", "0", "0", WxtPg::kBadAverage},
        {"10", "5", "181", WxtPg::kBadCorrection},
        {"10", "5", "-181", WxtPg::kBadCorrection},
        {"0", "5", "0", WxtPg::kBadLogInterval},
    };
    CDevPropSheet sheet(&wxt, nullptr);
    int nGeneralLog = 0;
    RunOnDevicePage(sheet, [&](CPropertySheet& shown, CWnd& page) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.message);
            responder.ClearMessageBoxes();
            CUserInput::Type(page, WxtPg::IDC_LOG_INTERVAL, c.log);
            CUserInput::Type(page, WxtPg::IDC_WIND_AVERAGE, c.average);
            CUserInput::Type(page, WxtPg::IDC_DIR_CORRECTION, c.correction);
            CUserInput::Press(shown, IDOK);
            ASSERT_FALSE(responder.MessageTexts().empty());
            EXPECT_EQ(responder.MessageTexts().front(), c.message);
        }
        // 600 is the longest average; with the wind settings as they were
        // only the General page learns the new log interval.
        responder.ClearMessageBoxes();
        CUserInput::Type(page, WxtPg::IDC_LOG_INTERVAL, "20");
        CUserInput::Type(page, WxtPg::IDC_WIND_AVERAGE, "5");
        CUserInput::Type(page, WxtPg::IDC_DIR_CORRECTION, "0");
        CUserInput::Press(shown, IDOK);
        nGeneralLog = sheet.GetLogInterval();
    });
    EXPECT_TRUE(responder.MessageTexts().empty()) << testing::PrintToString(responder.MessageTexts());
    EXPECT_EQ(nGeneralLog, 1200);
    EXPECT_FALSE(sim.HasEvent("CMD 0WU,")) << testing::PrintToString(sim.Events());
}

// ---------------------------------------------------------------------------
// Pages that edit their configuration only

TEST_F(InstrumentDevicePagesTest, HandarPageRefusesBlankFieldsAndStoresTrimmedOnes)
{
    auto pSrc = MakeInstPgSource<CHandar3PDataSrc>(0x10401);
    CHandar3PConfig& config = InstPgConfigOf<CHandar3PConfig>(*pSrc);
    config.m_strPassword = "old";
    CDevPropSheet sheet(pSrc.get(), nullptr);
    // The General page checks the two fields first and shows itself with
    // its message; the user goes back to the Handar tab.
    const struct {
        const char* password;
        const char* prompt;
        const char* message;
    } cases[] = {
        {"   ", "?", CDevGeneralPage::kNoHandarPassword},
        {"pw", " ", CDevGeneralPage::kNoHandarPrompt},
    };
    const INT_PTR nResult = RunOnDevicePage(sheet, [&](CPropertySheet& shown, CWnd& page) {
        EXPECT_EQ(sheet_test::Text(page, CDevHandar3PPage::IDC_PASSWORD), "old");
        for (const auto& c : cases) {
            responder.ClearMessageBoxes();
            ASSERT_TRUE(shown.SetActivePage(sheet.GetDevicePage()));
            CUserInput::Type(page, CDevHandar3PPage::IDC_PASSWORD, c.password);
            CUserInput::Type(page, CDevHandar3PPage::IDC_PROMPT, c.prompt);
            CUserInput::Press(shown, IDOK);
            EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{c.message});
        }
        EXPECT_EQ(config.m_strPassword, "old");
        ASSERT_TRUE(shown.SetActivePage(sheet.GetDevicePage()));
        CUserInput::Type(page, CDevHandar3PPage::IDC_PASSWORD, " secret ");
        CUserInput::Type(page, CDevHandar3PPage::IDC_PROMPT, " > ");
        CUserInput::SetCheck(page, CDevHandar3PPage::IDC_GMT, 1);
        CUserInput::Press(shown, IDOK);
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(config.m_strPassword, "secret");
    EXPECT_EQ(config.m_strRepeatPrompt, ">");
    EXPECT_EQ(config.m_bGMTTime, 1);
}

TEST_F(InstrumentDevicePagesTest, RaymarineDepthsThatAreNoNumberAreStoredAsZero)
{
    auto pSrc = MakeInstPgSource<CRayL760DataSrc>(0x10580);
    CRaymarineConfig& config = InstPgConfigOf<CRaymarineConfig>(*pSrc);
    config.m_dIntakeDepthFt = 1.5;
    config.m_dTransducerDepthFt = 2.25;
    CDevPropSheet sheet(pSrc.get(), nullptr);
    const INT_PTR nResult = RunOnDevicePage(sheet, [&](CPropertySheet& shown, CWnd& page) {
        EXPECT_EQ(sheet_test::Text(page, CDevRayL760Page::IDC_INTAKE_DEPTH), "1.50");
        EXPECT_EQ(sheet_test::Text(page, CDevRayL760Page::IDC_TRANSDUCER_DEPTH), "2.25");
        CUserInput::Type(page, CDevRayL760Page::IDC_TRANSDUCER_DEPTH, "  ");
        CUserInput::Press(shown, IDOK);
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{CDevRayL760Page::kEmptyTransducer});
        CUserInput::Type(page, CDevRayL760Page::IDC_INTAKE_DEPTH, "deep");
        CUserInput::Type(page, CDevRayL760Page::IDC_TRANSDUCER_DEPTH, " 3.5 ");
        CUserInput::Press(shown, IDOK);
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_DOUBLE_EQ(config.m_dIntakeDepthFt, 0.0);
    EXPECT_DOUBLE_EQ(config.m_dTransducerDepthFt, 3.5);
}

TEST_F(InstrumentDevicePagesTest, SentexPostingFieldsAreCheckedOnlyWithPostingOn)
{
    auto pSrc = MakeInstPgSource<CSentexDataSrc>(0x10600);
    CSentexConfig& config = InstPgConfigOf<CSentexConfig>(*pSrc);
    config.m_strURL.Empty();
    config.m_bWebPosting = 1;
    CDevPropSheet sheet(pSrc.get(), nullptr);
    const INT_PTR nResult = RunOnDevicePage(sheet, [&](CPropertySheet& shown, CWnd& page) {
        EXPECT_EQ(sheet_test::Text(page, CDevSentexPage::IDC_URL), "");
        CUserInput::Press(shown, IDOK);
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Empty field."});
        EXPECT_TRUE(config.m_strURL.IsEmpty());
        CUserInput::SetCheck(page, CDevSentexPage::IDC_WEB_POSTING, 0);
        CUserInput::Type(page, CDevSentexPage::IDC_URL, " example.org/drop ");
        CUserInput::Press(shown, IDOK);
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(config.m_bWebPosting, 0);
    EXPECT_EQ(config.m_strURL, "example.org/drop");
}

TEST_F(InstrumentDevicePagesTest, ImportPageStoresItsFormatsOnlyOnOK)
{
    auto pSrc = MakeInstPgSource<CGenImportDataSrc>(0x10703);
    CGenImportConfig& config = InstPgConfigOf<CGenImportConfig>(*pSrc);
    for (const int nResultButton : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(nResultButton);
        CDevPropSheet sheet(pSrc.get(), nullptr);
        RunOnDevicePage(sheet, [&](CPropertySheet& shown, CWnd& page) {
            CUserInput::Press(page, CDevImportPage::IDC_DATE_FORMAT + 5); // "y/m/d"
            CUserInput::Type(page, CDevImportPage::IDC_AUTO_FILE, "/data/in.csv");
            CUserInput::Press(shown, nResultButton);
        });
    }
    EXPECT_EQ(config.m_nDateLayout, 2);
    EXPECT_EQ(config.m_strAutoImportFile, "/data/in.csv");
    EXPECT_EQ(config.m_nHourFormat, 1);
}

TEST_F(InstrumentDevicePagesTest, IscoPageListsPartitionsAndResetsAtOnce)
{
    auto pSrc = MakeInstPgSource<CISCO6700DataSrc>(0x10100);
    CISCOConfig& config = InstPgConfigOf<CISCOConfig>(*pSrc);
    config.m_strModel = "6712";
    config.m_strSite = "WEIR";
    config.m_dDailyVolume = 12.5;
    for (int i = 0; i < 2; ++i) {
        auto* pPartition = new CISCOPartition;
        pPartition->m_Status[0] = static_cast<BYTE>(i + 1);
        const char* name = i == 0 ? "LEVEL     " : "FLOW      ";
        for (int c = 0; c < CISCOPartition::kDescriptionLength; ++c)
            pPartition->m_Status[static_cast<size_t>(24 + c)] = static_cast<BYTE>(name[c]);
        pPartition->SetLastInterrogatedBlock(40 + i);
        config.m_Partitions.Add(pPartition);
    }
    for (const BOOL bValid : {FALSE, TRUE}) {
        SCOPED_TRACE(bValid);
        config.SetConfigValid(bValid);
        responder.ClearMessageBoxes();
        CDevPropSheet sheet(pSrc.get(), nullptr);
        RunOnDevicePage(sheet, [&](CPropertySheet& shown, CWnd& page) {
            auto* pList = static_cast<CListBox*>(page.GetDlgItem(CDevISCO67xxPage::IDC_PARTITIONS));
            EXPECT_EQ(pList->GetCount(), bValid ? 2 : 0);
            EXPECT_EQ(page.GetDlgItem(CDevISCO67xxPage::IDC_RESET_LAST_BLOCK)->IsWindowEnabled(), bValid);
            if (bValid) {
                EXPECT_EQ(sheet_test::Text(page, CDevISCO67xxPage::IDC_DESCRIPTION), "6712 WEIR");
                quorix_test::SaveScreenshot(shown.m_hWnd, "DevISCO67xxPage.png");
                CUserInput::Press(page, CDevISCO67xxPage::IDC_RESET_LAST_BLOCK);
            }
            CUserInput::Press(page, CDevISCO67xxPage::IDC_RESET_TOTAL_FLOW);
            CUserInput::Press(shown, IDCANCEL);
        });
        const std::vector<CString> expected =
            bValid ? std::vector<CString>{CDevISCO67xxPage::kBlocksReset, CDevISCO67xxPage::kFlowReset}
                   : std::vector<CString>{CDevISCO67xxPage::kNoPartitions, CDevISCO67xxPage::kFlowReset};
        EXPECT_EQ(responder.MessageTexts(), expected);
    }
    // The resets act at once, even though the sheet was cancelled.
    EXPECT_EQ(config.GetPartition(0)->GetLastInterrogatedBlock(), -1);
    EXPECT_EQ(config.GetPartition(1)->GetLastInterrogatedBlock(), -1);
    EXPECT_DOUBLE_EQ(config.m_dDailyVolume, 0.0);
}

// Sample asks the sampler on the data source's port for a sample of the
// page's bottle and volume.
TEST_F(InstrumentDevicePagesTest, IscoSampleButtonTakesASampleWithThePagesBottleAndVolume)
{
    const std::string fixture = std::string(::testing::TempDir()) + "/isco-page-sampler.json";
    std::ofstream(fixture) << "{}\n";
    std::string error;
    ASSERT_TRUE(sim.Start(QUORIX_SOURCE_DIR "/tests/sim/isco_sim.py", {"--fixture", fixture}, error)) << error;
    comPort = std::make_unique<CScopedComPort>(kComNumber, sim.PtyPath());
    auto pSrc = MakeInstPgSource<CISCO6700DataSrc>(0x10100);
    CCommPortInfo info;
    info.SetDefaultsDataSrc(kComNumber - 1);
    pSrc->SetPortInfo(info);
    CCommOption chain;
    chain.AddConnection(new CCommConnection(CONN_DIRECT));
    pSrc->SetCommOption(chain);
    ASSERT_TRUE(pSrc->InitializeIODevice());
    InstPgConfigOf<CISCOConfig>(*pSrc).SetConfigValid(TRUE);
    CDevPropSheet sheet(pSrc.get(), nullptr);
    RunOnDevicePage(sheet, [&](CPropertySheet& shown, CWnd& page) {
        CUserInput::Type(page, CDevISCO67xxPage::IDC_BOTTLE, "3");
        CUserInput::Type(page, CDevISCO67xxPage::IDC_VOLUME, "200");
        CUserInput::Press(page, CDevISCO67xxPage::IDC_SAMPLE);
        CUserInput::Press(shown, IDCANCEL);
    });
    EXPECT_TRUE(sim.WaitEvent("GRAB bottle=3 volume=200", 10000)) << testing::PrintToString(sim.Events());
}

} // namespace

// ---------------------------------------------------------------------------
// Kalesto: a page of its own values only

TEST_F(InstrumentDevicePagesTest, KalestoPageKeepsItsZDistanceAndRefusesANonNumber)
{
    CDevKalestoPage page(nullptr);
    page.m_dZDistance = 4.5;
    std::vector<CString> refusals;
    const INT_PTR nResult = RunSheet(page, [&](CWnd& sheet) {
        CWnd& shown = *static_cast<CPropertySheet&>(sheet).GetActivePage();
        EXPECT_EQ(sheet_test::Text(shown, CDevKalestoPage::IDC_Z_DISTANCE), "4.5");
        for (int nID : {CDevKalestoPage::IDC_FIRMWARE, CDevKalestoPage::IDC_BATTERY, CDevKalestoPage::IDC_REFRESH})
            EXPECT_FALSE(shown.GetDlgItem(nID)->IsWindowVisible()) << nID;
        // The hidden button gives itself back after a click.
        shown.SendMessage(WM_COMMAND, MAKEWPARAM(CDevKalestoPage::IDC_REFRESH, BN_CLICKED),
                          reinterpret_cast<LPARAM>(shown.GetDlgItem(CDevKalestoPage::IDC_REFRESH)->m_hWnd));
        EXPECT_TRUE(shown.GetDlgItem(CDevKalestoPage::IDC_REFRESH)->IsWindowEnabled());
        quorix_test::SaveScreenshot(sheet.m_hWnd, "DevKalestoPage.png");
        CUserInput::Type(shown, CDevKalestoPage::IDC_Z_DISTANCE, "high");
        CUserInput::Press(sheet, IDOK);
        refusals = responder.MessageTexts();
        CUserInput::Type(shown, CDevKalestoPage::IDC_Z_DISTANCE, "12.25");
        CUserInput::Press(sheet, IDOK);
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(refusals.size(), 1u);
    EXPECT_DOUBLE_EQ(page.m_dZDistance, 12.25);
}
