// A threshold alarm end to end: a project with a Pelk logger (the Pelk
// simulator on a pseudo-terminal) whose first temperature has a high alarm
// counting three readings. The Interrogate command uploads the logger's
// rising readings; the third one over the set point makes the alarm active,
// and after the upload the document hands it to the main frame, whose
// executors send the mail to a real SMTP server, write the alarm file,
// pulse the logger's output, show the flashing window and beat the speaker
// until "Clear active alarm".

#include "ExecutorTestSupport.h"

#include "alarms/CAlarmObjArray.h"
#include "alarms/CThresholdAlarmFactory.h"
#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CISCO6700DataSrc.h"
#include "datasrc/CPelkDataSrc.h"
#include "drivers/base/sampledb/CParmData.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "project/CQuorixDoc.h"
#include "shell/CAlarmFlashMsgDlg.h"
#include "shell/CFlashMsgAlarmExe.h"
#include "shell/CShellProjectServices.h"
#include "tests/core/ScopedTimeZone.h"
#include "tests/datasrc/DataSrcTestDoubles.h"
#include "tests/drivers/korvane/PelkUploadTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/sim/TestSmtpServer.h"
#include "tests/support/Screenshot.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using namespace executortest;

namespace {

constexpr int kPelkTypeCode = 42;
constexpr int kLoggerAddress = 5;
// The simulator logs 0, 0.125, 0.25, ... for the first temperature: over
// 0.3 from the fourth record on, the sixth is the third in a row.
constexpr int kRecords = 6;
constexpr double kSetPoint = 0.3;

// The schedule clock of the data sources: the real time.
class CRealClock : public datasrctest::CTestAcquisitionServices {
public:
    CTime GetCurrentTime() const override { return CTime::GetCurrentTime(); }
    int GetAcqStatusCode() const override { return GetOrraSettings().GetAcquireResult(); }
    void SetAcqStatusCode(int nCode) override { GetOrraSettings().SetAcquireResult(nCode); }
};

class AlarmEndToEnd : public ExecutorTest {
protected:
    void SetUp() override
    {
        ExecutorTest::SetUp();
        WriteLibrary(home, SampleGroups(), 6);
        parmDB.Load();
        std::filesystem::create_directories(home.Path() + "~tmp");
        SetProjectServices(&GetShellProjectServices());
        Profile().m_nNumAlarmRetry = 3;
        Profile().m_strDateTimeFmtLong = "%Y-%m-%d %H:%M:%S";
    }

    void TearDown() override
    {
        doc.reset();
        SetProjectServices(nullptr);
        ExecutorTest::TearDown();
    }

    void StartPeers()
    {
        std::string error;
        const std::string mailFolder = home.Path() + "mail";
        std::filesystem::create_directories(mailFolder);
        ASSERT_TRUE(smtp.Start(mailFolder, {}, error)) << error;
        UseTestSmtpServer(Profile(), smtp.Port());

        pelkuploadtest::LogSetup log;
        log.count = kRecords;
        const long now = static_cast<long>(std::time(nullptr));
        log.start = now / log.step * log.step - kRecords * log.step;
        ASSERT_TRUE(link.Start({"--device", pelkuploadtest::LoggerDeviceFields(kLoggerAddress, log,
                                                                                home.Path() + "logged.txt")},
                               error))
            << error;
    }

    // One site with the logger, its channels, a storage; saved.
    void MakeProject()
    {
        doc = std::make_unique<CQuorixDoc>();
        doc->SetPathName((home.Path() + "Lake.qpr").c_str(), FALSE);
        doc->m_strProjectName = "Lake";
        DWORD dwType = 0;
        CBaseDataSrc* pDataSrc = CQuorixDoc::NewDataSrcOfTypeCode(kPelkTypeCode, &dwType);
        ASSERT_NE(pDataSrc, nullptr);
        pDataSrc->createParmSrc();
        pDataSrc->SetDevType(dwType);
        doc->m_DataSrcArray.Add(pDataSrc);
        pDataSrc->SetName("North logger");

        auto* pParmSrc = dynamic_cast<CPelkParmSrc*>(pDataSrc->GetParmSrc());
        ASSERT_NE(pParmSrc, nullptr);
        pelkuploadtest::ConfigureLoggedChannels(*pParmSrc);
        pParmSrc->GetKorvaneConfig()->SetLoggerAttached(FALSE);
        CDWordArray nids;
        pelkuploadtest::FillLoggedNIDs(nids);
        ASSERT_TRUE(pDataSrc->SetDeviceParmNIDList(nids, 8)) << shell.diag;
        pDataSrc->SetDeviceID(pelkuploadtest::kLoggerDeviceID);
        pDataSrc->setSampleInterval(0);
        pDataSrc->setLogInterval(0);
        CCommPortInfo info;
        link.FillPortInfo(info);
        pDataSrc->SetPortInfo(info);
        CCommOption& chain = *pDataSrc->GetCommOption();
        chain.AddConnection(new CCommConnection(CONN_DIRECT));
        chain.SetTimeout(2);
        pDataSrc->SetDeviceAddress(kLoggerAddress);

        CDataStorage* pStorage = doc->CreateDataStorage(pDataSrc);
        doc->m_StorageArray.Add(pStorage);
        ASSERT_TRUE(pStorage->IsOpen()) << shell.diag;
        auto* pSite = new CKiv2_SiteObj;
        pSite->SetName("North shore");
        pSite->SetSiteID(1);
        doc->m_SiteArray.Add(pSite);
        doc->m_SiteArray.m_nNextSiteID = 2;
        auto* pNode = new CKiv_DevNode;
        pNode->SetDataSrcIdx(0);
        pSite->AddDevNode(pNode);
        doc->m_GroupArray.ResetToDefault(doc->m_DataSrcArray);
        ASSERT_TRUE(doc->InitNewProject()) << shell.diag;
    }

    // The high alarm of the first temperature with every action that the
    // run can watch.
    CAlarmObj& AddHighAlarm()
    {
        CAlarmObj* pAlarm = nullptr;
        CAlarmAct& mail = AddHighAlarmActing(CAlarmAct::kSendEmail, pAlarm);
        mail.GetAddresses().Add("operator@quorix.test");
        mail.SetMessage("Level %fC\\nover the set point");
        auto* pFile = new CAlarmAct(CAlarmAct::kCreateFile);
        pFile->SetFileName((home.Path() + "alarms/lake.txt").c_str());
        pFile->SetMessage("North logger high");
        auto* pPulse = new CAlarmAct(CAlarmAct::kPulsePelkDIOOnce);
        pPulse->SetPelkID(pelkuploadtest::kLoggerDeviceID);
        pPulse->SetDIOChannel(1);
        pPulse->SetPulseWidth(500);
        auto* pFlash = new CAlarmAct(CAlarmAct::kFlashMessage);
        pFlash->SetFlashMessage("HIGH %d %p %f");
        for (CAlarmAct* pAction : {pFile, pPulse, pFlash, new CAlarmAct(CAlarmAct::kSoundSpeaker)})
            pAlarm->GetActions().Add(pAction);
        return *pAlarm;
    }

    // An enabled high alarm of the first temperature over the set point
    // after three readings, with one action of the given type; the alarm
    // goes to pAlarm.
    CAlarmAct& AddHighAlarmActing(CAlarmAct::Type type, CAlarmObj*& pAlarm)
    {
        CParmObj* pParm = doc->GetDataSrc(0)->GetParmObj(0);
        auto& alarms = dynamic_cast<CAlarmObjArray&>(*pParm->GetParmData()->GetAlarmList());
        pAlarm = new CAlarmObj();
        pAlarm->SetEnabled(TRUE);
        pAlarm->SetCondType(CAlarmObj::kHighThreshold);
        pAlarm->SetCount(3);
        pAlarm->GetCond().SetSetValue1(kSetPoint);
        pAlarm->GetCond().SetResetValue(kSetPoint - 0.1);
        CAlarmAct& action = SetOnlyAction(*pAlarm, type);
        alarms.Add(pAlarm);
        return action;
    }

    std::vector<std::string> Pulses() const { return link.sim.EventsAfter("LOGGER 144 "); }

    CScopedTimeZone utc{"UTC"};
    CTestOrraSettings orraSettings;
    CThresholdAlarmRegistration registration;
    ModbusOutputRegistration modbusOutput;
    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices parmServices{parmDB};
    CRealClock clock;
    mailtest::CTestSmtpServer smtp;
    CSimLink link;
    std::unique_ptr<CQuorixDoc> doc;
};

TEST_F(AlarmEndToEnd, TheThirdReadingOverTheSetPointRunsEveryActionUntilCleared)
{
    ASSERT_NO_FATAL_FAILURE(StartPeers());
    ASSERT_NO_FATAL_FAILURE(MakeProject());
    CAlarmObj& alarm = AddHighAlarm();
    CMainFrame& frame = Frame();
    frame.ShowWindow(SW_SHOW);

    doc->m_nCurDevIndex = 0;
    ASSERT_EQ(doc->InterrogateCmd(FALSE), 1) << shell.diag;
    ASSERT_EQ(pelkuploadtest::ReadLoggedValues(home.Path() + "logged.txt").size(), static_cast<size_t>(kRecords));
    EXPECT_TRUE(alarm.IsActive());
    EXPECT_EQ(alarm.GetWasActive(), 1);
    EXPECT_NEAR(alarm.GetLastSample().GetValue(), 0.625, 1e-6);

    // The mail, as the server's parser read it.
    const std::optional<mailtest::ParsedMail> mail = smtp.OnlyMail();
    ASSERT_TRUE(mail.has_value()) << shell.diag;
    EXPECT_EQ((*mail)["subject"], "ALARM");
    EXPECT_EQ((*mail)["to"], "operator@quorix.test");
    // The sample check keeps the value with one decimal.
    EXPECT_EQ(mail->BodyText(), "Level 0.62 C\nover the set point");

    // The alarm file's line.
    std::ifstream file(home.Path() + "alarms/lake.txt", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_TRUE(std::regex_match(text.str(), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d - North logger high\r\n)")))
        << text.str();

    // The logger's output 1 pulsed for 500 ms.
    EXPECT_EQ(Pulses(), std::vector<std::string>{"0001013200"});

    // The flashing window, on top.
    auto& flash = static_cast<CFlashMsgAlarmExe&>(*frame.GetAlarmExecutor(CMainFrame::kExeFlashMsg));
    ASSERT_NE(flash.GetWindow(), nullptr);
    EXPECT_TRUE(flash.GetWindow()->IsWindowVisible());
    // A logged reading is checked with its parameter: the texts carry the
    // device, the parameter with its unit and the parameter's decimals.
    EXPECT_STREQ(flash.GetWindow()->GetMessageText(), "HIGH North logger Temperature (\u00B0C) 0.62 ");
    EXPECT_TRUE(quorix_test::SaveScreenshot(flash.GetWindow()->m_hWnd, "alarm-end-to-end-flash.png"));
    EXPECT_TRUE(frame.GetAlarmToolBar().IsWindowVisible());

    // The speaker beats on; a second interrogation with nothing new does
    // not start the actions again.
    ASSERT_TRUE(PumpUntil([&] { return sound.beeps.size() >= 3; }, 10000));
    doc->InterrogateCmd(FALSE);
    EXPECT_TRUE(alarm.IsActive());
    EXPECT_EQ(smtp.Mails().size(), 1u);
    EXPECT_EQ(Pulses().size(), 1u);

    ASSERT_TRUE(doc->OnCmdMsg(CQuorixDoc::kCmdClearAlarm, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(alarm.IsActive());
    EXPECT_FALSE(flash.GetWindow()->IsWindowVisible());
    EXPECT_FALSE(frame.GetAlarmToolBar().IsWindowVisible());
    const size_t nBeeps = sound.beeps.size();
    const qint64 clearedAt = sound.clock.elapsed();
    PumpUntil([&] { return sound.clock.elapsed() - clearedAt > 2600; }, 4000);
    EXPECT_EQ(sound.beeps.size(), nBeeps);
}

// The logger's third reading over the set point makes the project's ISCO
// sampler, on its simulator, take the sample with the action's bottle and
// volume, once.
TEST_F(AlarmEndToEnd, TheThirdReadingOverTheSetPointMakesTheSamplerTakeTheSample)
{
    ASSERT_NO_FATAL_FAILURE(StartPeers());
    ASSERT_NO_FATAL_FAILURE(MakeProject());
    constexpr int kSamplerCom = 61;
    const std::string fixture = home.Path() + "isco.json";
    std::ofstream(fixture) << R"({"banner": {"model": "6712", "hw": "1.0", "sw": "2.3", "id": "2718"}})";
    CSimProcess sampler;
    std::string error;
    ASSERT_TRUE(sampler.Start(QUORIX_SOURCE_DIR "/tests/sim/isco_sim.py", {"--fixture", fixture}, error)) << error;
    const CScopedComPort samplerPort(kSamplerCom, sampler.PtyPath());
    auto* pSamplerSrc = new CISCO6700DataSrc();
    pSamplerSrc->createParmSrc();
    CCommPortInfo info;
    info.SetPortIndex(kSamplerCom - 1);
    info.SetBaudRate(9600);
    pSamplerSrc->SetPortInfo(info);
    pSamplerSrc->GetCommOption()->AddConnection(new CCommConnection(CONN_DIRECT));
    doc->m_DataSrcArray.Add(pSamplerSrc);
    pSamplerSrc->SetName("Outfall sampler");
    doc->m_StorageArray.Add(doc->CreateDataStorage(pSamplerSrc));

    CAlarmObj* pAlarm = nullptr;
    CAlarmAct& sample = AddHighAlarmActing(CAlarmAct::kTriggerSampler, pAlarm);
    sample.SetBottle(7);
    sample.SetVolume(400);
    Frame().ShowWindow(SW_SHOW);

    doc->m_nCurDevIndex = 0;
    ASSERT_EQ(doc->InterrogateCmd(FALSE), 1) << shell.diag;
    EXPECT_TRUE(pAlarm->IsActive());
    ASSERT_TRUE(sampler.WaitEvent("GRAB", 60000)) << shell.diag;
    EXPECT_EQ(sampler.EventsAfter("GRAB "), std::vector<std::string>{"bottle=7 volume=400"});
    EXPECT_TRUE(shell.DiagHas("Successfully grabbed sample.")) << shell.diag;

    // Nothing new: no second sample.
    doc->InterrogateCmd(FALSE);
    EXPECT_EQ(sampler.CountEvents("GRAB"), 1);
}

} // namespace
