// Calibrate on a sonde's pH in the site tree, from the document's command
// to the sonde: the project holds a YSI sonde whose source talks to
// tests/sim/sonde6000_sim.py on a pty, and a three-point calibration lands
// in the sonde as its three calibration commands.

#include "EngineTestSupport.h"
#include "SiteTreeAddr.h"

#include "tests/drivers/instruments/SondeSourceTestSupport.h"
#include "tests/model/ParmTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include "core/ValueInput.h"
#include "drivers/base/sampledb/CParmData.h"
#include "model/CParmDB.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using projecttest::Addr;
using enginetest::CEngineFixture;
using sondetest::CPtySondeSource;
using sondetest::NID;

constexpr int kSondeRoadComNumber = 63;
constexpr int kSondeRoadEventMs = 10000;

// Groups 0 to 24 of one unit each: the sonde's parameters among them.
std::vector<TestGroup> SondeRoadGroups()
{
    std::vector<TestGroup> groups;
    for (int g = 0; g < 25; ++g) {
        TestGroup group{"G" + std::to_string(g), "G" + std::to_string(g), 0x1, 0, {}};
        group.units.push_back({"u", "u", 2, 0, 0, 1, 0, 1, -1e7, 1e7});
        groups.push_back(group);
    }
    return groups;
}

// The parameter library the sonde's list is paired in.
struct SSondeRoadLibrary {
    SSondeRoadLibrary()
    {
        WriteLibrary(home, SondeRoadGroups(), 6);
        EXPECT_TRUE(parmDB.Load());
    }
    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices services{parmDB};
};

// The sonde's data source: the project's record around the source.
class CSondeRoadDataSrc : public datasrctest::CTestDataSrc {
public:
    explicit CSondeRoadDataSrc(CBaseParmSrc* pParmSrc) : CTestDataSrc(nullptr) { m_pParmSrc = pParmSrc; }
};

// The user: three points, then the three buffers' values.
class CRoadUser : public CValueInput {
public:
    CRoadUser() { SetValueInput(this); }
    ~CRoadUser() override { SetValueInput(nullptr); }

    BOOL AskValue(const CValueRequest& request, double& value) override
    {
        prompts.emplace_back(request.prompt);
        if (values.empty())
            return FALSE;
        value = values.front();
        values.erase(values.begin());
        return TRUE;
    }
    BOOL AskCalPoints(int& nPoints) override
    {
        nPoints = 3;
        return TRUE;
    }

    std::vector<double> values{7.0, 4.01, 10.0};
    std::vector<std::string> prompts;
};

class SondeCalibrateRoad : public ::testing::Test, public CEngineFixture {
public:
    SondeCalibrateRoad()
    {
        std::string error;
        EXPECT_TRUE(sim.Start(QUORIX_SOURCE_DIR "/tests/sim/sonde6000_sim.py", {}, error)) << error;
        port = std::make_unique<CScopedComPort>(kSondeRoadComNumber, sim.PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kSondeRoadComNumber - 1);
        info.SetBaudRate(9600);
        source = std::make_unique<CPtySondeSource>(info);
        source->UseParms({NID(3, 0), NID(18, 0)});

        auto* pDataSrc = new CSondeRoadDataSrc(source.get());
        pDataSrc->SetName("Sonde");
        for (DWORD nid : {NID(3, 0), NID(18, 0)}) {
            auto* pParm = new CParmObj;
            pParm->SetParmData(&liveData);
            pParm->SetDevParmNID(nid);
            pParm->SetParmNID(nid);
            pParm->SetCanCalibrate(TRUE);
            pDataSrc->InsertParmObj(pParm, -1);
        }
        doc->m_DataSrcArray.Add(pDataSrc);
        doc->m_StorageArray.Add(new CDataStorage);
        CKiv2_SiteObj& site = AddSite();
        CKiv_DevNode& node = AddNode(site, 0, {-1});
        node.GetChild(0)->AddParmAddr(0, 1); // the pH
        doc->m_SelItemAddr = Addr(0, 0, 0, 0);
    }
    ~SondeCalibrateRoad() override { DeleteDoc(); }

    SSondeRoadLibrary library;
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
    std::unique_ptr<CPtySondeSource> source;
    CParmData liveData{8};
    CRoadUser user;
};

TEST_F(SondeCalibrateRoad, ThreePointPhCalibrationReachesTheSonde)
{
    doc->OnCmdMsg(CQuorixDoc::kCmdCalibrate, CN_COMMAND, nullptr, nullptr);

    ASSERT_TRUE(sim.WaitEventCount("CAL ", 3, kSondeRoadEventMs));
    EXPECT_EQ(sim.EventsAfter("CAL "), (std::vector<std::string>{"4 7.00 0", "4 4.01 1", "4 10.00 2"}));
    EXPECT_EQ(sim.CountEvents("NEWCAL"), 1);
    EXPECT_EQ(user.prompts, (std::vector<std::string>{"Enter first pH", "Enter second pH", "Enter third pH"}));
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"Calibration completed successfully."}));
    EXPECT_FALSE(source->m_link.IsOpen());
    EXPECT_FALSE(doc->m_bCalibrating);
    EXPECT_FALSE(doc->m_bSetup);
}

} // namespace
