// The batched upload of new samples to the simulated web data service:
// documents of at most N samples, post times that move only with an
// accepted document, the devices' status words, and the Cancel question.

#include "FloxwebProjectSupport.h"

#include "services/CFloxwebLIVE.h"

#include "alarms/CAlarmObj.h"
#include "alarms/CThresholdAlarmFactory.h"
#include "comm/CProgressBoxFactory.h"
#include "drivers/base/sampledb/CParmData.h"
#include "comm/CProgressDisplay.h"
#include "platform/afx/CString.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace floxwebtest;

constexpr const char* kUUID = "6f1c2d3e-0000-4a5b-8c9d-0123456789ab";
constexpr long long kFirstSample = 1309442400; // 2011-06-30 14:00:00 UTC

// A progress window whose Cancel button the test presses.
class CTestBox : public CProgressDisplay {
public:
    // The Cancel button is pressed just before check number cancelAtCheck.
    BOOL CheckCancel() override
    {
        if (++checks == cancelAtCheck)
            m_bCancel = TRUE;
        return m_bCancel;
    }
    BOOL CheckStop() override { return FALSE; }
    void ResetCancel() override { m_bCancel = FALSE; }
    void SetCancel() override { m_bCancel = TRUE; }
    void ResetStop() override {}
    void HideStop(BOOL) override {}
    void SetMsg(int, LPCTSTR) override {}
    void SetMsgID(int, UINT) override {}
    CString GetMsgText(int) const override { return CString(); }
    void ShowProgressWindow(BOOL) override {}
    BOOL IsProgressWindowVisible() const override { return FALSE; }
    void SetProgressParent(CWnd*) override {}

    BOOL m_bCancel = FALSE;
    int checks = 0;
    int cancelAtCheck = 0;
};

class CTestBoxFactory : public CProgressBoxFactory {
public:
    CTestBoxFactory() { SetProgressBoxFactory(this); }
    ~CTestBoxFactory() override { SetProgressBoxFactory(nullptr); }
    std::unique_ptr<CProgressDisplay> CreateProgressBox() override
    {
        auto box = std::make_unique<CTestBox>();
        last = box.get();
        return box;
    }
    CTestBox* last = nullptr;
};

class FloxwebUploadTest : public FloxwebProjectFixture {
protected:
    FloxwebUploadTest() { shell.debugObj.SetEnabled(TRUE); }

    // One logger (device id 7) with nParms parameters, as a primary node of
    // one site; its index.
    int AddLogger(int nParms = 1, const char* name = "Inlet", WORD id = 7)
    {
        if (doc.m_SiteArray.GetSize() == 0)
            AddSite("Lake");
        const int index = AddDataSrc(name, id, nParms);
        AddDevice(*doc.m_SiteArray.GetSiteAt(0), index, 0x00010001, name);
        return index;
    }
    // count samples a minute apart from kFirstSample into parameter parm.
    void StoreMinutes(int dataSrc, int parm, int count)
    {
        std::vector<CTimeStampData> samples;
        for (int i = 0; i < count; ++i)
            samples.push_back(Sample(kFirstSample + 60LL * i, 0.5 * i));
        Store(dataSrc, parm, samples);
    }
    bool StartService(const std::vector<std::string>& args = {})
    {
        if (!sim.Start(args))
            return false;
        Profile().m_strFloxwebLIVEURL = sim.Url().c_str();
        return true;
    }
    // The upload's result, with a client of the test's account.
    BOOL Upload(int nPerDoc, CTime start, CBaseDataSrc* pDataSrc = nullptr, int nParm = -1, CTime end = CTime(0))
    {
        CFloxwebLIVE client;
        client.SetUserName("lake");
        client.SetPassword("s3cret&pw");
        client.SetProjectUUID(kUUID);
        return client.FloxwebLIVE_DataUpload(doc, nPerDoc, start, end, pDataSrc, nParm);
    }
    std::vector<std::string> EventsStarting(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& line : sim.Events())
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        return found;
    }
    // The SAMPLE lines of the nth upload (from 0), in order.
    std::vector<std::string> SamplesOfUpload(int n) const
    {
        std::vector<std::string> found;
        int upload = -1;
        for (const std::string& line : sim.Events()) {
            if (line.rfind("UPLOAD ", 0) == 0)
                ++upload;
            else if (upload == n && line.rfind("SAMPLE ", 0) == 0)
                found.push_back(line);
        }
        return found;
    }
    std::string Uid(WORD id = 7) const { return MakeFloxwebDevUID(kUUID, id).GetString(); }
    // The samples the service took, as "parm=<no> tstamp=<t>" in order.
    std::vector<std::string> SampleStamps() const
    {
        std::vector<std::string> found;
        for (const std::string& line : EventsStarting("SAMPLE ")) {
            const auto parm = line.find("parm=");
            found.push_back(line.substr(parm, line.find(" value=") - parm));
        }
        return found;
    }
    // What SampleStamps reads for the samples first to last (indexes of
    // StoreMinutes) of parameter number parmNo.
    static std::vector<std::string> StampsOf(int parmNo, int first, int last)
    {
        std::vector<std::string> stamps;
        for (int i = first; i <= last; ++i) {
            const std::time_t t = static_cast<std::time_t>(kFirstSample + 60LL * i);
            std::tm utc{};
            ::gmtime_r(&t, &utc);
            char text[16];
            std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &utc);
            stamps.push_back("parm=" + std::to_string(parmNo) + " tstamp=" + text);
        }
        return stamps;
    }
    static CTime MinuteTime(int i) { return CTime(static_cast<__time64_t>(kFirstSample + 60LL * i)); }

    FloxwebSim sim;
};

TEST_F(FloxwebUploadTest, NewSamplesGoOutInDocumentsOfAtMostN)
{
    const int logger = AddLogger();
    StoreMinutes(logger, 0, 2500);
    ASSERT_TRUE(StartService());

    EXPECT_TRUE(Upload(1000, CTime(kFirstSample - 1))) << shell.diag << sim.Log();
    const std::string uid = Uid();
    EXPECT_EQ(EventsStarting("UPLOAD "),
              (std::vector<std::string>{"UPLOAD dev=" + uid + " parms=1 samples=1000",
                                        "UPLOAD dev=" + uid + " parms=1 samples=1000",
                                        "UPLOAD dev=" + uid + " parms=1 samples=500"}))
        << sim.Log();
    // The fourth pass found nothing and posted nothing; one status follows.
    EXPECT_EQ(EventsStarting("STATUS "), std::vector<std::string>{"STATUS dev=" + uid + " status=normal"});
    EXPECT_EQ(Parm(logger, 0).GetPostTime().GetTime(), kFirstSample + 60LL * 2499);

    // Nothing new: no document at all, only the status.
    EXPECT_TRUE(Upload(1000, CTime(0)));
    EXPECT_EQ(EventsStarting("UPLOAD ").size(), 3u);
    EXPECT_EQ(EventsStarting("STATUS ").size(), 2u);
    EXPECT_FALSE(shell.DiagHas("s3cret"));
}

// The data document is posted as the form its content type declares: a
// project id with the characters a form reads specially ("&", "+", "%")
// reaches the service unchanged inside the document.
TEST_F(FloxwebUploadTest, TheDataDocumentArrivesAsAFormField)
{
    const int logger = AddLogger();
    StoreMinutes(logger, 0, 3);
    ASSERT_TRUE(StartService());
    const char* uuid = "lake&river+1%20";
    CFloxwebLIVE client;
    client.SetUserName("lake");
    client.SetPassword("pw");
    client.SetProjectUUID(uuid);
    EXPECT_TRUE(client.FloxwebLIVE_DataUpload(doc, 1000, CTime(kFirstSample - 1), CTime(0), nullptr, -1))
        << sim.Log();
    const std::string uid = MakeFloxwebDevUID(uuid, 7).GetString();
    EXPECT_EQ(EventsStarting("UPLOAD "), std::vector<std::string>{"UPLOAD dev=" + uid + " parms=1 samples=3"})
        << sim.Log();
    EXPECT_TRUE(EventsStarting("BAD ").empty()) << sim.Log();
}

TEST_F(FloxwebUploadTest, AFailedDocumentIsSentAgainNextTime)
{
    const int logger = AddLogger();
    StoreMinutes(logger, 0, 2500);
    ASSERT_TRUE(StartService({"--fail-nth", "data/upload=2"}));

    EXPECT_FALSE(Upload(1000, CTime(kFirstSample - 1)));
    EXPECT_EQ(EventsStarting("ANSWER data/upload"),
              (std::vector<std::string>{"ANSWER data/upload 200", "ANSWER data/upload 500"}))
        << sim.Log();
    // The post time is that of the first document's last sample; the status
    // still went out.
    EXPECT_EQ(Parm(logger, 0).GetPostTime().GetTime(), kFirstSample + 60LL * 999);
    EXPECT_EQ(EventsStarting("STATUS ").size(), 1u);
    EXPECT_TRUE(shell.DiagHas("FloxwebLIVE_DataUpload_DataSrc() returns error code '-5'")) << shell.diag;

    // The next upload takes over from the post time: the refused samples
    // come again, then the rest.
    EXPECT_TRUE(Upload(1000, CTime(0)));
    const std::vector<std::string> refused = SamplesOfUpload(1);
    ASSERT_EQ(refused.size(), 1000u);
    EXPECT_EQ(SamplesOfUpload(2), refused);
    EXPECT_EQ(SamplesOfUpload(3).size(), 500u);
    EXPECT_EQ(Parm(logger, 0).GetPostTime().GetTime(), kFirstSample + 60LL * 2499);
}

// A start time of 0 asks the service where each parameter stands. A reply
// the client cannot use fails the upload without asking anybody: nothing is
// posted and the post time stays unknown.
TEST_F(FloxwebUploadTest, UnusableLastUploadRepliesStopTheUnattendedPost)
{
    const int logger = AddLogger();
    StoreMinutes(logger, 0, 10);
    for (const char* reply : {"1969-12-31 00:00:00", "", "2011-13-01 00:00:00"}) {
        SCOPED_TRACE(reply);
        sim.Stop();
        ASSERT_TRUE(StartService({"--tstamp", reply}));
        shell.diag.clear();
        shell.boxes.clear();
        Parm(logger, 0).SetPostTime(CTime(static_cast<__time64_t>(-1)));
        EXPECT_FALSE(Upload(1000, CTime(0)));
        EXPECT_TRUE(shell.boxes.empty());
        EXPECT_EQ(Parm(logger, 0).GetPostTime().GetTime(), -1);
        EXPECT_TRUE(EventsStarting("UPLOAD ").empty());
        EXPECT_TRUE(shell.DiagHas("Fail querying last data from FloxwebLIVE")) << shell.diag;
    }

    // A time the service knows is where posting goes on from.
    sim.Stop();
    ASSERT_TRUE(StartService({"--tstamp", "2011-06-30 14:04:00"}));
    EXPECT_TRUE(Upload(1000, CTime(0)));
    EXPECT_EQ(EventsStarting("UPLOAD "), std::vector<std::string>{"UPLOAD dev=" + Uid() + " parms=1 samples=5"});
}

TEST_F(FloxwebUploadTest, DevicesOutOfPostingAndTheirStatusWords)
{
    const int posted = AddLogger(1, "Posted", 1);
    const int switchedOff = AddLogger(1, "SwitchedOff", 2);
    const int disabled = AddLogger(1, "Disabled", 3);
    const int failing = AddLogger(1, "Failing", 4);
    for (int i : {posted, switchedOff, disabled, failing})
        StoreMinutes(i, 0, 3);
    DataSrc(switchedOff).SetFloxwebLIVEPostingDisabled(TRUE);
    DataSrc(disabled).SetEnabled(FALSE);
    doc.m_nMonitorFailLimit = 2;
    static_cast<datasrctest::CTestDataSrc&>(DataSrc(failing)).SetFailCount(2);
    const CTime switchedOffPostTime = Parm(switchedOff, 0).GetPostTime();
    ASSERT_TRUE(StartService());

    EXPECT_TRUE(Upload(1000, CTime(kFirstSample - 1)));
    EXPECT_EQ(EventsStarting("UPLOAD "), (std::vector<std::string>{"UPLOAD dev=" + Uid(1) + " parms=1 samples=3",
                                                                   "UPLOAD dev=" + Uid(4) + " parms=1 samples=3"}));
    EXPECT_EQ(EventsStarting("STATUS "), (std::vector<std::string>{"STATUS dev=" + Uid(1) + " status=normal",
                                                                   "STATUS dev=" + Uid(3) + " status=disabled",
                                                                   "STATUS dev=" + Uid(4) + " status=disabled"}));
    EXPECT_EQ(Parm(switchedOff, 0).GetPostTime().GetTime(), switchedOffPostTime.GetTime());

    // One device given by the caller: a switched-off one is refused.
    shell.diag.clear();
    EXPECT_FALSE(Upload(1000, CTime(kFirstSample - 1), &DataSrc(switchedOff)));
    EXPECT_TRUE(shell.DiagHas("FloxwebLIVE posting is not enable for this Datasrc"));
    EXPECT_EQ(EventsStarting("STATUS ").size(), 3u);
}

// The status word comes from the first enabled parameter, in list order,
// that has an active alarm (level 0) or alert (level 1).
TEST_F(FloxwebUploadTest, StatusWordFollowsTheFirstParameterWithAnActiveAlarm)
{
    CThresholdAlarmRegistration alarmFactory;
    const int logger = AddLogger(3);
    std::vector<std::unique_ptr<CParmData>> caches;
    for (int i = 0; i < 3; ++i) {
        caches.push_back(std::make_unique<CParmData>());
        Parm(logger, i).SetParmData(caches.back().get());
    }
    // One alarm per parameter: its category (-1 none), whether it is
    // active, whether the parameter is enabled.
    struct ParmAlarm {
        int nCategory;
        BOOL bActive;
        BOOL bEnabled;
    };
    struct Case {
        const char* what;
        std::vector<ParmAlarm> parms;
        const char* word;
    };
    const ParmAlarm none{-1, FALSE, TRUE};
    const Case cases[] = {
        {"no alarms", {none, none, none}, "normal"},
        {"an inactive alarm", {{CAlarmObj::kAlarm, FALSE, TRUE}, none, none}, "normal"},
        {"alert, then an alarm", {{CAlarmObj::kAlert, TRUE, TRUE}, {CAlarmObj::kAlarm, TRUE, TRUE}, none}, "alert"},
        {"an alarm, then an alert", {none, {CAlarmObj::kAlarm, TRUE, TRUE}, {CAlarmObj::kAlert, TRUE, TRUE}}, "alarm"},
        {"a disabled parameter's alarm", {{CAlarmObj::kAlarm, TRUE, FALSE}, {CAlarmObj::kAlert, TRUE, TRUE}, none},
         "alert"},
    };
    CFloxwebLIVE client;
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            caches[i] = std::make_unique<CParmData>();
            Parm(logger, i).SetParmData(caches[i].get());
            Parm(logger, i).SetEnabled(c.parms[i].bEnabled);
            if (c.parms[i].nCategory < 0)
                continue;
            auto alarm = std::make_unique<CAlarmObj>();
            alarm->SetCategory(c.parms[i].nCategory);
            alarm->SetActive(c.parms[i].bActive);
            caches[i]->GetAlarmList()->Add(std::move(alarm));
        }
        EXPECT_STREQ(client.GetDataSrcStatus(doc, DataSrc(logger)), c.word) << c.what;
    }

    // A device past the project's failure limit counts as disabled, unless
    // the project monitor leaves it out.
    doc.m_nMonitorFailLimit = 3;
    static_cast<datasrctest::CTestDataSrc&>(DataSrc(logger)).SetFailCount(3);
    EXPECT_STREQ(client.GetDataSrcStatus(doc, DataSrc(logger)), "disabled");
    DataSrc(logger).SetOptionBit(CBaseDataSrc::kOptionExcludedFromMonitor, TRUE);
    EXPECT_STREQ(client.GetDataSrcStatus(doc, DataSrc(logger)), "alert");
    for (int i = 0; i < 3; ++i)
        Parm(logger, i).SetParmData(nullptr);
}

// A repost of a window (start, end): the samples after its end stay out,
// the end itself included, however the window falls on the documents and
// the monthly files; each parameter is done at its last sample in the
// window, and the next post from the post times sends the rest.
TEST_F(FloxwebUploadTest, ARepostSendsOnlyTheSamplesOfItsWindow)
{
    // 700 samples a minute apart in each of two parameters; from sample 600
    // on they lie in the next month's files.
    const int logger = AddLogger(2);
    StoreMinutes(logger, 0, 700);
    StoreMinutes(logger, 1, 700);

    struct Case {
        const char* what;
        bool bOneDataSrc;
        int nParm;
        int first; // the window runs from just before sample first
        int last;  // to sample last, or to no end when -1
        std::vector<int> parmNos;
        int documents;
    };
    const Case cases[] = {
        {"all devices and parameters", false, -1, 100, 249, {1, 2}, 8},
        {"one device, its second parameter", true, 1, 100, 249, {2}, 4},
        {"a window across two months", true, -1, 550, 649, {1, 2}, 5},
        {"the last sample of the month as the end", false, 0, 580, 599, {1}, 1},
        {"no end", false, 0, 650, -1, {1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.Stop();
        ASSERT_TRUE(StartService());
        // Nothing posted yet, so the window's end is as far as posting got.
        for (int i = 0; i < 2; ++i)
            Parm(logger, i).SetPostTime(CTime(0));
        CBaseDataSrc* pDataSrc = c.bOneDataSrc ? &DataSrc(logger) : nullptr;
        const CTime end = c.last < 0 ? CTime(0) : MinuteTime(c.last);
        const int last = c.last < 0 ? 699 : c.last;

        EXPECT_TRUE(Upload(40, MinuteTime(c.first - 1), pDataSrc, c.nParm, end)) << shell.diag << sim.Log();
        std::vector<std::string> expected;
        for (int parmNo : c.parmNos) {
            const std::vector<std::string> stamps = StampsOf(parmNo, c.first, last);
            expected.insert(expected.end(), stamps.begin(), stamps.end());
            EXPECT_EQ(Parm(logger, parmNo - 1).GetPostTime().GetTime(), MinuteTime(last).GetTime()) << parmNo;
        }
        EXPECT_EQ(SampleStamps(), expected);
        // Documents of 40 until the window is sent, then one pass that
        // finds nothing: the upload does not go on once the end is reached.
        EXPECT_EQ(EventsStarting("UPLOAD ").size(), static_cast<std::size_t>(c.documents)) << sim.Log();
        EXPECT_EQ(EventsStarting("STATUS ").size(), 1u);

        // The samples after the window are not lost: the next post goes on
        // from where the window ended.
        if (c.last < 0)
            continue;
        EXPECT_TRUE(Upload(1000, CTime(0), pDataSrc, c.nParm));
        std::vector<std::string> rest = expected;
        for (int parmNo : c.parmNos) {
            const std::vector<std::string> stamps = StampsOf(parmNo, c.last + 1, 699);
            rest.insert(rest.end(), stamps.begin(), stamps.end());
        }
        EXPECT_EQ(SampleStamps(), rest);
    }
}

TEST_F(FloxwebUploadTest, ARepostOfAPastWindowLeavesTheRegularPostingWhereItWas)
{
    const int logger = AddLogger(2);
    StoreMinutes(logger, 0, 300);
    StoreMinutes(logger, 1, 300);
    ASSERT_TRUE(StartService());
    ASSERT_TRUE(Upload(1000, MinuteTime(-1), nullptr, -1));
    ASSERT_EQ(Parm(logger, 0).GetPostTime().GetTime(), MinuteTime(299).GetTime());

    sim.Stop();
    ASSERT_TRUE(StartService());
    EXPECT_TRUE(Upload(1000, MinuteTime(99), nullptr, -1, MinuteTime(149))) << shell.diag << sim.Log();
    std::vector<std::string> window = StampsOf(1, 100, 149);
    const std::vector<std::string> second = StampsOf(2, 100, 149);
    window.insert(window.end(), second.begin(), second.end());
    EXPECT_EQ(SampleStamps(), window);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Parm(logger, i).GetPostTime().GetTime(), MinuteTime(299).GetTime()) << i;

    // The next regular post finds nothing new to send.
    EXPECT_TRUE(Upload(1000, CTime(0), nullptr, -1));
    EXPECT_EQ(SampleStamps(), window);
}

TEST_F(FloxwebUploadTest, CancelAsksFirstAndStopsOnYes)
{
    CTestBoxFactory boxes;
    const int first = AddLogger(1, "First", 1);
    const int second = AddLogger(1, "Second", 2);
    StoreMinutes(first, 0, 30);
    StoreMinutes(second, 0, 30);
    ASSERT_TRUE(StartService());
    const char* const kQuestion = "Are you sure you want to cancel FloxwebLIVE data posting?";

    struct Case {
        const char* what;
        int answer;
        BOOL result;
        std::vector<std::string> uploads;
        std::vector<std::string> statuses;
    };
    const std::string docOfFirst = "UPLOAD dev=" + Uid(1) + " parms=1 samples=10";
    const std::string docOfSecond = "UPLOAD dev=" + Uid(2) + " parms=1 samples=10";
    const Case cases[] = {
        // No: the flag is cleared and the upload goes on to the end.
        {"no", IDNO, TRUE, {docOfFirst, docOfFirst, docOfFirst, docOfSecond, docOfSecond, docOfSecond},
         {"STATUS dev=" + Uid(1) + " status=normal", "STATUS dev=" + Uid(2) + " status=normal"}},
        // Yes after the second document: the device's status still goes
        // out, no further document and no further device.
        {"yes", IDYES, FALSE, {docOfFirst, docOfFirst}, {"STATUS dev=" + Uid(1) + " status=normal"}},
    };
    for (const Case& c : cases) {
        sim.Stop();
        ASSERT_TRUE(StartService());
        shell.boxes.clear();
        shell.answers = {c.answer};
        CFloxwebLIVE client;
        client.SetProjectUUID(kUUID);
        ASSERT_NE(boxes.last, nullptr);
        boxes.last->m_bCancel = TRUE; // pressed before: the upload starts afresh
        boxes.last->cancelAtCheck = 2;
        EXPECT_EQ(client.FloxwebLIVE_DataUpload(doc, 10, CTime(kFirstSample - 1), CTime(0), nullptr, -1), c.result)
            << c.what;
        EXPECT_EQ(shell.boxes, std::vector<std::string>{kQuestion}) << c.what;
        EXPECT_EQ(EventsStarting("UPLOAD "), c.uploads) << c.what;
        EXPECT_EQ(EventsStarting("STATUS "), c.statuses) << c.what;
    }
}

} // namespace
