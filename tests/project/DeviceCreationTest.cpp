// Creating a new device's data source in a project: the refusals (unknown
// types, simulation mode, devices whose driver is not written yet), the
// parameter selection of the LogoSens, each failing step of the detection
// with its message, the progress texts, and the storages the project setup
// wizard leaves behind.

#include "EngineTestSupport.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "datasrc/CBaseDataSrc.h"
#include "drivers/instruments/hydro/CSontekParmSrc.h"
#include "drivers/instruments/isco/CISCO6700ParmSrc.h"
#include "drivers/instruments/ott/COTTThaliParmSrc.h"
#include "drivers/instruments/sondes/C6000ParmSrc.h"
#include "drivers/instruments/sondes/CSondeParmSrc.h"

#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace {

using namespace enginetest;

constexpr DWORD kKS230Type = 0x10083;
const char* const kKS230NotFound =
    "Quorix did not find any KS230 connected your PC COM ports.  Please make sure the instrument is turned ON and "
    "securely connected to your PC and no other program is using the COM port that the instrument connected to.";

// The shell's side of a creation: simulation mode, the parameter picker
// and the project setup wizard as the test says.
class CCreationServices : public CRecordingProjectServices {
public:
    using CRecordingProjectServices::CRecordingProjectServices;

    BOOL IsSimulationMode() override { return simulation; }
    BOOL SelectNewDeviceParms(CDWordArray& ids) override
    {
        ++selections;
        for (DWORD id : picked)
            ids.Add(id);
        return pickOK;
    }
    INT_PTR RunProjectSetupSheet(CQuorixDoc& doc) override
    {
        if (whileWizard)
            whileWizard(doc);
        return wizardEnd;
    }

    BOOL simulation = FALSE;
    std::vector<DWORD> picked;
    BOOL pickOK = TRUE;
    int selections = 0;
    std::function<void(CQuorixDoc&)> whileWizard;
    INT_PTR wizardEnd = CQuorixDoc::kWizardFinished;
};

// A device's driver as the detection step meets it: the port set-up and
// the parameter detection answer as the test says; Cancel may be pressed
// while the device is searched for.
class CDetectingParmSrc : public CTestParmSrc {
public:
    using CTestParmSrc::CTestParmSrc;

    BOOL initializeIODevice() override
    {
        calls += "init;";
        return initOK;
    }
    BOOL detectDeviceParmList(CDWordArray& /*nids*/, CCreateDevContext* pContext) override
    {
        calls += "detect;";
        if (pressCancel != nullptr)
            *pressCancel = true;
        if (whileDetecting)
            whileDetecting();
        for (DWORD nid : detected) {
            auto* pProp = new CParmProp;
            pProp->m_dwNID = nid;
            pContext->m_ParmProps.Add(pProp);
        }
        return detectOK;
    }

    BOOL initOK = TRUE;
    BOOL detectOK = TRUE;
    std::vector<DWORD> detected{0x10000, 0x20000};
    bool* pressCancel = nullptr;
    // What happens while the device is searched for, as window events
    // dispatched during the wait would do it.
    std::function<void()> whileDetecting;
};

class DeviceCreationTest : public ::testing::Test {
protected:
    DeviceCreationTest()
    {
        doc.SetPathName("", FALSE);
        portInfo.SetPortIndex(2);
        context.m_dwDevNID = kKS230Type;
        context.m_pPortInfo = &portInfo;
        context.m_pCommOption = &option;
        context.m_nUniqueID = 4660;
        context.m_nDevAddr = 5;
    }

    // A data source over a scripted driver, which the test keeps.
    CBaseDataSrc* NewScriptedDataSrc() { return new datasrctest::CTestDataSrc(&parmSrc); }

    CallLog log;
    CCoreTestShell shell;
    CTestAppSettings appSettings;
    CTestScheduleFactory schedules;
    CTestCmdQueueFactory cmdQueues;
    CTestAcquisitionServices acq;
    CCreationServices project{log};
    CRecordingBoxFactory boxes;
    CQuorixDoc doc;
    CDetectingParmSrc parmSrc{acq};
    CCommPortInfo portInfo;
    CCommOption option;
    CCreateDevContext context;
};

// ---- Refusals before any port is opened

TEST_F(DeviceCreationTest, TypesThatCannotBeMadeAreRefusedWithTheirText)
{
    struct Case {
        DWORD dwType;
        BOOL bSimulation;
        const char* box; // null: only the diagnostic output says why
    };
    const Case cases[] = {
        {0x99999, FALSE, nullptr},
        {0x10084, FALSE, nullptr}, // the Pelk's catalogue type, not a creation type
        {0x100001, TRUE, "Device simulation is not available."},
        {0x10780, TRUE, "ZAPS simulation is not available."},
        {0x10483, TRUE, "SonTek Argonaut ADV simulation is not available."},
        {0x10086, TRUE, "Korvane QualSense simulation is not available."},
        {0x120000, TRUE, "OTT Orphimedes simulation is not available."},
        {0x120002, TRUE, "OTT Nimbus simulation is not available."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwType);
        project.simulation = c.bSimulation;
        shell.boxes.clear();
        shell.diag.clear();
        context.m_dwDevNID = c.dwType;
        EXPECT_EQ(doc.CreateDataSrc(&context), nullptr);
        EXPECT_EQ(context.m_pDataSrc, nullptr);
        if (c.box != nullptr) {
            EXPECT_EQ(shell.boxes, std::vector<std::string>{c.box});
        } else {
            EXPECT_TRUE(shell.boxes.empty());
            EXPECT_TRUE(shell.DiagHas("CQuorixDoc::CreateDataSrc(): Unsupported device.")) << shell.diag;
        }
        // Nothing was shown in the progress box: no port was searched.
        EXPECT_TRUE(boxes.state.lines.empty());
    }
}

TEST_F(DeviceCreationTest, SimulationModeMakesTheSimulatorsOfSondesWeatherStationsAndModbusDevices)
{
    // None of them waits for a driver: no refusal stops the creation.
    project.simulation = TRUE;
    for (DWORD dwType : {DWORD{0x140000}, DWORD{0x140042}, DWORD{0x130003}, DWORD{0x10281}}) {
        SCOPED_TRACE(dwType);
        shell.boxes.clear();
        context.m_dwDevNID = dwType;
        std::unique_ptr<CBaseDataSrc> made(doc.CreateDataSrc(&context));
        for (const std::string& box : shell.boxes)
            EXPECT_EQ(box.find("driver is not available yet"), std::string::npos) << box;
    }
}

TEST_F(DeviceCreationTest, LogoSensAsksForItsParametersFirst)
{
    context.m_dwDevNID = 0x10185;
    project.pickOK = FALSE;
    EXPECT_EQ(doc.CreateDataSrc(&context), nullptr);
    EXPECT_EQ(project.selections, 1);
    EXPECT_TRUE(shell.boxes.empty()); // cancelled: nothing more is said

    project.pickOK = TRUE; // OK with nothing picked
    EXPECT_EQ(doc.CreateDataSrc(&context), nullptr);
    EXPECT_TRUE(shell.boxes.empty());

    // Picked, the station is looked for on the port, where none answers.
    project.picked = {0x10000, 0x20000};
    EXPECT_EQ(doc.CreateDataSrc(&context), nullptr);
    const std::vector<std::string> notFound = {
        "LogoSens on COM3: Unable to detect device parameter.\n\n"
        "Quorix did not find any LogoSens connected your PC COM ports.  Please make sure the instrument is turned ON "
        "and securely connected to your PC and no other program is using the COM port that the instrument connected "
        "to."};
    EXPECT_EQ(shell.boxes, notFound);
    EXPECT_TRUE(context.m_bFailureShown);
}

TEST_F(DeviceCreationTest, PickedParameterIdsReplaceTheDetectedOnesWhenTheCountsAgree)
{
    for (DWORD nid : {0x10000UL, 0x20000UL, 0x30000UL}) {
        auto* pProp = new CParmProp;
        pProp->m_dwNID = nid;
        context.m_ParmProps.Add(pProp);
    }
    CDWordArray two;
    two.Add(0x50001);
    two.Add(0x50002);
    EXPECT_FALSE(doc.ApplySelectedParmIDs(context, two));
    EXPECT_EQ(shell.boxes, std::vector<std::string>{"The number of parameters entered (2) is not the same as the "
                                                    "number of parameters programmed in the LogoSens (3)."});
    EXPECT_EQ(context.m_ParmProps.GetAt(0)->m_dwNID, 0x10000U);

    two.Add(0x50003);
    EXPECT_TRUE(doc.ApplySelectedParmIDs(context, two));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(context.m_ParmProps.GetAt(i)->m_dwNID, 0x50001U + static_cast<DWORD>(i));
}

// ---- Detection on the port

TEST_F(DeviceCreationTest, DetectedDeviceIsReturnedWithTheContextsSettings)
{
    CBaseDataSrc* pMade = doc.SetupNewDataSrc(&context, NewScriptedDataSrc());
    ASSERT_NE(pMade, nullptr);
    std::unique_ptr<CBaseDataSrc> made(pMade);
    EXPECT_EQ(context.m_pDataSrc, pMade);
    EXPECT_EQ(parmSrc.calls, "init;detect;");
    EXPECT_EQ(made->GetDevType(), kKS230Type);
    EXPECT_EQ(made->GetDeviceID(), 4660);
    EXPECT_EQ(made->GetPortInfo()->GetPortIndex(), 2);
    EXPECT_EQ(context.m_ParmProps.GetSize(), 2);
    EXPECT_TRUE(shell.boxes.empty());
    // The type's texts, then the port: port index 2 is COM3.
    EXPECT_EQ(boxes.state.lines, (std::vector<std::string>{"0:Detecting Korvane KS230...",
                                                           "2:Quorix is detecting Korvane KS230 parameter settings.\n"
                                                           "Please wait.",
                                                           "1:Checking COM port...", "1:Checking COM3..."}));
    // The document's box was lent to the port settings and is hidden again;
    // the driver reports into it from now on.
    EXPECT_EQ(portInfo.GetMsgDlg(), doc.GetProgressDlg());
    EXPECT_EQ(parmSrc.GetPortInfo().GetMsgDlg(), doc.GetProgressDlg());
    EXPECT_FALSE(boxes.state.shown);
}

TEST_F(DeviceCreationTest, NoInterrogationReachesThePortsWhileTheDeviceIsSearchedFor)
{
    CDetectingParmSrc running{acq};
    doc.m_DataSrcArray.Add(new datasrctest::CTestDataSrc(&running));
    doc.m_DataSrcArray.GetAt(0)->InsertParmObj(new CParmObj, -1);
    doc.m_StorageArray.Add(new CDataStorage);
    doc.m_bDoneInit = TRUE;
    ASSERT_TRUE(doc.IsIdle());

    int nDuring = 0;
    BOOL bIdleDuring = TRUE;
    parmSrc.whileDetecting = [&] {
        bIdleDuring = doc.IsIdle();
        nDuring = doc.InterrogateDevice(0, FALSE, FALSE);
    };
    std::unique_ptr<CBaseDataSrc> made(doc.SetupNewDataSrc(&context, NewScriptedDataSrc()));
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(bIdleDuring);
    EXPECT_EQ(nDuring, CQuorixDoc::kResultRefused);
    EXPECT_EQ(running.calls, "");
    // Afterwards the project works as before.
    EXPECT_TRUE(doc.IsIdle());
    EXPECT_FALSE(doc.m_bSetup);
}

// A failure is one message: the device, where it was looked for and the
// step that failed, then what to check; a cancel says only that.
TEST_F(DeviceCreationTest, EachFailingStepIsOneMessageNamingTheDeviceAndThePort)
{
    struct Case {
        const char* label;
        BOOL initOK;
        BOOL detectOK;
        std::vector<DWORD> detected;
        bool cancel;
        const char* box;
    };
    const std::string advice = std::string("\n\n") + kKS230NotFound;
    const std::vector<Case> cases = {
        {"port", FALSE, TRUE, {0x10000}, false, "KS230 on COM3: Unable to initialize I/O device."},
        {"detection", TRUE, FALSE, {}, false, "KS230 on COM3: Unable to detect device parameter."},
        {"no parameters", TRUE, TRUE, {}, false, "KS230 on COM3: No device parameters detected."},
        {"cancelled detection", TRUE, FALSE, {}, true, nullptr},
        // Cancel pressed while a device answered: not taken either.
        {"cancelled success", TRUE, TRUE, {0x10000}, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        shell.boxes.clear();
        parmSrc.calls.clear();
        parmSrc.initOK = c.initOK;
        parmSrc.detectOK = c.detectOK;
        parmSrc.detected = c.detected;
        parmSrc.pressCancel = c.cancel ? &boxes.state.cancelled : nullptr;
        context.m_bFailureShown = FALSE;
        EXPECT_EQ(doc.SetupNewDataSrc(&context, NewScriptedDataSrc()), nullptr);
        EXPECT_EQ(context.m_pDataSrc, nullptr);
        EXPECT_EQ(context.m_ParmProps.GetSize(), 0);
        const std::string expected = c.box != nullptr ? c.box + advice : "User Cancelled";
        EXPECT_EQ(shell.boxes, std::vector<std::string>{expected});
        EXPECT_TRUE(context.m_bFailureShown);
        EXPECT_FALSE(boxes.state.shown);
    }
}

// The place names the way to the device when it is not the computer's own
// port, and a network link by its address; a device made under its
// model's library id speaks with its catalogue entry's name.
TEST_F(DeviceCreationTest, TheFailureNamesTheWayToTheDeviceAndItsCatalogueName)
{
    struct Case {
        DWORD dwType;
        int nKind;
        const char* heading;
        const char* device;
    };
    const Case cases[] = {
        {kKS230Type, 0, "KS230 on COM3: ", "KS230"},
        {kKS230Type, 9, "KS230 on COM3 (Through Pelk): ", "KS230"},
        {kKS230Type, 21, "KS230 on 10.1.2.3:4001 (Through 7330-Pelk (Cellular)): ", "KS230"},
        {0x140000, 0, "YSI 6-series sonde on COM3: ", "YSI 6-series sonde"},
        {0x140042, 9, "YSI 6-series sonde on COM3 (Through Pelk): ", "YSI 6-series sonde"},
    };
    parmSrc.detectOK = FALSE;
    parmSrc.detected.clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        shell.boxes.clear();
        context.m_dwDevNID = c.dwType;
        CCommConnection* pFirst = option.GetConnection(0);
        pFirst->SetType(c.nKind);
        pFirst->SetNumber("10.1.2.3");
        pFirst->SetIPPort(4001);
        EXPECT_EQ(doc.SetupNewDataSrc(&context, NewScriptedDataSrc()), nullptr);
        ASSERT_EQ(shell.boxes.size(), 1U);
        const std::string& box = shell.boxes[0];
        EXPECT_EQ(box.rfind(std::string(c.heading) + "Unable to detect device parameter.", 0), 0U) << box;
        EXPECT_NE(box.find(std::string("did not find any ") + c.device + " connected"), std::string::npos) << box;
    }
}

TEST_F(DeviceCreationTest, PortSettingsOwnProgressBoxIsUsedAndLeftShown)
{
    CBoxState ownState;
    CRecordingBox own(ownState);
    portInfo.SetMsgDlg(&own);
    own.ShowProgressWindow(TRUE);
    ownState.cancelled = true; // left over from an earlier step: cleared first
    std::unique_ptr<CBaseDataSrc> made(doc.SetupNewDataSrc(&context, NewScriptedDataSrc()));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(ownState.resets, 1);
    EXPECT_EQ(ownState.lines.back(), "1:Checking COM3...");
    EXPECT_TRUE(ownState.shown);
    EXPECT_TRUE(boxes.state.lines.empty());
}

TEST_F(DeviceCreationTest, ContextWithoutPortSettingsIsRefused)
{
    context.m_pPortInfo = nullptr;
    EXPECT_EQ(doc.SetupNewDataSrc(&context, NewScriptedDataSrc()), nullptr);
    EXPECT_EQ(parmSrc.calls, "");
    EXPECT_EQ(shell.boxes, std::vector<std::string>{"Unable to initialize I/O device."});
    EXPECT_EQ(doc.CreateDataSrc(nullptr), nullptr);
}

// ---- The project setup wizard

TEST_F(DeviceCreationTest, WizardRebuildsStoragesAfterFinishOrWhenTheyNoLongerMatch)
{
    auto addDevice = [this](bool bWithStorage) {
        doc.m_DataSrcArray.Add(NewScriptedDataSrc());
        if (bWithStorage)
            doc.m_StorageArray.Add(new CDataStorage);
    };
    addDevice(true);
    addDevice(true);
    const CDataStorage* pFirst = doc.GetStorage(0);

    // Cancelled with a storage for every device: nothing changes.
    project.wizardEnd = 2;
    EXPECT_EQ(doc.RunProjectSetupWizard(), 0);
    EXPECT_EQ(doc.GetStorage(0), pFirst);
    EXPECT_TRUE(shell.boxes.empty());

    // Cancelled after it added a device: every storage is made again. The
    // project has no folder, so none opens; each is kept all the same.
    const std::string noStorage = "Unable to create data storage.  Data logging will be DISABLE.";
    project.whileWizard = [&](CQuorixDoc&) { addDevice(false); };
    EXPECT_EQ(doc.RunProjectSetupWizard(), 0);
    EXPECT_EQ(doc.m_StorageArray.GetSize(), 3);
    EXPECT_EQ(shell.boxes, std::vector<std::string>(3, noStorage));

    // Finished: always made again.
    shell.boxes.clear();
    project.whileWizard = nullptr;
    project.wizardEnd = CQuorixDoc::kWizardFinished;
    EXPECT_EQ(doc.RunProjectSetupWizard(), 1);
    EXPECT_EQ(doc.m_StorageArray.GetSize(), 3);
    EXPECT_EQ(shell.boxes, std::vector<std::string>(3, noStorage));
}

} // namespace
