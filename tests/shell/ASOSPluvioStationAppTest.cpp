// An ASOS Pluvio, which no wizard page creates, in a project file made and
// saved by the program, read in the running program against the gauge of
// tests/sim/ott_sim.py on COM6: File > Open Project opens the project,
// Project > Interrogate All stores its log, and a second Interrogate All
// after the gauge logged more stores only the new samples. The data
// source's scheduled read then polls P1, PD and PX: fifteen values at the
// sample time, each PX reply a line of the file in the project's data
// folder.

#include "MenuBarClicks.h"
#include "QuorixAppFixture.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "core/CTimeStampData.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataFile.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/COTTDataSrc.h"
#include "drivers/instruments/ott/CASOSPluvioParmSrc.h"
#include "drivers/base/sampledb/CParmData.h"
#include "model/CCreateDevContext.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "platform/ui/CommonDialogs.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/EventWait.h"
#include "tests/support/Screenshot.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr DWORD kTypeASOSPluvio = 0x10186;
constexpr int kASOSComNumber = 6;

std::string AsosHex(const std::vector<BYTE>& bytes)
{
    std::string out;
    char digits[3];
    for (BYTE b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        out += digits;
    }
    return out;
}

// The gauge's log of one day: a block header at midnight with hourly
// entries (interval index 12), then the amount of each hour from 01:00 to
// nLastHour, the hour times ten.
std::string AsosLogDay(const CTime& day, int nLastHour)
{
    std::vector<BYTE> log = {0xFF, static_cast<BYTE>(day.GetYear() % 100), static_cast<BYTE>(day.GetMonth()),
                             static_cast<BYTE>(day.GetDay()), 0, 0, 0, 0, 12, 0, 0};
    for (int nHour = 1; nHour <= nLastHour; ++nHour)
        log.insert(log.end(), {0xFE, 0, static_cast<BYTE>(nHour * 10)});
    return R"({"date": ")" + std::string(day.Format("%Y-%m-%d").GetString()) + R"(", "hex": ")" + AsosHex(log) +
           R"("})";
}

std::string AsosFixture(const CTime& day, int nLastHour)
{
    return R"({"config_parts": ["K011RAIN    K012ASOS    K10001000 0 K18 01 00 00"],
               "p1": "P1F00123 0456", "pd": "PDFPFPFPF 0012 3.25-1.50N", "px": "PX 1.0 2.0",
               "log": {"0": [)" + AsosLogDay(day, nLastHour) + "]}}";
}

class ASOSPluvioStationAppTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        const CTime now = CTime::GetCurrentTime() - CTimeSpan(1, 0, 0, 0);
        yesterday = CTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
        fixture = home.Path() / "asos.json";
        WriteFixture(AsosFixture(yesterday, 6));
        std::string error;
        ASSERT_TRUE(gauge.Start(QUORIX_SOURCE_DIR "/tests/sim/ott_sim.py", {"--fixture", fixture.string()}, error))
            << error;
        port = std::make_unique<CScopedComPort>(kASOSComNumber, gauge.PtyPath());
        projectPath = MakeProject("Rain.qpr");
    }

    // Written beside and renamed: the simulator rereads the file whenever
    // it changes and must never see half of it.
    void WriteFixture(const std::string& json) const
    {
        const fs::path temporary = fixture.string() + ".new";
        std::ofstream(temporary, std::ios::trunc) << json;
        fs::rename(temporary, fixture);
    }

    // The fixture: the project with an ASOS Pluvio on COM6 and its fifteen
    // parameters, made and saved by the program.
    void MakeASOSProject()
    {
        ASSERT_TRUE(Start({projectPath.string()}));
        CQuorixDoc* doc = OpenDoc();
        ASSERT_NE(doc, nullptr);
        CCommPortInfo portInfo;
        portInfo.SetDefaultsOTT(kASOSComNumber - 1);
        CCommOption chain;
        chain.AddConnection(new CCommConnection(CONN_DIRECT));
        auto dataSrc = std::make_unique<CASOSPluvioDataSrc>();
        dataSrc->SetDevType(kTypeASOSPluvio);
        dataSrc->createParmSrc();
        dataSrc->SetPortInfo(portInfo);
        dataSrc->SetCommOption(chain);
        auto* pSource = dynamic_cast<CASOSPluvioParmSrc*>(dataSrc->GetParmSrc());
        ASSERT_NE(pSource, nullptr);
        CDWordArray nids;
        pSource->GetConfig().GetParmNIDList(nids);
        ASSERT_EQ(nids.GetSize(), CASOSPluvioParmSrc::kParmCount);
        CCreateDevContext context;
        context.m_dwDevNID = kTypeASOSPluvio;
        context.m_strName = "Rain gauge";
        context.m_nIntervalSec = 3600;
        // The parameter list given with the device, as a creation that
        // names its parameters hands it over: the source pairs each with
        // the gauge's value of its place.
        context.m_bCtxParmList = TRUE;
        ASSERT_TRUE(pSource->detectDeviceParmList(nids, &context));
        ASSERT_TRUE(doc->AddNewDataSrc(dataSrc.get(), &context)) << ::testing::PrintToString(Messages()) << DiagText();
        CBaseDataSrc* pAdded = dataSrc.release();
        pAdded->GetInterrogateSch()->SetEnabled(FALSE);
        auto* pNode = new CKiv_DevNode;
        pNode->SetDataSrcIdx(0);
        doc->m_SiteArray.GetSiteAt(0)->AddDevNode(pNode);
        ASSERT_TRUE(doc->OnSaveDocument(projectPath.c_str()));
        ASSERT_NO_FATAL_FAILURE(StoreEarlierRun(*pAdded));
        EndApp();
    }

    // A gauge that ran before holds the amount of yesterday's midnight: the
    // interrogation reads on from the last stored sample (with none, it
    // would start at the beginning of the clock's time).
    void StoreEarlierRun(const CBaseDataSrc& dataSrc) const
    {
        CDataStorage storage;
        ASSERT_TRUE(storage.OpenForLogging(projectPath.c_str(), dataSrc, yesterday, 1))
            << storage.GetLastError().GetString();
        ASSERT_TRUE(storage.AppendRec(projectPath.c_str(), dataSrc, CTimeStampData(0, yesterday, 0.0), 0));
        storage.CloseAll();
    }

    void InterrogateAll(CQuorixDoc& doc)
    {
        ASSERT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixDoc::kCmdInterrogateAll), "");
        ASSERT_TRUE(WaitFor([&] { return !doc.m_bAcquiringData; })) << DiagText();
    }

    CTimeStampData LastStored(CQuorixDoc& doc) const
    {
        return doc.GetStorage(0)->FindParmLastLogData(projectPath.c_str(), *doc.GetDataSrc(0), 0);
    }

    // The bytes of the device's data files: they grow by one record per
    // stored sample.
    std::uintmax_t DataBytes() const
    {
        std::uintmax_t total = 0;
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(projectPath.parent_path(), ec))
            if (entry.is_regular_file() && entry.path().extension() == ".qdt")
                total += entry.file_size();
        return total;
    }

    std::string PXFile(CQuorixDoc& doc) const
    {
        auto* pSource = dynamic_cast<CASOSPluvioParmSrc*>(doc.GetDataSrc(0)->GetParmSrc());
        if (pSource == nullptr)
            return "";
        std::ifstream in(pSource->GetPXFilePath(projectPath.c_str()).GetString(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CTime yesterday;
    fs::path fixture;
    CSimProcess gauge;
    std::unique_ptr<CScopedComPort> port;
    fs::path projectPath;
};

TEST_F(ASOSPluvioStationAppTest, OpenedProjectIsInterrogatedTwiceAndPolled)
{
    ASSERT_NO_FATAL_FAILURE(MakeASOSProject());

    ASSERT_TRUE(Start({"/nodoc"}));
    app->m_pMainWnd->m_hWnd->resize(1000, 700);
    responder.ExpectCommonDialog([&](CCommonDialog& dialog) {
        static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(projectPath.c_str())});
        return static_cast<int>(IDOK);
    });
    ASSERT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixApp::ID_OPEN_PROJECT), "");
    CQuorixDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr) << ::testing::PrintToString(Messages()) << DiagText();
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    ASSERT_EQ(doc->GetDataSrc(0)->GetParmObjCount(), CASOSPluvioParmSrc::kParmCount);
    responder.ClearMessageBoxes();

    ASSERT_NO_FATAL_FAILURE(InterrogateAll(*doc));
    EXPECT_EQ(LastStored(*doc).GetTime(), yesterday + CTimeSpan(6 * 3600)) << DiagText();
    EXPECT_DOUBLE_EQ(LastStored(*doc).GetValue(), 60.0);
    const std::uintmax_t nFirstBytes = DataBytes();
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "asos-pluvio-interrogated.png");

    WriteFixture(AsosFixture(yesterday, 9));
    ASSERT_NO_FATAL_FAILURE(InterrogateAll(*doc));
    EXPECT_EQ(LastStored(*doc).GetTime(), yesterday + CTimeSpan(9 * 3600)) << DiagText();
    EXPECT_DOUBLE_EQ(LastStored(*doc).GetValue(), 90.0);
    // Three new records: the six of the first run were not stored again.
    EXPECT_EQ(DataBytes() - nFirstBytes, 3u * CDataFile::kRecordSize);

    // The scheduled read: the poll's fifteen values at the sample time and
    // the PX reply appended to the project's file, once per poll.
    CBaseDataSrc* pDataSrc = doc->GetDataSrc(0);
    CTime unusedFrom[1] = {CTime::GetCurrentTime()};
    const std::string pxLine = "\x02PX 1.0 2.0" + std::string("07") + "\x03\r\n";
    for (int nPoll = 1; nPoll <= 2; ++nPoll) {
        SCOPED_TRACE(nPoll);
        ASSERT_TRUE(pDataSrc->acquireLogData(unusedFrom, 60, TRUE, 0, doc->GetStorage(0))) << DiagText();
        std::string expected;
        for (int i = 0; i < nPoll; ++i)
            expected += pxLine;
        EXPECT_EQ(PXFile(*doc), expected);
    }
    const double polled[CASOSPluvioParmSrc::kParmCount] = {1, 123, 456, 1, 0, 1, 0, 1, 0, 1, -1, 12, 3.25, -1.5, 0};
    const CTime sampleTime = pDataSrc->GetParmSrc()->GetParmData(0)->GetSample(-1).GetTime();
    EXPECT_GT(sampleTime, yesterday + CTimeSpan(9 * 3600));
    for (int i = 0; i < CASOSPluvioParmSrc::kParmCount; ++i) {
        const CTimeStampData last = pDataSrc->GetParmSrc()->GetParmData(i)->GetSample(-1);
        EXPECT_EQ(last.GetTime(), sampleTime) << i;
        EXPECT_DOUBLE_EQ(last.GetValue(), polled[i]) << i;
    }
    EXPECT_EQ(gauge.CountEvents("CMD P1"), 2) << ::testing::PrintToString(gauge.Events());
    EXPECT_EQ(gauge.CountEvents("CMD PD"), 2);
    EXPECT_EQ(gauge.CountEvents("CMD PX"), 2);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "asos-pluvio-polled.png");
}

} // namespace
