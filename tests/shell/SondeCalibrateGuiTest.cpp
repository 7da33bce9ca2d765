// Calibrate on a sonde's pH in the site tree with the program's own
// dialogs: "Enter Cal Points" and the value dialog of each point, answered
// as a user would and photographed, and the three points recorded by
// tests/sim/sonde6000_sim.py on its pty.

#include "tests/drivers/instruments/SondeSourceTestSupport.h"
#include "tests/model/ParmTestSupport.h"
#include "tests/project/EngineTestSupport.h"
#include "tests/project/SiteTreeAddr.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ShellTest.h"

#include "core/ui/CDialogValueInput.h"
#include "drivers/base/sampledb/CParmData.h"
#include "model/CParmDB.h"
#include "platform/ui/ScriptedResponder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using enginetest::CEngineFixture;
using projecttest::Addr;
using sondetest::CPtySondeSource;
using sondetest::NID;

constexpr int kSondeGuiComNumber = 64;
constexpr int kSondeGuiEventMs = 10000;
// The point-count dialog's radio buttons and the value dialog's edit field.
constexpr int kThreePointsRadio = 1866;
constexpr int kCalValueEdit = 1862;
constexpr int kCalDialogOK = 977;

class CSondeGuiDataSrc : public datasrctest::CTestDataSrc {
public:
    explicit CSondeGuiDataSrc(CBaseParmSrc* pParmSrc) : CTestDataSrc(nullptr) { m_pParmSrc = pParmSrc; }
};

std::vector<TestGroup> SondeGuiGroups()
{
    std::vector<TestGroup> groups;
    for (int g = 0; g < 25; ++g) {
        TestGroup group{"G" + std::to_string(g), "G" + std::to_string(g), 0x1, 0, {}};
        group.units.push_back({"u", "u", 2, 0, 0, 1, 0, 1, -1e7, 1e7});
        groups.push_back(group);
    }
    return groups;
}

class SondeCalibrateGui : public ShellTest, public CEngineFixture {
public:
    SondeCalibrateGui()
    {
        WriteLibrary(home, SondeGuiGroups(), 6);
        EXPECT_TRUE(parmDB.Load());
        std::string error;
        EXPECT_TRUE(sim.Start(QUORIX_SOURCE_DIR "/tests/sim/sonde6000_sim.py", {}, error)) << error;
        port = std::make_unique<CScopedComPort>(kSondeGuiComNumber, sim.PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kSondeGuiComNumber - 1);
        info.SetBaudRate(9600);
        source = std::make_unique<CPtySondeSource>(info);
        source->UseParms({NID(18, 0)});

        auto* pDataSrc = new CSondeGuiDataSrc(source.get());
        pDataSrc->SetName("Sonde");
        auto* pParm = new CParmObj;
        pParm->SetParmData(&liveData);
        pParm->SetDevParmNID(NID(18, 0));
        pParm->SetParmNID(NID(18, 0));
        pParm->SetCanCalibrate(TRUE);
        pDataSrc->InsertParmObj(pParm, -1);
        doc->m_DataSrcArray.Add(pDataSrc);
        doc->m_StorageArray.Add(new CDataStorage);
        CKiv2_SiteObj& site = AddSite();
        CKiv_DevNode& node = AddNode(site, 0, {-1});
        node.GetChild(0)->AddParmAddr(0, 0);
        doc->m_SelItemAddr = Addr(0, 0, 0, 0);
        SetValueInput(&dialogs);
    }
    ~SondeCalibrateGui() override
    {
        SetValueInput(nullptr);
        DeleteDoc();
    }

    // The value dialog of one point: its prompt, a photograph, the value.
    void ExpectPoint(const char* value, const char* screenshot)
    {
        responder.ExpectWindow([this, value, screenshot](CWnd& window) {
            CString prompt;
            window.GetDlgItemText(1863, prompt);
            prompts.emplace_back(prompt);
            if (screenshot != nullptr) {
                EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, screenshot));
            }
            CUserInput::Type(window, kCalValueEdit, value);
            CUserInput::Press(window, kCalDialogOK);
        });
    }

    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices services{parmDB};
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
    std::unique_ptr<CPtySondeSource> source;
    CParmData liveData{8};
    CDialogValueInput dialogs;
    CScriptedResponder responder;
    std::vector<std::string> prompts;
};

TEST_F(SondeCalibrateGui, ThreePointPhThroughTheDialogs)
{
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::SetCheck(window, kThreePointsRadio, BST_CHECKED);
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "sonde-calibrate-points.png"));
        CUserInput::Press(window, kCalDialogOK);
    });
    ExpectPoint("7.00", "sonde-calibrate-first-ph.png");
    ExpectPoint("4.01", nullptr);
    ExpectPoint("10.00", "sonde-calibrate-third-ph.png");

    doc->OnCmdMsg(CQuorixDoc::kCmdCalibrate, CN_COMMAND, nullptr, nullptr);

    ASSERT_TRUE(sim.WaitEventCount("CAL ", 3, kSondeGuiEventMs)) << shell.diag;
    EXPECT_EQ(sim.EventsAfter("CAL "), (std::vector<std::string>{"4 7.00 0", "4 4.01 1", "4 10.00 2"}));
    EXPECT_EQ(prompts, (std::vector<std::string>{"Enter first pH", "Enter second pH", "Enter third pH"}));
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"Calibration completed successfully."}));
    EXPECT_FALSE(source->m_link.IsOpen());
}

} // namespace
