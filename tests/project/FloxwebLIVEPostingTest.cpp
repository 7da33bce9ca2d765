// The project document's posting to the FloxwebLIVE web data service,
// through its commands: the account setup (36396), the repost (36398), the
// per-device switch (36406) and the post itself, with a recording client
// and dialogs in place of the service's.

#include "EngineTestSupport.h"

#include "project/CFloxwebLIVEServices.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include "platform/afx/CException.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace enginetest;

// One upload the document asked for, with the account it gave the client.
struct Upload {
    int nPerRequest = 0;
    CTime start;
    CTime end;
    CBaseDataSrc* pDataSrc = nullptr;
    int nParm = 0;
    CString user;
    CString password;
    CString uuid;
};

class CRecordingServices : public CFloxwebLIVEServices {
public:
    class Client : public CFloxwebLIVEClient {
    public:
        explicit Client(CRecordingServices& owner) : m_owner(owner) {}
        void SetUserName(const CString& user) override { m_upload.user = user; }
        void SetPassword(const CString& password) override { m_upload.password = password; }
        void SetProjectUUID(const CString& uuid) override { m_upload.uuid = uuid; }
        BOOL RegisterProject(CQuorixDoc&) override
        {
            m_owner.calls.push_back("register " + std::string(m_upload.user) + " " + std::string(m_upload.uuid));
            return m_owner.registerResult;
        }
        BOOL SetupDevices(CQuorixDoc&) override
        {
            m_owner.calls.push_back("setup devices");
            return m_owner.setupResult;
        }
        BOOL FloxwebLIVE_DataUpload(CQuorixDoc&, int nPerRequest, CTime start, CTime end, CBaseDataSrc* pDataSrc,
                                    int nParm) override
        {
            m_upload.nPerRequest = nPerRequest;
            m_upload.start = start;
            m_upload.end = end;
            m_upload.pDataSrc = pDataSrc;
            m_upload.nParm = nParm;
            m_owner.uploads.push_back(m_upload);
            m_owner.calls.push_back("upload");
            if (m_owner.duringUpload)
                m_owner.duringUpload();
            return m_owner.uploadResult;
        }

    private:
        CRecordingServices& m_owner;
        Upload m_upload;
    };

    CRecordingServices() { SetFloxwebLIVEServices(this); }
    ~CRecordingServices() override { SetFloxwebLIVEServices(nullptr); }

    std::unique_ptr<CFloxwebLIVEClient> CreateClient() override { return std::make_unique<Client>(*this); }
    BOOL RunAccountDialog(CFloxwebLIVEAccount& account) override
    {
        shownAccount = account;
        calls.push_back("account dialog");
        if (!accountOK)
            return FALSE;
        account = answer;
        return TRUE;
    }
    BOOL RunPostScopeDialog(CQuorixDoc&, CFloxwebLIVEPostScope& chosen) override
    {
        calls.push_back("scope dialog");
        if (!scopeOK)
            return FALSE;
        chosen = scope;
        return TRUE;
    }

    std::vector<std::string> calls;
    std::vector<Upload> uploads;
    BOOL registerResult = TRUE;
    BOOL setupResult = TRUE;
    BOOL uploadResult = TRUE;
    std::function<void()> duringUpload;
    BOOL accountOK = TRUE;
    CFloxwebLIVEAccount shownAccount;
    CFloxwebLIVEAccount answer;
    BOOL scopeOK = TRUE;
    CFloxwebLIVEPostScope scope;
};

class FloxwebLIVEPostingTest : public ::testing::Test, protected CEngineFixture {
protected:
    FloxwebLIVEPostingTest()
    {
        shell.debugObj.SetEnabled(TRUE);
        Profile().m_strFloxwebLIVEURL = "http://service.example/quorix";
        Profile().m_nNumDataPointPerPOSTRequest = 1000;
        doc->m_strProjectUUID = kUUID;
        doc->m_strFloxwebLIVEUser = "lake-user";
        doc->m_strFloxwebLIVEPassword = "pw&secret";
    }

    static CAppProfile& Profile() { return GetAppProfile(); }
    void Command(UINT nID) { doc->OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr); }
    BOOL Post(CBaseDataSrc* pDataSrc = nullptr, int nPerRequest = 0, int nParm = -1)
    {
        return doc->PostFloxwebLIVEData(CTime(0), CTime(0), pDataSrc, nPerRequest, nParm);
    }

    static constexpr const char* kUUID = "0f8fad5b-d9cb-469f-a165-70867728950e";
    CRecordingServices services;
};

// ---- The post

TEST_F(FloxwebLIVEPostingTest, PostsNothingWhileOffOrWhileAnotherPostRuns)
{
    doc->m_bFloxwebLIVEPosting = 0;
    shell.diag.clear();
    EXPECT_FALSE(Post());
    EXPECT_TRUE(services.uploads.empty());
    EXPECT_EQ(shell.diag, "");

    // A post asked from inside a running one (the tick's interrogation
    // while the upload pumps messages) returns at once, writing nothing.
    doc->m_bFloxwebLIVEPosting = 1;
    BOOL bNested = TRUE;
    std::string diagDuringUpload;
    services.duringUpload = [&] {
        diagDuringUpload = shell.diag;
        bNested = Post();
        EXPECT_EQ(shell.diag, diagDuringUpload);
    };
    EXPECT_TRUE(Post());
    EXPECT_FALSE(bNested);
    EXPECT_EQ(services.uploads.size(), 1u);
    EXPECT_FALSE(doc->m_bFloxwebLIVEPostBusy);
    EXPECT_TRUE(shell.DiagHas("Successfully posting to FloxwebLIVE.\r\n"));
}

TEST_F(FloxwebLIVEPostingTest, PostGivesTheAccountAndTheAmountToTheClient)
{
    doc->m_bFloxwebLIVEPosting = 1;
    Profile().m_nNumDataPointPerPOSTRequest = 700;
    AddSiteOfDevices({"Inlet"});
    struct Case {
        int nAsked;
        int nPosted;
    };
    for (const Case& c : {Case{0, 700}, Case{-3, 700}, Case{1, 1}, Case{2500, 2500}}) {
        services.uploads.clear();
        EXPECT_TRUE(Post(doc->GetDataSrc(0), c.nAsked, 0));
        ASSERT_EQ(services.uploads.size(), 1u);
        const Upload& upload = services.uploads[0];
        EXPECT_EQ(upload.nPerRequest, c.nPosted) << c.nAsked;
        EXPECT_EQ(upload.pDataSrc, doc->GetDataSrc(0));
        EXPECT_EQ(upload.nParm, 0);
        EXPECT_STREQ(upload.user, "lake-user");
        EXPECT_STREQ(upload.password, "pw&secret");
        EXPECT_STREQ(upload.uuid, kUUID);
    }

    services.uploadResult = FALSE;
    EXPECT_FALSE(Post());
    EXPECT_TRUE(shell.DiagHas("Fail posting to 'http://service.example/quorix'\r\n"));
    EXPECT_FALSE(shell.DiagHas("pw&secret"));

    // An address with a log-in part is named without its password.
    Profile().m_strFloxwebLIVEURL = "https://lake:url-s3cret@service.example/quorix";
    EXPECT_FALSE(Post());
    EXPECT_TRUE(shell.DiagHas("Fail posting to 'https://lake:")) << shell.diag;
    EXPECT_FALSE(shell.DiagHas("url-s3cret")) << shell.diag;
}

// Whatever the upload lets out, the post fails with a line, the busy flag
// goes back to 0 and the next post runs.
TEST_F(FloxwebLIVEPostingTest, AnExceptionFromTheUploadFailsThePostAndFreesIt)
{
    doc->m_bFloxwebLIVEPosting = 1;
    struct Case {
        const char* what;
        std::function<void()> raise;
        const char* line;
    };
    const Case cases[] = {
        {"missing parameter", [] { AfxThrowFileException(CFileException::generic); }, "Fail posting to FloxwebLIVE: "},
        {"standard exception", [] { throw std::runtime_error("data file gone"); },
         "Fail posting to FloxwebLIVE: data file gone\r\n"},
        {"anything else", [] { throw 42; }, "Fail posting to FloxwebLIVE: unknown exception\r\n"},
    };
    for (const Case& c : cases) {
        shell.diag.clear();
        services.duringUpload = c.raise;
        BOOL bResult = TRUE;
        EXPECT_NO_THROW(bResult = Post()) << c.what;
        EXPECT_FALSE(bResult) << c.what;
        EXPECT_FALSE(doc->m_bFloxwebLIVEPostBusy) << c.what;
        EXPECT_EQ(doc->m_bFloxwebLIVEPosting, 1) << c.what;
        EXPECT_TRUE(shell.DiagHas(c.line)) << c.what << ": " << shell.diag;
        EXPECT_TRUE(shell.DiagHas("Fail posting to 'http://service.example/quorix'\r\n")) << c.what;

        services.duringUpload = nullptr;
        EXPECT_TRUE(Post()) << c.what;
    }
}

// The project monitor reads how many posts failed in a row.
TEST_F(FloxwebLIVEPostingTest, FailedPostsAreCountedUntilOneSucceeds)
{
    doc->m_bFloxwebLIVEPosting = 1;
    EXPECT_EQ(doc->m_nWebPostFailCount, 0);
    services.uploadResult = FALSE;
    EXPECT_FALSE(Post());
    EXPECT_FALSE(Post());
    EXPECT_EQ(doc->m_nWebPostFailCount, 2);
    // A post that is not made (posting off) counts neither way.
    doc->m_bFloxwebLIVEPosting = 0;
    EXPECT_FALSE(Post());
    EXPECT_EQ(doc->m_nWebPostFailCount, 2);
    doc->m_bFloxwebLIVEPosting = 1;
    services.uploadResult = TRUE;
    EXPECT_TRUE(Post());
    EXPECT_EQ(doc->m_nWebPostFailCount, 0);
}

// ---- Setup (36396)

TEST_F(FloxwebLIVEPostingTest, SetupRegistersSetsUpAndPostsToday)
{
    AddSiteOfDevices({"Inlet", "Outfall"});
    services.answer = {"new-user", "new&pass", kUUID, 1};
    const CTime before = CTime::GetCurrentTime();
    Command(CQuorixDoc::kCmdFloxwebLIVESetup);
    const CTime after = CTime::GetCurrentTime();

    EXPECT_STREQ(services.shownAccount.strUser, "lake-user");
    EXPECT_STREQ(services.shownAccount.strPassword, "pw&secret");
    EXPECT_STREQ(services.shownAccount.strProjectUUID, kUUID);
    EXPECT_EQ(services.shownAccount.bEnable, 0);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"account dialog", std::string("register new-user ") + kUUID,
                                                        "setup devices", "upload"}));
    EXPECT_STREQ(doc->m_strFloxwebLIVEUser, "new-user");
    EXPECT_STREQ(doc->m_strFloxwebLIVEPassword, "new&pass");
    EXPECT_EQ(doc->m_bFloxwebLIVEPosting, 1);
    EXPECT_FALSE(doc->m_bSetup);

    // All devices, all parameters, the setting's amount, from the start of
    // the local day.
    ASSERT_EQ(services.uploads.size(), 1u);
    const Upload& upload = services.uploads[0];
    EXPECT_EQ(upload.pDataSrc, nullptr);
    EXPECT_EQ(upload.nParm, -1);
    EXPECT_EQ(upload.nPerRequest, 1000);
    EXPECT_EQ(upload.end.GetTime(), 0);
    EXPECT_STREQ(upload.password, "new&pass");
    EXPECT_EQ(upload.start.GetHour(), 0);
    EXPECT_EQ(upload.start.GetMinute(), 0);
    EXPECT_EQ(upload.start.GetSecond(), 0);
    EXPECT_TRUE(upload.start.GetDay() == before.GetDay() || upload.start.GetDay() == after.GetDay());
    EXPECT_LE(upload.start.GetTime(), after.GetTime());
    EXPECT_GT(upload.start.GetTime(), before.GetTime() - 24 * 3600);

    EXPECT_TRUE(shell.DiagHas("Successfully register Quorix project with FloxwebLIVE.\r\n"
                              "Successfully synchronize devices with FloxwebLIVE.\r\n"));
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_FALSE(shell.DiagHas("new&pass"));
}

TEST_F(FloxwebLIVEPostingTest, SetupOutcomes)
{
    AddSiteOfDevices({"Inlet"});
    struct Case {
        const char* what;
        BOOL accountOK;
        int bEnable;
        BOOL registerOK;
        BOOL setupOK;
        BOOL uploadOK;
        std::vector<std::string> calls;
        std::vector<std::string> boxes;
        int nPostingAfter;
    };
    const std::string reg = std::string("register u ") + kUUID;
    const Case cases[] = {
        {"cancelled", FALSE, 1, TRUE, TRUE, TRUE, {"account dialog"}, {}, 0},
        {"switched off", TRUE, 0, TRUE, TRUE, TRUE, {"account dialog"}, {}, 0},
        {"registration refused", TRUE, 1, FALSE, TRUE, TRUE, {"account dialog", reg},
         {"Failed to register Quorix project with FloxwebLIVE."}, 1},
        {"device setup refused", TRUE, 1, TRUE, FALSE, TRUE, {"account dialog", reg, "setup devices"},
         {"Fail to synchronize device with FloxwebLIVE."}, 1},
        {"first post failed", TRUE, 1, TRUE, TRUE, FALSE, {"account dialog", reg, "setup devices", "upload"},
         {"Fail to post data to FloxwebLIVE."}, 0},
    };
    for (const Case& c : cases) {
        services.calls.clear();
        shell.boxes.clear();
        doc->m_bFloxwebLIVEPosting = 0;
        services.accountOK = c.accountOK;
        services.answer = {"u", "p", kUUID, c.bEnable};
        services.registerResult = c.registerOK;
        services.setupResult = c.setupOK;
        services.uploadResult = c.uploadOK;
        Command(CQuorixDoc::kCmdFloxwebLIVESetup);
        EXPECT_EQ(services.calls, c.calls) << c.what;
        EXPECT_EQ(shell.boxes, c.boxes) << c.what;
        EXPECT_EQ(doc->m_bFloxwebLIVEPosting, c.nPostingAfter) << c.what;
        EXPECT_FALSE(doc->m_bSetup) << c.what;
    }
}

TEST_F(FloxwebLIVEPostingTest, SetupMakesAMissingProjectUUIDAndKeepsItOnCancel)
{
    doc->m_strProjectUUID = "";
    services.accountOK = FALSE;
    Command(CQuorixDoc::kCmdFloxwebLIVESetup);
    const CString made = doc->m_strProjectUUID;
    EXPECT_EQ(made.GetLength(), 36);
    EXPECT_STREQ(services.shownAccount.strProjectUUID, made);

    // A UUID the project has is shown as it is.
    Command(CQuorixDoc::kCmdFloxwebLIVESetup);
    EXPECT_STREQ(doc->m_strProjectUUID, made);
}

TEST_F(FloxwebLIVEPostingTest, SetupIsRefusedWhileTheProjectIsBusy)
{
    doc->m_bAcquiringData = TRUE;
    Command(CQuorixDoc::kCmdFloxwebLIVESetup);
    EXPECT_TRUE(services.calls.empty());
}

// ---- Repost Data (36398)

TEST_F(FloxwebLIVEPostingTest, RepostPostsWhatTheScopeDialogChose)
{
    doc->m_bFloxwebLIVEPosting = 1;
    AddSiteOfDevices({"Inlet", "Outfall"});
    doc->GetDataSrc(1)->InsertParmObj(new CParmObj, -1);
    const CTime from(1'699'990'000);
    const CTime to(1'700'000'000);
    struct Case {
        const char* what;
        CFloxwebLIVEPostScope scope;
        int nDataSrc; // -1: all devices
        int nParm;
        long long start;
        long long end;
    };
    const Case cases[] = {
        {"since the last post, one device", {0, 50, from, to, 1, 1}, 1, -1, 0, 0},
        {"since the last post, all devices", {0, 0, from, to, -1, -1}, -1, -1, 0, 0},
        {"window, one parameter", {1, 50, from, to, 1, 1}, 1, 1, from.GetTime(), to.GetTime()},
        {"window, a parameter the device lacks", {1, 50, from, to, 1, 2}, 1, -1, from.GetTime(), to.GetTime()},
        {"window, a device the project lacks", {1, 50, from, to, 2, 0}, -1, 0, from.GetTime(), to.GetTime()},
    };
    for (const Case& c : cases) {
        services.uploads.clear();
        services.scope = c.scope;
        Command(CQuorixDoc::kCmdFloxwebLIVERepost);
        ASSERT_EQ(services.uploads.size(), 1u) << c.what;
        const Upload& upload = services.uploads[0];
        EXPECT_EQ(upload.pDataSrc, c.nDataSrc < 0 ? nullptr : doc->GetDataSrc(c.nDataSrc)) << c.what;
        EXPECT_EQ(upload.nParm, c.nParm) << c.what;
        EXPECT_EQ(upload.start.GetTime(), c.start) << c.what;
        EXPECT_EQ(upload.end.GetTime(), c.end) << c.what;
        EXPECT_EQ(upload.nPerRequest, c.scope.nAmount > 0 ? c.scope.nAmount : 1000) << c.what;
    }

    // Cancelled, or with posting off: nothing goes out and nothing is said.
    services.uploads.clear();
    shell.diag.clear();
    services.scopeOK = FALSE;
    Command(CQuorixDoc::kCmdFloxwebLIVERepost);
    services.scopeOK = TRUE;
    doc->m_bFloxwebLIVEPosting = 0;
    Command(CQuorixDoc::kCmdFloxwebLIVERepost);
    EXPECT_TRUE(services.uploads.empty());
    EXPECT_EQ(shell.diag, "");
    EXPECT_TRUE(shell.boxes.empty());
}

// ---- The per-device switch (36406)

TEST_F(FloxwebLIVEPostingTest, PerDeviceSwitchFollowsTheSelectedDevice)
{
    struct CTextProbe : CCmdUI {
        void SetText(LPCTSTR text) override { shown = text; }
        void Enable(BOOL bOn) override { enabled = bOn; }
        void SetCheck(int nCheck) override { checked = nCheck; }
        std::string shown = "Enable FloxwebLIVE Posting";
        BOOL enabled = -1;
        int checked = -1;
    };
    auto update = [this](CTextProbe& probe) {
        probe.m_nID = CQuorixDoc::kCmdFloxwebLIVEPosting;
        doc->OnCmdMsg(CQuorixDoc::kCmdFloxwebLIVEPosting, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    };

    // No devices: nothing happens, the item keeps its text.
    CTextProbe probe;
    Command(CQuorixDoc::kCmdFloxwebLIVEPosting);
    update(probe);
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(probe.shown, "Enable FloxwebLIVE Posting");

    AddSiteOfDevices({"Inlet", "Outfall"});
    doc->m_nCurDevIndex = -1;
    Command(CQuorixDoc::kCmdFloxwebLIVEPosting);
    EXPECT_EQ(shell.boxes, std::vector<std::string>{"Error: No device selected."});

    doc->m_nCurDevIndex = 1;
    update(probe);
    EXPECT_EQ(probe.shown, "Disable FloxwebLIVE Posting");
    Command(CQuorixDoc::kCmdFloxwebLIVEPosting);
    EXPECT_EQ(doc->GetDataSrc(1)->IsFloxwebLIVEPostingDisabled(), 1);
    EXPECT_EQ(doc->GetDataSrc(1)->GetOptions() & 0x40, 0x40);
    EXPECT_EQ(doc->GetDataSrc(0)->IsFloxwebLIVEPostingDisabled(), 0);
    update(probe);
    EXPECT_EQ(probe.shown, "Enable FloxwebLIVE Posting");
    Command(CQuorixDoc::kCmdFloxwebLIVEPosting);
    EXPECT_EQ(doc->GetDataSrc(1)->IsFloxwebLIVEPostingDisabled(), 0);
    EXPECT_EQ(probe.enabled, -1);
    EXPECT_EQ(probe.checked, -1);

    // With nothing selected the item keeps its last text.
    doc->m_nCurDevIndex = -1;
    probe.shown = "Disable FloxwebLIVE Posting";
    update(probe);
    EXPECT_EQ(probe.shown, "Disable FloxwebLIVE Posting");
}

} // namespace
