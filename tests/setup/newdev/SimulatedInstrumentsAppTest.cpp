// The simulated instruments in the running program. Started with the
// "/sim" switch, the program opens (File > Open) a project that holds a
// simulated particle counter and a simulated ISCO sampler, made through the
// program's own classes; the new-device wizard adds a simulated MAWS
// station, a simulated YSI sonde and a simulated YSI 6500 over Modbus; with
// every device due, the Auto-Interrogation of the main frame's timer
// stores readings of all five. Started without the switch, the program
// opens a project holding a particle counter on COM6, played by
// tests/sim/partcounter_sim.py, and the Auto-Interrogation stores its
// counts. Screenshots of the wizard pages and the main window.

#include "DeviceRoadSupport.h"

#include "core/CAppRandom.h"
#include "datasrc/CATIPartCounterDataSrc.h"
#include "datasrc/CISCO6700DataSrc.h"
#include "datasrc/CInterrogateSch.h"
#include "drivers/instruments/lab/CATIPartCounterParmSrc.h"
#include "drivers/base/sampledb/CParmData.h"
#include "platform/ui/CommonDialogs.h"
#include "setup/newdev/CNewDevWizDetSumaryPg.h"
#include "setup/newdev/CNewDevWizManParmPg.h"
#include "setup/newdev/CNewDevWizSumaryPg.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace simdevices_test {

using namespace devroad_test;

constexpr int kSimCounterCom = 6;
constexpr std::uint32_t kSimDevicesSeed = 20261217;
constexpr DWORD kWizardMAWS = 0x10200;
constexpr DWORD kWizardSonde = 0x10280;
constexpr DWORD kWizardModbus = 0x10281;
// Water temperature and pH for the Modbus device's list.
const DWORD kSimModbusParms[] = {0x30000, 0x120000};

class SimulatedInstrumentsAppTest : public DeviceRoadTest {
protected:
    // A project of one site whose nodes name data sources 0 to nDevices-1,
    // holding the given data sources; those the wizard adds later take the
    // remaining nodes.
    fs::path MakeFixture(const char* name, const std::vector<CBaseDataSrc*>& sources, int nDevices)
    {
        const fs::path path = UsersFolder() / name;
        CQuorixDoc project;
        auto* pSite = new CKiv2_SiteObj;
        pSite->SetName("Site");
        for (int i = 0; i < nDevices; ++i) {
            auto* pNode = new CKiv_DevNode;
            pNode->SetDataSrcIdx(i);
            pSite->AddDevNode(pNode);
        }
        project.m_SiteArray.Add(pSite);
        for (CBaseDataSrc* pSource : sources)
            project.m_DataSrcArray.Add(pSource);
        EXPECT_TRUE(project.OnSaveDocument(path.c_str()));
        return path;
    }

    // A device of the fixture with every parameter its source detects.
    template <class TDataSrc>
    static CBaseDataSrc* MakeDevice(const char* name, int nUniqueID, int nCom)
    {
        auto* pDevice = new TDataSrc;
        pDevice->createParmSrc();
        pDevice->SetName(name);
        pDevice->SetDevUniqueID(nUniqueID);
        CCommPortInfo port;
        port.SetDefaultsDataSrc(nCom - 1);
        pDevice->SetPortInfo(port);
        CDWordArray nids;
        EXPECT_TRUE(pDevice->GetParmSrc()->detectDeviceParmList(nids, nullptr));
        EXPECT_TRUE(pDevice->SetDeviceParmNIDList(nids, 64));
        return pDevice;
    }

    // File > Close, then File > Open with the project chosen in the file
    // dialog.
    CQuorixDoc* OpenWithFileOpen(const fs::path& path)
    {
        const std::string opened = OpenFromFileMenu(path);
        EXPECT_TRUE(opened.empty()) << opened;
        projectPath = path;
        doc = OpenDoc();
        return doc;
    }

    // The wizard from the selection page to its end, for a kind whose own
    // page (if any) needs nothing: Next up to the Summary page, Next makes
    // the device, Finish.
    void AddWithWizard(DWORD dwWizardType, const char* name, const std::function<void(CWnd&)>& ownPage = nullptr)
    {
        ExpectWizard([&](CWnd& window) {
            ChooseDevice(window, dwWizardType);
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizDevDescPg::IDD);
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizCommConnPg::IDD);
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizCommPortPg::IDD);
            Press(window, kNext);
            if (ownPage)
                ownPage(window);
            for (int i = 0; i < 3 && ActivePageID(window) != CNewDevWizSumaryPg::IDD; ++i)
                Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD);
            Screenshot(window, (std::string(name) + "-summary").c_str());
            for (int i = 0; i < 3 && ActivePageID(window) != CNewDevWizDetSumaryPg::IDD; ++i)
                Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD) << DiagText();
            Screenshot(window, (std::string(name) + "-detected").c_str());
            Press(window, kFinish);
        });
        ASSERT_EQ(doc->AddNewDevice(), 1) << name << " " << ::testing::PrintToString(Messages()) << DiagText();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }

    // Every device's interrogation comes due now, and the Auto-Interrogation
    // runs.
    void MakeEveryDeviceDue()
    {
        doc->m_bPauseAutoInterrogation = FALSE;
        const CTime past = CTime::GetCurrentTime() - CTimeSpan(120);
        for (int i = 0; i < doc->GetDataSrcCount(); ++i) {
            auto* pSchedule = dynamic_cast<CInterrogateSch*>(doc->GetDataSrc(i)->GetInterrogateSch());
            ASSERT_NE(pSchedule, nullptr);
            pSchedule->SetEnabled(TRUE);
            pSchedule->GetNextSch().Set(TRUE, past);
        }
    }

    // Waits until the storage of every device holds a reading of its first
    // parameter.
    bool WaitForStoredReadings()
    {
        return WaitFor([&] {
            for (int i = 0; i < doc->GetDataSrcCount(); ++i) {
                if (StoredLast(i, 0).GetTime().GetTime() == 0)
                    return false;
            }
            return true;
        });
    }

    std::string ClassOf(int nDevice) const { return doc->GetDataSrc(nDevice)->GetRuntimeClass()->m_lpszClassName; }
};

TEST_F(SimulatedInstrumentsAppTest, SimulationModeMakesTheSimulatedKindsAndAutoInterrogationStoresAllFive)
{
    GetAppRandom().Seed(kSimDevicesSeed);
    ASSERT_TRUE(Start({"/sim"}));
    const fs::path fixture =
        MakeFixture("Simulated.qpr",
                    {MakeDevice<CSimATIPartCounterDataSrc>("Counter", 51, 7),
                     MakeDevice<CSimISCO6700DataSrc>("Sampler", 52, 8)},
                    5);
    ASSERT_NE(OpenWithFileOpen(fixture), nullptr) << ::testing::PrintToString(Messages()) << DiagText();
    ASSERT_EQ(doc->GetDataSrcCount(), 2);
    EXPECT_EQ(ClassOf(0), "CSimATIPartCounterDataSrc");
    EXPECT_EQ(ClassOf(1), "CSimISCO6700DataSrc");
    responder.ClearMessageBoxes();

    ASSERT_NO_FATAL_FAILURE(AddWithWizard(kWizardMAWS, "sim-maws"));
    ASSERT_NO_FATAL_FAILURE(AddWithWizard(kWizardSonde, "sim-sonde"));
    ASSERT_NO_FATAL_FAILURE(AddWithWizard(kWizardModbus, "sim-modbus", [&](CWnd& window) {
        ASSERT_EQ(ActivePageID(window), CNewDevWizManParmPg::IDD);
        CWnd& page = ActivePage(window);
        responder.ExpectWindow([](CWnd& dlg) {
            for (DWORD dwNID : kSimModbusParms)
                PickParm(dlg, dwNID);
            CUserInput::Press(dlg, CSelParmDlg::IDC_OK);
        });
        CUserInput::Press(page, CNewDevWizManParmPg::IDC_ADD_REMOVE);
        Screenshot(window, "sim-modbus-parameters");
    }));
    ASSERT_EQ(doc->GetDataSrcCount(), 5);
    EXPECT_EQ(ClassOf(2), "CSimMAWSDataSrc");
    EXPECT_EQ(ClassOf(3), "CSimSondeDataSrc");
    EXPECT_EQ(ClassOf(4), "CSimModbusDataSrc");
    EXPECT_EQ(doc->GetDataSrc(2)->GetParmObjCount(), 7);
    EXPECT_EQ(doc->GetDataSrc(3)->GetParmObjCount(), 4); // the settings' simulated-sonde list
    EXPECT_EQ(doc->GetDataSrc(4)->GetParmObjCount(), 2);

    ASSERT_NO_FATAL_FAILURE(MakeEveryDeviceDue());
    // The Modbus device is polled: its reading is stored when its log is
    // due, not by its interrogation.
    ASSERT_NO_FATAL_FAILURE(MakeLogDue(*doc->GetDataSrc(4)));
    ASSERT_TRUE(WaitForStoredReadings()) << DiagText();
    for (int i = 0; i < doc->GetDataSrcCount(); ++i) {
        SCOPED_TRACE(ClassOf(i));
        const double value = StoredLast(i, 0).GetValue();
        if (i == 0)
            EXPECT_TRUE(value >= 10.0 && value <= 190.0) << value; // c1 - c2 of the counter
        else
            EXPECT_TRUE(value >= 0.0 && value <= 100.0) << value;
    }
    // The counter's fixed count reaches its fourth parameter.
    EXPECT_EQ(StoredLast(0, 3).GetValue(), 60.0);
    app->m_pMainWnd->m_hWnd->resize(1200, 900);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "sim-devices-auto-interrogated.png");
}

TEST_F(SimulatedInstrumentsAppTest, ACounterOfAnOpenedProjectIsInterrogatedIntoStorage)
{
    std::string error;
    // c0 60, c1 100, c2 120, c3 500, c4 110, c5 700, c6 50, c7 98.
    ASSERT_TRUE(device.Start(QUORIX_SOURCE_DIR "/tests/sim/partcounter_sim.py",
                             {"--counts", "3C,64,78,1F4,6E,2BC,32,62"}, error))
        << error;
    comPort = std::make_unique<CScopedComPort>(kSimCounterCom, device.PtyPath());
    ASSERT_TRUE(Start({MakeProject("Empty.qpr").string()}));
    const fs::path fixture =
        MakeFixture("Counter.qpr", {MakeDevice<CATIPartCounterDataSrc>("Clean room", 61, kSimCounterCom)}, 1);
    ASSERT_NE(OpenWithFileOpen(fixture), nullptr) << ::testing::PrintToString(Messages()) << DiagText();
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    EXPECT_EQ(ClassOf(0), "CATIPartCounterDataSrc");

    ASSERT_NO_FATAL_FAILURE(MakeEveryDeviceDue());
    ASSERT_TRUE(WaitForStoredReadings()) << DiagText();
    EXPECT_TRUE(device.HasEvent("CMD S01"));
    const std::vector<double> expected{-20.0, 390.0, 700.0, 60.0, 98.0};
    for (int nParm = 0; nParm < 5; ++nParm)
        EXPECT_EQ(StoredLast(0, nParm).GetValue(), expected[static_cast<size_t>(nParm)]) << nParm;
    app->m_pMainWnd->m_hWnd->resize(1200, 900);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "sim-devices-counter-interrogated.png");
}

} // namespace simdevices_test
