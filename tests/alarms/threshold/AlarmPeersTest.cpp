// The executors that reach out: e-mail to a real SMTP server, SMS to the
// simulated gateway, phone calls through the Pelk simulator's Hayes modem
// and the logger's digital output, each through its real path on loopback
// or a pseudo-terminal.

#include "ExecutorTestSupport.h"

#include "comm/CCommConnection.h"
#include "datasrc/CISCO6700DataSrc.h"
#include "datasrc/CPelkDataSrc.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "project/CQuorixDoc.h"
#include "services/EmailSending.h"
#include "shell/CDialPhoneAlarmExe.h"
#include "shell/CSendMailAlarmExe.h"
#include "tests/comm/OrraTestRig.h"
#include "tests/core/CoreTempDir.h"
#include "tests/sim/TestSmtpServer.h"

#include <filesystem>
#include <fstream>

using namespace executortest;

namespace {

CAlarmAct& MailAction(CAlarmObj& alarm, int nType, std::initializer_list<const char*> addresses, const char* text)
{
    CAlarmAct& action = SetOnlyAction(alarm, nType);
    for (const char* address : addresses)
        action.GetAddresses().Add(address);
    action.SetMessage(text);
    return action;
}

} // namespace

class MailAlarmTest : public ExecutorTest {
protected:
    void StartServer(const std::string& fault = "")
    {
        mailtest::ServerOptions options;
        options.fault = fault;
        std::string error;
        const std::string out = home / "mail";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(server.Start(out, options, error)) << error;
        UseTestSmtpServer(Profile(), server.Port());
    }

    BOOL Send(CAlarmObj& alarm) { return Exe(CMainFrame::kExeSendMail).Activate(&alarm, alarm.GetAction(0), nullptr); }

    CCoreTempDir home;
    mailtest::CTestSmtpServer server;
};

TEST_F(MailAlarmTest, TheExpandedMessageGoesToEveryAddressWithTheCategoryAsSubject)
{
    ASSERT_NO_FATAL_FAILURE(StartServer());
    struct Case {
        int nCategory;
        std::initializer_list<const char*> addresses;
        const char* subject;
        const char* to;
    };
    const Case cases[] = {
        {CAlarmObj::kAlarm, {"a@quorix.test", "", "c@quorix.test"}, "ALARM", "a@quorix.test,c@quorix.test"},
        {CAlarmObj::kAlert, {"", "b@quorix.test", "c@quorix.test"}, "ALERT", "b@quorix.test,c@quorix.test"},
    };
    for (const Case& c : cases) {
        CAlarmObj alarm;
        TakeSample(alarm, 3.14159, 2);
        alarm.SetCategory(c.nCategory);
        MailAction(alarm, CAlarmAct::kSendEmail, c.addresses, "Level %f\\nat 100%%");
        const size_t nBefore = server.Mails().size();
        EXPECT_TRUE(Send(alarm)) << shell.diag;
        ASSERT_EQ(server.Mails().size(), nBefore + 1);
        const mailtest::ParsedMail mail = server.Mails().back();
        EXPECT_EQ(mail["subject"], c.subject);
        EXPECT_EQ(mail["to"], c.to);
        EXPECT_EQ(mail.BodyText(), "Level 3.14 \nat 100%");
    }
    EXPECT_EQ(Exe(CMainFrame::kExeSendMail).GetActiveCount(), 0);
    EXPECT_TRUE(shell.DiagHas("Calling ActivateEmail()..."));
    EXPECT_TRUE(shell.DiagHas("Done Sending email alarm."));
}

// The recipient list as the executor joins it: blanks after the first
// are left out, a blank first one leaves a leading separator.
TEST(AlarmRecipients, ListsAreJoinedAndSMSNumbersNormalised)
{
    CMyStringArray addresses;
    for (const char* address : {"", "b@x.test", "", "d@x.test"})
        addresses.Add(address);
    EXPECT_STREQ(CSendMailAlarmExe::JoinEmailAddresses(addresses), ";b@x.test;d@x.test");

    struct Case {
        const char* number;
        const char* sent;
    };
    const Case cases[] = {
        {"(555) 123-4567", "15551234567"},
        {"555.123.4567", "15551234567"},
        {"1 (555) 123-4567", "1 (555) 123-4567"}, // eleven digits: as entered
        {"+44 20 7946 0958", "+44 20 7946 0958"},
        {"123-456", "123-456"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CSendMailAlarmExe::NormaliseSMSNumber(c.number), c.sent) << c.number;
}

TEST_F(MailAlarmTest, RefusedOrBrokenSendsAndEmptyActionsFail)
{
    struct Case {
        const char* fault;
        std::initializer_list<const char*> addresses;
        const char* text;
        const char* diag;
    };
    const Case cases[] = {
        {"reject-rcpt", {"a@quorix.test"}, "text", "Fail sending email alarm."},
        {"drop-rcpt", {"a@quorix.test"}, "text", "Fail sending email alarm."},
        {"", {}, "text", "Empty email msg or email address."},
        {"", {"a@quorix.test"}, "", "Empty email msg or email address."},
        {"", {"", "", ""}, "text", "Blank email address."},
    };
    for (const Case& c : cases) {
        mailtest::CTestSmtpServer* pServer = &server;
        mailtest::CTestSmtpServer faulty;
        if (c.fault[0] != '\0') {
            mailtest::ServerOptions options;
            options.fault = c.fault;
            std::string error;
            const std::string out = home / c.fault;
            std::filesystem::create_directories(out);
            ASSERT_TRUE(faulty.Start(out, options, error)) << error;
            UseTestSmtpServer(Profile(), faulty.Port());
            pServer = &faulty;
        }
        shell.diag.clear();
        CAlarmObj alarm;
        MailAction(alarm, CAlarmAct::kSendEmail, c.addresses, c.text);
        EXPECT_FALSE(Send(alarm)) << c.fault << c.text;
        EXPECT_TRUE(shell.DiagHas(c.diag)) << c.diag << ": " << shell.diag;
        if (pServer == &faulty) {
            EXPECT_TRUE(faulty.Mails().empty());
        }
    }
    CAlarmObj noMail;
    SetOnlyAction(noMail, CAlarmAct::kSoundSpeaker);
    EXPECT_FALSE(Exe(CMainFrame::kExeSendMail).Activate(&noMail, nullptr, nullptr));
    EXPECT_TRUE(shell.DiagHas("Invalid 'SENDEMAIL/SENDSMSMSG' alarm action."));
}

class SMSAlarmTest : public ExecutorTest {
protected:
    void StartGateway(CSimProcess& gateway, const std::vector<std::string>& args = {})
    {
        std::string error;
        ASSERT_TRUE(gateway.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/sms_gateway.py", args, error)) << error;
        Profile().m_lWinINetRxTimeout = 5000;
        Profile().m_strSMSURLFmt =
            ("http://127.0.0.1:" + std::to_string(gateway.TcpPort()) + "/http/sendmsg?api_id=1&to=%s&text=%s&from=Q")
                .c_str();
    }
};

TEST_F(SMSAlarmTest, TheTextGoesToTheNormalisedNumbersAndAGatewayErrorFails)
{
    CSimProcess gateway;
    ASSERT_NO_FATAL_FAILURE(StartGateway(gateway));
    CAlarmObj alarm;
    TakeSample(alarm, 9.5, 1);
    MailAction(alarm, CAlarmAct::kSendSMS, {"(555) 123-4567", "", "44-20-7946-0958"}, "High %f");
    EXPECT_TRUE(Exe(CMainFrame::kExeSendMail).Activate(&alarm, alarm.GetAction(0), nullptr)) << shell.diag;
    EXPECT_TRUE(gateway.WaitEvent("SMS to=15551234567,44-20-7946-0958 text=High 9.5  api_id=1 from=Q korvane=present",
                                  10000))
        << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Calling ActivateSMS()..."));

    CSimProcess refusing;
    ASSERT_NO_FATAL_FAILURE(StartGateway(refusing, {"--http-status", "500"}));
    shell.diag.clear();
    EXPECT_FALSE(Exe(CMainFrame::kExeSendMail).Activate(&alarm, alarm.GetAction(0), nullptr));
    EXPECT_TRUE(shell.DiagHas("Fail sending SMS alarm.")) << shell.diag;
}

// The Pelk simulator's Hayes modem on a pseudo-terminal, reached as the
// action's COM port.
class DialAlarmTest : public ExecutorTest {
protected:
    void StartModem(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--modem", "--guard-ms", std::to_string(CKorvaneTestShell::SimGuardMs),
                                   "--connect-ms", "150"});
        std::string error;
        ASSERT_TRUE(link.Start(args, error)) << error;
    }

    CAlarmAct& DialAction(CAlarmObj& alarm, std::initializer_list<const char*> numbers)
    {
        CAlarmAct& action = SetOnlyAction(alarm, CAlarmAct::kDialVoicePhone);
        for (const char* number : numbers)
            action.GetPhoneNumbers().Add(number);
        action.SetModemPort(CSimLink::ComNumber - 1);
        return action;
    }

    CSimLink link;
};

TEST(DialResults, NamesAndWhatCountsAsDialled)
{
    const char* const names[] = {"SUCCESS", "CONNECT",  "TIMEOUT", "NO CARRIER", "NO DIALTONE",
                                 "BUSY",    "ERROR",    "NO ANSWER", "OK",       "Unknown result code"};
    for (int nCode = 0; nCode <= 9; ++nCode) {
        EXPECT_STREQ(CDialPhoneAlarmExe::GetDialResultName(nCode), names[nCode]);
        const bool bFailed = nCode == 2 || nCode == 4 || nCode == 6 || nCode == 9;
        EXPECT_EQ(CDialPhoneAlarmExe::IsDialled(nCode) != FALSE, !bFailed) << nCode;
    }
    EXPECT_STREQ(CDialPhoneAlarmExe::GetDialResultName(-1), "Unknown result code");
    EXPECT_STREQ(CDialPhoneAlarmExe::GetDialResultName(10), "Unknown result code");
}

TEST_F(DialAlarmTest, EachNumberIsDialledAndTheLastResultDecides)
{
    ASSERT_NO_FATAL_FAILURE(StartModem({"--dial", "5551001=BUSY", "--dial", "5551002=NO CARRIER", "--dial",
                                        "5551003=NO ANSWER", "--dial", "5551004=NO DIALTONE", "--dial",
                                        "5551005=CONNECT"}));
    CBaseAlarmExe& dialler = Exe(CMainFrame::kExeDialPhone);
    struct Case {
        std::initializer_list<const char*> numbers;
        BOOL bResult;
        const char* lastWord;
    };
    const Case cases[] = {
        {{"5551004", "5551001"}, TRUE, "BUSY"},
        {{"5551002"}, TRUE, "NO CARRIER"},
        {{"5551003"}, TRUE, "NO ANSWER"},
        {{"5551005"}, TRUE, "CONNECT"},
        {{"5551001", "5551004"}, FALSE, "NO DIALTONE"},
    };
    for (const Case& c : cases) {
        shell.diag.clear();
        CAlarmObj alarm;
        DialAction(alarm, c.numbers);
        EXPECT_EQ(dialler.Activate(&alarm, alarm.GetAction(0), nullptr), c.bResult) << c.lastWord << shell.diag;
        EXPECT_TRUE(shell.DiagHas(std::string(c.lastWord) + "\r\n")) << shell.diag;
        EXPECT_TRUE(shell.DiagHas("Successfully open COM57"));
        // A success keeps the alarm so it is not dialled again; a failure
        // lets it go.
        EXPECT_EQ(dialler.IsRegistered(&alarm), c.bResult) << c.lastWord;
        if (c.bResult) {
            EXPECT_FALSE(dialler.Activate(&alarm, alarm.GetAction(0), nullptr));
        }
        dialler.ResetAll();
    }
}

TEST_F(DialAlarmTest, ASilentModemAMissingPortOrABadActionFail)
{
    ASSERT_NO_FATAL_FAILURE(StartModem({"--modem-dead"}));
    CCoreTempDir home;
    CBaseAlarmExe& dialler = Exe(CMainFrame::kExeDialPhone);
    struct Case {
        std::initializer_list<const char*> numbers;
        int nPort;
        std::string voiceFile;
        const char* diag;
    };
    const Case cases[] = {
        {{"5551001"}, CSimLink::ComNumber - 1, "", "Fail to dial phone number '5551001'."},
        {{"5551001"}, 70, "", "Fail to open COM71."},
        {{}, CSimLink::ComNumber - 1, "", "Empty phone number list."},
        {{"5551001"}, CSimLink::ComNumber - 1, home / "none.wav", "Voice file '"},
    };
    for (const Case& c : cases) {
        shell.diag.clear();
        CAlarmObj alarm;
        CAlarmAct& action = DialAction(alarm, c.numbers);
        action.SetModemPort(c.nPort);
        action.SetSoundFile(c.voiceFile.c_str());
        EXPECT_FALSE(dialler.Activate(&alarm, &action, nullptr)) << c.diag;
        EXPECT_TRUE(shell.DiagHas(c.diag)) << c.diag << ": " << shell.diag;
        EXPECT_FALSE(dialler.IsRegistered(&alarm));
    }
}

// The project's Pelk logger, on the simulator, pulses its output.
class PulseAlarmTest : public ExecutorTest {
protected:
    static constexpr int kComNumber = 58;
    static constexpr WORD kLoggerID = 17;

    void StartLogger()
    {
        std::string error;
        ASSERT_TRUE(sim.Start(CSimLink::Script(), {"--device", "addr=1,model=612"}, error)) << error;
        port = std::make_unique<CScopedComPort>(kComNumber, sim.PtyPath());
        auto* pDataSrc = new CPelkDataSrc();
        pDataSrc->createParmSrc();
        pDataSrc->SetEnabled(TRUE);
        pDataSrc->SetDeviceID(kLoggerID);
        auto* pLogger = dynamic_cast<CPelkParmSrc*>(pDataSrc->GetParmSrc());
        ASSERT_NE(pLogger, nullptr);
        CCommPortInfo info;
        info.SetPortIndex(kComNumber - 1);
        info.SetBaudRate(9600);
        pLogger->CopyPortInfo(info);
        pLogger->GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
        doc.m_DataSrcArray.Add(pDataSrc);
    }

    std::vector<std::string> Pulses() const { return sim.EventsAfter("LOGGER 144 "); }

    CTestOrraSettings orraSettings;
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
    CQuorixDoc doc;
};

TEST_F(PulseAlarmTest, TheOutputPulsesOnlyWithinItsLimitsAndOnlyOnTheNamedLogger)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger());
    struct Case {
        int nType;
        int nChannel;
        int nWidth;
        int nPelkID;
        BOOL bResult;
        const char* diag;
    };
    const Case cases[] = {
        {CAlarmAct::kPulsePelkDIOOnce, 2, 10, kLoggerID, TRUE, "Successfully pulsed Pelk DIO."},
        {CAlarmAct::kPulsePelkDIOMultiple, 0, 3000, kLoggerID, TRUE, "Successfully pulsed Pelk DIO."},
        {CAlarmAct::kPulsePelkDIOOnce, 2, 9, kLoggerID, FALSE, "Invalid Pelk DIO channel or pulse width."},
        {CAlarmAct::kPulsePelkDIOOnce, 2, 3001, kLoggerID, FALSE, "Invalid Pelk DIO channel or pulse width."},
        {CAlarmAct::kPulsePelkDIOOnce, 4, 200, kLoggerID, FALSE, "Invalid Pelk DIO channel or pulse width."},
        {CAlarmAct::kPulsePelkDIOOnce, -1, 200, kLoggerID, FALSE, "Invalid Pelk DIO channel or pulse width."},
        {CAlarmAct::kPulsePelkDIOOnce, 1, 200, kLoggerID + 1, FALSE, "no Pelk device found in the project."},
    };
    for (const Case& c : cases) {
        shell.diag.clear();
        CAlarmObj alarm;
        CAlarmAct& action = SetOnlyAction(alarm, c.nType);
        action.SetDIOChannel(c.nChannel);
        action.SetPulseWidth(c.nWidth);
        action.SetPelkID(c.nPelkID);
        EXPECT_EQ(Exe(CMainFrame::kExePulsePelkDIO).Activate(&alarm, &action, &doc), c.bResult) << c.diag;
        EXPECT_TRUE(shell.DiagHas(c.diag)) << c.diag << ": " << shell.diag;
    }
    // Channel and width as the logger took them (the width in 10 ms
    // steps).
    EXPECT_EQ(Pulses(), (std::vector<std::string>{"0002010100", "0000012c01"}));

    // A disabled logger is not used.
    doc.GetDataSrc(0)->SetEnabled(FALSE);
    CAlarmObj alarm;
    SetOnlyAction(alarm, CAlarmAct::kPulsePelkDIOOnce).SetPelkID(kLoggerID);
    EXPECT_FALSE(Exe(CMainFrame::kExePulsePelkDIO).Activate(&alarm, alarm.GetAction(0), &doc));
    EXPECT_EQ(Pulses().size(), 2u);
}

// The project's ISCO sampler, on the simulator, takes the sample with the
// action's bottle and volume; a sampler that does not answer the command
// is not reported as sampled.
class SamplerAlarmTest : public ExecutorTest {
protected:
    static constexpr int kComNumber = 59;

    void StartSampler(const std::string& faults)
    {
        const std::string fixture = home / "isco.json";
        std::ofstream(fixture) << R"({"banner": {"model": "6712", "hw": "1.0", "sw": "2.3", "id": "2718"},)"
                               << R"( "faults": [)" << faults << "]}";
        std::string error;
        ASSERT_TRUE(sim.Start(QUORIX_SOURCE_DIR "/tests/sim/isco_sim.py", {"--fixture", fixture}, error)) << error;
        port = std::make_unique<CScopedComPort>(kComNumber, sim.PtyPath());
        auto* pDataSrc = new CISCO6700DataSrc();
        pDataSrc->createParmSrc();
        CBaseParmSrc* pSampler = pDataSrc->GetParmSrc();
        CCommPortInfo info;
        info.SetPortIndex(kComNumber - 1);
        info.SetBaudRate(9600);
        pSampler->CopyPortInfo(info);
        pSampler->GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
        doc.m_DataSrcArray.Add(pDataSrc);
    }

    BOOL Trigger(int nBottle, int nVolume)
    {
        CAlarmObj alarm;
        CAlarmAct& action = SetOnlyAction(alarm, CAlarmAct::kTriggerSampler);
        action.SetBottle(nBottle);
        action.SetVolume(nVolume);
        return Exe(CMainFrame::kExeTriggerSampler).Activate(&alarm, &action, &doc);
    }

    CCoreTempDir home;
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
    CQuorixDoc doc;
};

TEST_F(SamplerAlarmTest, TheSamplerTakesTheSampleWithTheActionsBottleAndVolume)
{
    ASSERT_NO_FATAL_FAILURE(StartSampler(""));
    EXPECT_TRUE(Trigger(24, 10000)) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Successfully grabbed sample.")) << shell.diag;
    EXPECT_TRUE(Trigger(1, 1)) << shell.diag;
    EXPECT_EQ(sim.EventsAfter("GRAB "), (std::vector<std::string>{"bottle=24 volume=10000", "bottle=1 volume=1"}));
}

// Whether or not a silent sampler took it, the sample is not reported as
// taken.
TEST_F(SamplerAlarmTest, ASamplerThatDoesNotAnswerTheCommandIsReportedAsNotSampled)
{
    ASSERT_NO_FATAL_FAILURE(StartSampler(R"("silent@BTL")"));
    EXPECT_FALSE(Trigger(2, 500));
    EXPECT_TRUE(shell.DiagHas("Fail grabbed sample.")) << shell.diag;
    EXPECT_FALSE(shell.DiagHas("Successfully grabbed sample."));
}
