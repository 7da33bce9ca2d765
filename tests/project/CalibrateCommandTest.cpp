// Calibrate on a site-tree parameter: the live calibration of a smart
// sensor through its logger (channel, reading, the user's value, the new
// coefficients, views and save), its refusals, and the device setup
// commands behind the power-schedule check.

#include "EngineTestSupport.h"
#include "SiteTreeAddr.h"

#include "project/CPropertySheets.h"

#include "core/ValueInput.h"

#include "datasrc/CInterrogateSch.h"
#include "drivers/base/CCalDevContext.h"
#include "drivers/base/sampledb/CParmData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using projecttest::Addr;
using enginetest::CallLog;
using enginetest::CEngineFixture;
using enginetest::CEngineParmSrc;
using enginetest::Entries;

constexpr const char* kSave = "save /projects/Lake.qpr";

// The value prompt and the device sheets, recorded; the prompt answers
// with the test's value or Cancel.
class CScriptedWindows : public CPropertySheets, public CValueInput {
public:
    CScriptedWindows()
    {
        SetPropertySheets(this);
        SetValueInput(this);
    }
    ~CScriptedWindows() override
    {
        SetPropertySheets(nullptr);
        SetValueInput(nullptr);
    }

    BOOL AskValue(const CValueRequest& request, double& value) override
    {
        asked.push_back(request);
        if (!entered)
            return FALSE;
        value = *entered;
        return TRUE;
    }
    INT_PTR RunDeviceScheduleSheet(CQuorixDoc&, int nIndex) override
    {
        opened.push_back("schedule " + std::to_string(nIndex));
        return kOK;
    }
    INT_PTR RunDeviceSetupSheet(CQuorixDoc&, int nIndex) override
    {
        opened.push_back("setup " + std::to_string(nIndex));
        return kOK;
    }

    std::optional<double> entered;
    std::vector<CValueRequest> asked;
    std::vector<std::string> opened;
};

// The logger's driver: its own calibration of a parameter, recorded with
// whether the document holds its calibrating flag meanwhile.
class CCalParmSrc : public CEngineParmSrc {
public:
    CCalParmSrc(datasrctest::CTestAcquisitionServices& services, CallLog& log, const CQuorixDoc*& pDoc)
        : CEngineParmSrc(services, log, "Logger"), m_log(log), m_pDoc(pDoc)
    {
    }
    BOOL Calibrate(CCalDevContext* pContext) override
    {
        m_log.push_back("calibrate " + std::to_string(pContext->m_nParmIndex) + " of " +
                        std::string(pContext->m_pDataSrc->GetName()) +
                        (m_pDoc->m_bCalibrating ? " calibrating" : ""));
        return TRUE;
    }

private:
    CallLog& m_log;
    const CQuorixDoc*& m_pDoc;
};

// A logger whose real-time reading puts the test's sample into its one
// parameter's live values, and whose interrogation schedule carries the
// power schedule of its communication device.
class CCalLoggerDataSrc : public enginetest::CEngineDataSrc {
public:
    CCalLoggerDataSrc(CEngineParmSrc* pParmSrc, CallLog& log) : CEngineDataSrc(pParmSrc, log), m_log(log)
    {
        m_pInterrogateSch = std::make_unique<CInterrogateSch>();
    }
    BOOL acquireRTData(int nArg, BOOL bForce) override
    {
        m_log.push_back("rt " + std::to_string(nArg) + " " + std::to_string(bForce));
        if (!readOk)
            return FALSE;
        GetParmObj(0)->GetParmData()->AppendSample(reading, TRUE);
        return TRUE;
    }
    CCellSch& Power() { return static_cast<CInterrogateSch&>(*GetInterrogateSch()).GetCellSch(); }
    void DropSchedule() { m_pInterrogateSch.reset(); }

    BOOL readOk = TRUE;
    CTimeStampData reading{CTimeStampData::kNew, CTime(1'700'000'000), 5.0};

private:
    CallLog& m_log;
};

// One site: a logger (data source 0) with one SDI-12 sensor whose one
// parameter is the logger's parameter 0, coefficients a = 1, b = 2,
// precision 2, calibration allowed.
class CalibrateCommand : public ::testing::Test, public CEngineFixture {
public:
    CalibrateCommand()
    {
        constDoc = doc;
        parmSrcs.push_back(std::make_unique<CCalParmSrc>(acq, log, constDoc));
        logger = new CCalLoggerDataSrc(parmSrcs.back().get(), log);
        logger->SetName("Logger");
        auto* pParm = new CParmObj;
        pParm->SetParmData(&liveData);
        pParm->SetCoefficients(1.0, 2.0);
        pParm->SetPrecision(2);
        pParm->SetCanCalibrate(TRUE);
        logger->InsertParmObj(pParm, -1);
        doc->m_DataSrcArray.Add(logger);
        doc->m_StorageArray.Add(new CDataStorage);

        CKiv2_SiteObj& site = AddSite();
        CKiv_DevNode& node = AddNode(site, 0, {-1});
        sensor = node.GetChild(0);
        sensor->GetLibNode().GetCurConn().m_nConnType = 2; // SDI-12
        sensor->AddParmAddr(0, 0);
        doc->m_SelItemAddr = Addr(0, 0, 0, 0);
        log.clear();
    }
    // The parameter reads the live values this fixture owns.
    ~CalibrateCommand() override { DeleteDoc(); }

    CParmObj& Parm() { return *logger->GetParmObj(0); }
    std::string Name() { return std::string(Parm().GetNameUnit()); }
    void RunCalibrate() { doc->OnCmdMsg(CQuorixDoc::kCmdCalibrate, CN_COMMAND, nullptr, nullptr); }
    std::pair<double, double> Coefficients()
    {
        double a = 0.0;
        double b = 0.0;
        Parm().GetCoefficients(a, b);
        return {a, b};
    }
    // The channel, reading, view and save steps, in order.
    CallLog Steps() const
    {
        CallLog steps;
        for (const std::string& entry : log) {
            if (entry.rfind("open ", 0) == 0 || entry.rfind("close ", 0) == 0 || entry.rfind("rt ", 0) == 0 ||
                entry.rfind("hint ", 0) == 0 || entry.rfind("save ", 0) == 0)
                steps.push_back(entry);
        }
        return steps;
    }

    CScriptedWindows windows;
    const CQuorixDoc* constDoc = nullptr;
    CParmData liveData{8};
    CCalLoggerDataSrc* logger = nullptr;
    CKiv_DevNode* sensor = nullptr;
};

TEST_F(CalibrateCommand, TheEnteredValueGivesTheNewScaleAndASampleOfThatValue)
{
    windows.entered = 4.0;
    RunCalibrate();

    ASSERT_EQ(windows.asked.size(), 1u);
    const CValueRequest& asked = windows.asked.front();
    EXPECT_EQ(asked.caption, "Calibrate Parameter");
    EXPECT_EQ(std::string(asked.prompt), "Current " + Name() + " reading is 5.00.  Please enter the new value.");
    EXPECT_EQ(asked.dInitial, 5.0);
    EXPECT_EQ(asked.dMin, -10000.0);
    EXPECT_EQ(asked.dMax, 10000.0);
    // Raw reading (5 - 1) / 2 = 2; 4 / 2 gives the scale.
    EXPECT_EQ(Coefficients(), std::make_pair(0.0, 2.0));
    EXPECT_EQ(liveData.GetSample(-1).GetValue(), 4.0);
    EXPECT_EQ(Steps(), (CallLog{"open Logger", "rt 0 1", "hint 11", "hint 11", "close Logger", "hint 4", kSave}));
    EXPECT_EQ(boxes.state.lines, (std::vector<std::string>{"0:Calibrate", "2:Calibrating " + Name() + "...",
                                                              "1:Please wait."}));
    EXPECT_FALSE(boxes.state.shown);
    EXPECT_FALSE(doc->m_bSetup);
}

TEST_F(CalibrateCommand, ACancelledPromptClosesTheChannelAndStoresNothing)
{
    RunCalibrate();
    EXPECT_EQ(windows.asked.size(), 1u);
    EXPECT_EQ(Coefficients(), std::make_pair(1.0, 2.0));
    EXPECT_EQ(liveData.GetSample(-1).GetValue(), 5.0);
    EXPECT_EQ(Steps(), (CallLog{"open Logger", "rt 0 1", "hint 11", "close Logger"}));
}

TEST_F(CalibrateCommand, AFailedOrUnusableReadingIsReportedAndChangesNothing)
{
    struct Case {
        const char* what;
        std::function<void(CalibrateCommand&)> arrange;
        std::string message;
        bool bOpened;
    };
    const std::vector<Case> cases = {
        {"no connection", [](CalibrateCommand& t) { t.parmSrcs[0]->canOpen = FALSE; },
         "Fail to open connection to the Pelk.", false},
        {"no reading", [](CalibrateCommand& t) { t.logger->readOk = FALSE; }, "Fail to take sensor measurement.",
         true},
        {"no communication",
         [](CalibrateCommand& t) { t.logger->reading.SetStatus(CTimeStampData::kNew | CTimeStampData::kNoComm); },
         "Fail communicating with the sensor.", true},
        {"flagged", [](CalibrateCommand& t) { t.logger->reading.SetStatus(CTimeStampData::kError); },
         "Error taking sensor measurement.  Parameter " + Name() + " reading is 5.00.", true},
        // A scale of 0 or a raw reading of 0 leaves no scale to compute.
        {"scale 0", [](CalibrateCommand& t) { t.Parm().SetCoefficients(1.0, 0.0); }, "", true},
        {"raw 0", [](CalibrateCommand& t) { t.Parm().SetCoefficients(5.0, 2.0); }, "", true},
    };
    for (const Case& c : cases) {
        parmSrcs[0]->canOpen = TRUE;
        logger->readOk = TRUE;
        logger->reading.SetStatus(CTimeStampData::kNew);
        Parm().SetCoefficients(1.0, 2.0);
        c.arrange(*this);
        double a0 = 0.0;
        double b0 = 0.0;
        Parm().GetCoefficients(a0, b0);
        shell.boxes.clear();
        log.clear();
        windows.entered = 4.0;

        RunCalibrate();
        ASSERT_EQ(shell.boxes.size(), 1u) << c.what;
        if (!c.message.empty()) {
            EXPECT_EQ(shell.boxes.front(), c.message) << c.what;
        }
        EXPECT_TRUE(windows.asked.empty()) << c.what;
        double a = 0.0;
        double b = 0.0;
        Parm().GetCoefficients(a, b);
        EXPECT_EQ(a, a0) << c.what;
        EXPECT_EQ(b, b0) << c.what;
        EXPECT_TRUE(std::isfinite(b)) << c.what;
        EXPECT_TRUE(Entries(log, "save ").empty()) << c.what;
        EXPECT_EQ(Entries(log, "close ").size(), c.bOpened ? 1u : 0u) << c.what;
        EXPECT_FALSE(boxes.state.shown) << c.what;
    }
}

TEST_F(CalibrateCommand, OnlyAnEnabledCalibratableParameterIsCalibrated)
{
    struct Case {
        CKiv2_SiteTreeAddr addr;
        BOOL bEnabled;
        BOOL bCalable;
        const char* message;
    };
    const Case cases[] = {
        {Addr(0, 0, 0), TRUE, TRUE, "Please select a parameter to calibrate"},
        {Addr(0, 0), TRUE, TRUE, "Please select a parameter to calibrate"},
        {Addr(0, 0, 0, 0), FALSE, TRUE, "Parameter is disable."},
        {Addr(0, 0, 0, 0), TRUE, FALSE, "Parameter is not calable."},
        {Addr(0, 0, 0, 3), TRUE, TRUE, nullptr},  // no such parameter address
        {Addr(0, 0, 4, 0), TRUE, TRUE, nullptr},  // no such sensor
        {Addr(-1), TRUE, TRUE, nullptr},          // nothing selected
    };
    for (const Case& c : cases) {
        shell.boxes.clear();
        Parm().SetEnabled(c.bEnabled);
        Parm().SetCanCalibrate(c.bCalable);
        doc->m_SelItemAddr = c.addr;
        RunCalibrate();
        EXPECT_EQ(shell.boxes, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_FALSE(doc->m_bSetup);
    }
    project.supervisor = FALSE;
    Parm().SetEnabled(TRUE);
    Parm().SetCanCalibrate(TRUE);
    doc->m_SelItemAddr = Addr(0, 0, 0, 0);
    RunCalibrate();
    EXPECT_TRUE(windows.asked.empty());
    EXPECT_TRUE(Entries(log, "open ").empty());
    EXPECT_TRUE(Entries(log, "save ").empty());
}

TEST_F(CalibrateCommand, ASensorOfAnotherConnectionIsCalibratedByTheCurrentDeviceUnlessItIsBeingRead)
{
    sensor->GetLibNode().GetCurConn().m_nConnType = 1;
    doc->m_bAcquiringData = TRUE;
    RunCalibrate();
    doc->m_bAcquiringData = FALSE;
    doc->m_bAutoAcquiringData = TRUE;
    RunCalibrate();
    EXPECT_TRUE(Entries(log, "calibrate ").empty());
    EXPECT_TRUE(Entries(log, "save ").empty());

    doc->m_bAutoAcquiringData = FALSE;
    RunCalibrate();
    EXPECT_EQ(Entries(log, "calibrate "), (CallLog{"calibrate 0 of Logger calibrating"}));
    EXPECT_TRUE(Entries(log, "open ").empty());
    EXPECT_TRUE(windows.asked.empty());
    EXPECT_EQ(Entries(log, "save ").size(), 1u);
    EXPECT_FALSE(doc->m_bCalibrating);
}

TEST_F(CalibrateCommand, ThePowerScheduleDecidesOrAsksWhetherTheDeviceMayBeSetUp)
{
    struct Case {
        const char* what;
        std::function<void(CCellSch&)> arrange;
        std::optional<int> answer;
        int nResult;
    };
    const std::vector<Case> cases = {
        {"not in use", [](CCellSch& s) { s.SetMode(CCellSch::kModeAlwaysOn); }, std::nullopt, 1},
        {"on all day",
         [](CCellSch& s) {
             s.SetMode(CCellSch::kModeWindows);
             s.SetWindow(0, 0, 86400);
         },
         std::nullopt, 1},
        {"off, go on", [](CCellSch& s) { s.SetMode(CCellSch::kModeWindows); }, IDYES, 1},
        {"off, stop", [](CCellSch& s) { s.SetMode(CCellSch::kModeWindows); }, IDNO, 0},
    };
    for (const Case& c : cases) {
        logger->Power().Copy(CCellSch());
        c.arrange(logger->Power());
        shell.boxes.clear();
        if (c.answer)
            shell.answers.push_back(*c.answer);
        EXPECT_EQ(doc->CheckPowerSchedule(logger), c.nResult) << c.what;
        EXPECT_EQ(shell.boxes.size(), c.answer ? 1u : 0u) << c.what;
    }
    EXPECT_EQ(shell.boxes.front(), "The power managment schedule indicates that the Pelk communication device is "
                                   "currently turned OFF.\n\nWould you like to proceed anyway?");
    EXPECT_EQ(doc->CheckPowerSchedule(nullptr), 0);
    logger->DropSchedule();
    shell.boxes.clear();
    EXPECT_EQ(doc->CheckPowerSchedule(logger), 0);
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(CalibrateCommand, SetupDeviceAndScheduleNeedACurrentDeviceAndSetupTheCommunicationDeviceOn)
{
    // One of the maker's loggers, which has a setup sheet.
    logger->SetDevType(0x100001);
    const UINT commands[] = {CQuorixDoc::kCmdSetupDevice, CQuorixDoc::kCmdSetupDeviceButton,
                             CQuorixDoc::kCmdSetupSchedule};
    doc->m_nCurDevIndex = 5;
    for (UINT nID : commands)
        doc->OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(shell.boxes, std::vector<std::string>(3, "Error: No device selected."));

    doc->m_nCurDevIndex = 0;
    shell.boxes.clear();
    logger->Power().SetMode(CCellSch::kModeWindows);
    shell.answers = {IDNO, IDYES};
    for (UINT nID : commands)
        doc->OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(windows.opened, (std::vector<std::string>{"setup 0", "schedule 0"}));
    EXPECT_EQ(shell.boxes.size(), 2u);

    // Without a schedule the check stops the setup silently.
    logger->DropSchedule();
    windows.opened.clear();
    shell.boxes.clear();
    doc->OnCmdMsg(CQuorixDoc::kCmdSetupDevice, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(windows.opened.empty());
    EXPECT_TRUE(shell.boxes.empty());

    // A project without devices does nothing at all.
    doc->m_DataSrcArray.DeleteAll();
    doc->m_StorageArray.DeleteAll();
    for (UINT nID : commands)
        doc->OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_TRUE(windows.opened.empty());
}

TEST_F(CalibrateCommand, SheetsTheProgramDoesNotHaveYetSaySo)
{
    logger->SetDevType(0x100001);
    SetPropertySheets(nullptr);
    doc->OnCmdMsg(CQuorixDoc::kCmdSetupSchedule, CN_COMMAND, nullptr, nullptr);
    doc->OnCmdMsg(CQuorixDoc::kCmdSetupDevice, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{
                               "The device schedule sheet is not available yet in this version.",
                               "The device setup sheet is not available yet in this version.",
                           }));
    EXPECT_TRUE(Entries(log, "save ").empty());
}

// Only the maker's loggers, the level sensors, the weather station and the
// sondes have a setup sheet; any other device says so and opens none, and
// nothing is saved.
TEST_F(CalibrateCommand, DevicesWithoutASetupSheetSaySo)
{
    struct Kind {
        DWORD type = 0;
        bool sheet = false;
    };
    const Kind kinds[] = {
        {0x100001, true},  {0x1000FF, true},  {0x120000, true},  {0x120002, true},  {0x130003, true},
        {0x140000, true},  {0x14007F, true},  {0x100000, false}, {0x100100, false}, {0x120003, false},
        {0x130002, false}, {0x140080, false}, {0x10084, false},
    };
    for (const Kind& kind : kinds) {
        logger->SetDevType(kind.type);
        windows.opened.clear();
        shell.boxes.clear();
        EXPECT_EQ(doc->SetupDevice(0, 0), kind.sheet ? 1 : 0) << std::hex << kind.type;
        EXPECT_EQ(windows.opened.size(), kind.sheet ? 1u : 0u) << std::hex << kind.type;
        if (!kind.sheet) {
            EXPECT_EQ(shell.boxes, std::vector<std::string>{"No setup is available for this device."});
        }
    }
    shell.boxes.clear();
    EXPECT_EQ(doc->SetupDevice(1, 0), 0);
    EXPECT_EQ(doc->SetupDeviceSchedule(-1, 0), 0);
    EXPECT_EQ(shell.boxes, std::vector<std::string>(2, "Error: Device index out of range."));
}

// The setup sheet by device id, behind the links of custom views and the
// map: an unknown id does nothing at all; a known one opens its sheet in
// client mode too, keeps the current device, saves, tells the views and
// returns 1 once confirmed; a refused setup state says "System Busy." on the
// status bar.
TEST_F(CalibrateCommand, SetupDeviceByIDOpensTheSheetOfTheDeviceWithTheId)
{
    logger->SetDevType(0x100001);
    logger->SetDeviceID(4660);
    struct Case {
        const char* name;
        int nDeviceID;
        std::function<void()> arrange;
        int nResult;
        std::vector<std::string> opened;
        std::vector<std::string> status;
    };
    const Case cases[] = {
        {"an unknown id", 99, [] {}, 0, {}, {}},
        {"a negative id", -1, [] {}, 0, {}, {}},
        {"the device's id", 4660, [] {}, 1, {"setup 0"}, {}},
        {"the device's id in client mode", 4660, [&] { doc->m_nOperatingMode = 1; }, 1, {"setup 0"}, {}},
        {"the setup state refused", 4660, [&] { project.supervisor = FALSE; }, 0, {}, {"System Busy."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->m_nOperatingMode = 0;
        project.supervisor = TRUE;
        // The current device is none of the project's: it stays so.
        doc->m_nCurDevIndex = 3;
        c.arrange();
        windows.opened.clear();
        shell.boxes.clear();
        shell.status.clear();
        log.clear();
        EXPECT_EQ(doc->SetupDeviceByID(c.nDeviceID, 0), c.nResult);
        EXPECT_EQ(windows.opened, c.opened);
        EXPECT_TRUE(shell.boxes.empty()) << shell.boxes.front();
        EXPECT_EQ(shell.status, c.status);
        EXPECT_EQ(doc->m_nCurDevIndex, 3);
        EXPECT_FALSE(doc->m_bSetup);
        const CallLog steps = Steps();
        if (c.nResult == 1) {
            // Saved first, then the views are told about the device.
            EXPECT_EQ(Entries(log, "save "), CallLog{kSave});
            ASSERT_EQ(steps.size(), 2u);
            EXPECT_EQ(steps[0], kSave);
            EXPECT_EQ(steps[1], "hint 1 Logger");
        } else {
            EXPECT_TRUE(Entries(log, "save ").empty());
            EXPECT_TRUE(Entries(log, "hint ").empty());
        }
    }
}

} // namespace
