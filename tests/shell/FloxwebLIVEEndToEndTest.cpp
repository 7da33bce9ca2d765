// Posting the sample project to the simulated FloxwebLIVE web data service
// from the running program, its logger pair answering on COM1: File >
// FloxwebLIVE > Setup... registers both loggers and posts their setup;
// interrogating them posts their new samples; Repost Data... posts a chosen
// window of one logger; Project > Enable FloxwebLIVE Posting takes one
// logger out of posting. The account password shows nowhere.

#include "MenuBarClicks.h"
#include "SampleProjectFixture.h"

#include "core/CDebugObj.h"
#include "datasrc/CBaseDataSrc.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CCommonCtrls.h"
#include "project/CFloxwebLIVEServices.h"
#include "services/CFloxwebLIVE.h"
#include "services/ui/CFloxwebLIVEDialogServices.h"
#include "tests/services/FloxwebTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kUser = "clearwater";
constexpr const char* kPassword = "pw&Secret 7";

class FloxwebLIVEEndToEndTest : public SampleProjectTest {
protected:
    void SetUp() override
    {
        SampleProjectTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterFloxwebLIVEServices();
        ASSERT_TRUE(service.Start());
        std::ofstream(SettingsPath()) << "[General]\nShowOpeningDialog=0\n[FloxwebLIVE]\nURL=" << service.Url()
                                      << "\nLogDiagnostic=1\nWinINetRxTimeout=10000\n";
    }
    void TearDown() override
    {
        SampleProjectTest::TearDown();
        SetFloxwebLIVEServices(nullptr);
    }

    void Choose(UINT nID)
    {
        const std::string stopped = menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, nID);
        ASSERT_EQ(stopped, "") << nID;
    }
    std::vector<std::string> EventsStarting(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& line : service.Events())
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        return found;
    }
    // The samples the service took for a device, as their TStamp texts.
    std::vector<std::string> SampleTimes(const std::string& uid) const
    {
        std::vector<std::string> times;
        const std::string prefix = "SAMPLE dev=" + uid + " ";
        for (const std::string& line : EventsStarting(prefix)) {
            const auto at = line.find("tstamp=");
            times.push_back(line.substr(at + 7, 14));
        }
        return times;
    }
    // The account dialog's answer: the account typed in, posting on.
    void AnswerAccountDialog()
    {
        responder.ExpectWindow([](CWnd& window) {
            CUserInput::Type(window, 2085, kUser);
            CUserInput::Type(window, 1727, kPassword);
            CUserInput::SetCheck(window, 2299, BST_CHECKED);
            CUserInput::Press(window, 977);
        });
    }
    // The sample time text of t as the service reads it (UTC, no offset
    // set).
    static std::string TStampOf(std::time_t t)
    {
        std::tm utc{};
        ::gmtime_r(&t, &utc);
        char text[16];
        std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &utc);
        return text;
    }

    floxwebtest::FloxwebSim service;
};

TEST_F(FloxwebLIVEEndToEndTest, SetupInterrogationRepostAndThePerDeviceSwitch)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    GetDebugObj().SetEnabled(TRUE);
    ASSERT_EQ(doc->GetDataSrcCount(), 2);

    // ---- Setup: the project gets its UUID, both loggers are registered
    // with the account, their setup posted, today's data and their status.
    AnswerAccountDialog();
    Choose(CQuorixDoc::kCmdFloxwebLIVESetup);
    ASSERT_EQ(doc->m_strProjectUUID.GetLength(), 36);
    const std::string inlet = MakeFloxwebDevUID(doc->m_strProjectUUID, doc->GetDataSrc(0)->GetDeviceID()).GetString();
    const std::string outfall =
        MakeFloxwebDevUID(doc->m_strProjectUUID, doc->GetDataSrc(1)->GetDeviceID()).GetString();
    EXPECT_EQ(doc->m_bFloxwebLIVEPosting, 1);
    EXPECT_STREQ(doc->m_strFloxwebLIVEUser, kUser);
    EXPECT_EQ(EventsStarting("REGISTER "),
              (std::vector<std::string>{std::string("REGISTER user=") + kUser + " password=" + kPassword + " id=" + inlet,
                                        std::string("REGISTER user=") + kUser + " password=" + kPassword +
                                            " id=" + outfall}))
        << service.Log();
    EXPECT_EQ(EventsStarting("SETUP "), std::vector<std::string>{"SETUP version=0.01 devices=2"});
    EXPECT_EQ(EventsStarting("STATUS ").size(), 2u) << service.Log();
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Contains(DiagText(), "Successfully synchronize devices with FloxwebLIVE.")) << DiagText();
    EXPECT_TRUE(Contains(DiagText(), "Successfully posting to FloxwebLIVE.")) << DiagText();

    // ---- Interrogation: the new samples of today go out after it.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    const std::time_t startOfDay = now - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    Choose(CQuorixDoc::kCmdInterrogateAll);
    ASSERT_TRUE(service.WaitEvent("STATUS dev=" + outfall, 60000)) << service.Log();
    for (const std::string& uid : {inlet, outfall}) {
        // Right after midnight the loggers may hold nothing of today yet.
        if (now - startOfDay > 1800) {
            EXPECT_FALSE(SampleTimes(uid).empty()) << uid << "\n" << service.Log();
        }
        for (const std::string& tstamp : SampleTimes(uid))
            EXPECT_GT(tstamp, TStampOf(startOfDay)) << uid;
    }
    const std::size_t inletPosted = SampleTimes(inlet).size();
    EXPECT_EQ(EventsStarting("STATUS ").size(), 4u) << service.Log();

    // ---- Repost Data: a window of the inlet logger's last day, its first
    // parameter.
    const std::time_t from = now - 20 * 3600;
    const std::time_t to = now - 8 * 3600;
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Press(window, 1103);
        auto* fromPicker = static_cast<CDateTimeCtrl*>(window.GetDlgItem(2175));
        const CTime fromTime(static_cast<__time64_t>(from));
        fromPicker->SetTime(&fromTime);
        auto* toPicker = static_cast<CDateTimeCtrl*>(window.GetDlgItem(1694));
        const CTime toTime(static_cast<__time64_t>(to));
        toPicker->SetTime(&toTime);
        auto* devices = static_cast<CComboBox*>(window.GetDlgItem(1575));
        for (int i = 0; i < devices->GetCount(); ++i) {
            if (devices->GetItemData(i) == 1)
                CUserInput::Choose(window, 1575, i);
        }
        CUserInput::Choose(window, 1680, 1);
        CUserInput::Press(window, IDOK);
    });
    const std::size_t uploadsBefore = EventsStarting("UPLOAD ").size();
    Choose(CQuorixDoc::kCmdFloxwebLIVERepost);
    const std::vector<std::string> uploads = EventsStarting("UPLOAD ");
    ASSERT_GT(uploads.size(), uploadsBefore) << service.Log();
    for (std::size_t i = uploadsBefore; i < uploads.size(); ++i)
        EXPECT_EQ(uploads[i].rfind("UPLOAD dev=" + inlet + " parms=1 ", 0), 0u) << uploads[i];
    const std::vector<std::string> times = SampleTimes(inlet);
    ASSERT_GT(times.size(), inletPosted);
    // The window's samples start with the first one logged after its
    // start (the loggers log every 15 minutes), whatever went out before.
    const std::string firstReposted = *std::min_element(times.begin() + static_cast<long>(inletPosted), times.end());
    EXPECT_GT(firstReposted, TStampOf(from));
    EXPECT_LE(firstReposted, TStampOf(from + 900));
    // They end with the last one logged up to its end: nothing newer goes
    // out.
    const std::string lastReposted = *std::max_element(times.begin() + static_cast<long>(inletPosted), times.end());
    EXPECT_LE(lastReposted, TStampOf(to));
    EXPECT_GT(lastReposted, TStampOf(to - 900));

    // ---- The per-device switch: the outfall logger leaves posting.
    doc->SelectDevice(1);
    Choose(CQuorixDoc::kCmdFloxwebLIVEPosting);
    EXPECT_EQ(doc->GetDataSrc(1)->IsFloxwebLIVEPostingDisabled(), 1);
    const std::size_t statusBefore = EventsStarting("STATUS dev=" + outfall).size();
    EXPECT_TRUE(doc->PostFloxwebLIVEData(CTime(0), CTime(0), nullptr, 0, -1));
    EXPECT_EQ(EventsStarting("STATUS dev=" + outfall).size(), statusBefore);
    EXPECT_EQ(EventsStarting("STATUS dev=" + inlet).size(), 4u) << service.Log();

    EXPECT_FALSE(Contains(DiagText(), kPassword));
    EXPECT_FALSE(Contains(DiagText(), "pw%26Secret"));
}

} // namespace
