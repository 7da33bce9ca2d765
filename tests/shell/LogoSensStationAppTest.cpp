// A LogoSens station, which no wizard page creates, in a project file made
// and saved by the program, read in the running program against the
// station of tests/sim/ott_sim.py on COM5: File > Open Project opens the
// project, Project > Interrogate All stores both channels' logs, and a
// second Interrogate All after the station logged another day stores only
// the new entries.

#include "MenuBarClicks.h"
#include "QuorixAppFixture.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "core/CTimeStampData.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/COTTDataSrc.h"
#include "drivers/instruments/ott/CLogoSensParmSrc.h"
#include "model/CCreateDevContext.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "model/CParmNID.h"
#include "platform/ui/CommonDialogs.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/EventWait.h"
#include "tests/support/Screenshot.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr DWORD kTypeLogoSens = 0x10185;
constexpr int kLogoSensComNumber = 5;

// Local midnight nDaysAgo days before today: the storage looks for the
// newest sample in this year and the last.
CTime LogoSensMidnight(int nDaysAgo)
{
    const CTime day = CTime::GetCurrentTime() - CTimeSpan(nDaysAgo, 0, 0, 0);
    return CTime(day.GetYear(), day.GetMonth(), day.GetDay(), 0, 0, 0);
}

// A day of a channel: the records that say how its entries decode (ten
// minutes apart, no decimals), records of no meaning to the program, then
// a run of hex digits. The link takes the first block of an upload as
// records only, so the fillers push the run into the next block.
std::string LogoSensDay(int nDaysAgo, const std::string& hex)
{
    const CTime day = LogoSensMidnight(nDaysAgo);
    std::string fillers;
    for (int i = 0; i < 80; ++i)
        fillers += R"("K99filler...", )";
    return R"({"date": ")" + std::string(day.Format("%Y-%m-%d").GetString()) +
           R"(", "items": ["K10001000 0 ", "K20        0", "K18 00 10 00", ")" +
           std::string(day.Format("K30 %d %m %y").GetString()) + R"(", )" + fillers + R"({"hex": ")" + hex +
           R"("}]})";
}

std::string LogoSensFixture(const std::string& channel1, const std::string& channel2)
{
    return R"({"config_parts": ["K011LAKE    K012STATION K05        2K061   0   1K061   0   2"],
               "cr_after_k23": true, "records": {"1": [)" + channel1 + R"(], "2": [)" + channel2 + "]}}";
}

class LogoSensStationAppTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        fixture = home.Path() / "logosens.json";
        std::ofstream(fixture) << LogoSensFixture(LogoSensDay(3, "000100020003"), LogoSensDay(3, "000A000B000C"));
        std::string error;
        ASSERT_TRUE(station.Start(QUORIX_SOURCE_DIR "/tests/sim/ott_sim.py", {"--fixture", fixture.string()}, error))
            << error;
        port = std::make_unique<CScopedComPort>(kLogoSensComNumber, station.PtyPath());
        projectPath = MakeProject("Lake.qpr");
    }

    // The fixture: the project with a two-channel LogoSens on COM5, as the
    // station's records describe it, made and saved by the program.
    void MakeLogoSensProject()
    {
        UseShortOttTimings();
        ASSERT_TRUE(Start({projectPath.string()}));
        CQuorixDoc* doc = OpenDoc();
        ASSERT_NE(doc, nullptr);
        CCommPortInfo portInfo;
        portInfo.SetDefaultsOTT(kLogoSensComNumber - 1);
        CCommOption chain;
        chain.AddConnection(new CCommConnection(CONN_DIRECT));
        auto dataSrc = std::make_unique<CLogoSensDataSrc>();
        dataSrc->SetDevType(kTypeLogoSens);
        dataSrc->createParmSrc();
        dataSrc->SetPortInfo(portInfo);
        dataSrc->SetCommOption(chain);
        auto* pSource = dynamic_cast<CLogoSensParmSrc*>(dataSrc->GetParmSrc());
        ASSERT_NE(pSource, nullptr);
        pSource->GetConfig().m_nChannelCount = 2;
        CDWordArray nids;
        nids.Add(MakeParmNID(3, 0));
        nids.Add(MakeParmNID(18, 0));
        CCreateDevContext context;
        context.m_dwDevNID = kTypeLogoSens;
        context.m_strName = "Lake station";
        context.m_nIntervalSec = 600;
        CBaseParmSrc::buildParmPropList(context.m_ParmProps, nids);
        ASSERT_TRUE(doc->AddNewDataSrc(dataSrc.get(), &context)) << ::testing::PrintToString(Messages());
        CBaseDataSrc* pAdded = dataSrc.release();
        pAdded->GetInterrogateSch()->SetEnabled(FALSE);
        auto* pNode = new CKiv_DevNode;
        pNode->SetDataSrcIdx(0);
        doc->m_SiteArray.GetSiteAt(0)->AddDevNode(pNode);
        ASSERT_TRUE(doc->OnSaveDocument(projectPath.c_str()));
        EndApp();
    }

    void InterrogateAll(CQuorixDoc& doc)
    {
        ASSERT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixDoc::kCmdInterrogateAll), "");
        ASSERT_TRUE(WaitFor([&] { return !doc.m_bAcquiringData; })) << DiagText();
    }

    CTimeStampData LastStored(CQuorixDoc& doc, int i) const
    {
        return doc.GetStorage(0)->FindParmLastLogData(projectPath.c_str(), *doc.GetDataSrc(0), i);
    }

    fs::path fixture;
    CSimProcess station;
    std::unique_ptr<CScopedComPort> port;
    fs::path projectPath;
};

TEST_F(LogoSensStationAppTest, OpenedProjectIsInterrogatedTwice)
{
    ASSERT_NO_FATAL_FAILURE(MakeLogoSensProject());

    ASSERT_TRUE(Start({"/nodoc"}));
    app->m_pMainWnd->m_hWnd->resize(1000, 700);
    responder.ExpectCommonDialog([&](CCommonDialog& dialog) {
        static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(projectPath.c_str())});
        return static_cast<int>(IDOK);
    });
    ASSERT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixApp::ID_OPEN_PROJECT), "");
    CQuorixDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    ASSERT_EQ(doc->GetDataSrc(0)->GetParmObjCount(), 2);
    responder.ClearMessageBoxes();

    ASSERT_NO_FATAL_FAILURE(InterrogateAll(*doc));
    const CTime day = LogoSensMidnight(3);
    EXPECT_EQ(LastStored(*doc, 0).GetTime(), day + CTimeSpan(1200)) << DiagText();
    EXPECT_DOUBLE_EQ(LastStored(*doc, 0).GetValue(), 3.0);
    EXPECT_EQ(LastStored(*doc, 1).GetTime(), day + CTimeSpan(1200));
    EXPECT_DOUBLE_EQ(LastStored(*doc, 1).GetValue(), 12.0);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "logosens-interrogated.png");

    std::ofstream(fixture, std::ios::trunc) << LogoSensFixture(
        LogoSensDay(3, "000100020003") + "," + LogoSensDay(2, "000400050006"),
        LogoSensDay(3, "000A000B000C") + "," + LogoSensDay(2, "000D000E000F"));
    ASSERT_NO_FATAL_FAILURE(InterrogateAll(*doc));
    const CTime later = LogoSensMidnight(2);
    EXPECT_EQ(LastStored(*doc, 0).GetTime(), later + CTimeSpan(1200)) << DiagText();
    EXPECT_DOUBLE_EQ(LastStored(*doc, 0).GetValue(), 6.0);
    EXPECT_EQ(LastStored(*doc, 1).GetTime(), later + CTimeSpan(1200));
    EXPECT_DOUBLE_EQ(LastStored(*doc, 1).GetValue(), 15.0);
    // The second upload of each channel starts on the day of its newest
    // stored entry.
    const std::string resume = "CMD F0010D" + std::string(day.Format("%d%m%y").GetString());
    EXPECT_EQ(station.CountEvents(resume), 2) << ::testing::PrintToString(station.Events());
}

} // namespace
