// The OTT level sensors added through the new-device wizard in the running
// program, each simulated by tests/sim/ott_sim.py on a COM port of its own:
// the Orphimedes on COM3, then the Nimbus on COM4. The Summary detects the
// sensor, Finish adds it; the project saved and opened again lists it in
// its run view; Project > Interrogate All stores its log, and after the
// sensor logged more a second one stores only the new samples.

#include "NewDevWizTestSupport.h"

#include "tests/shell/MenuBarClicks.h"
#include "tests/shell/QuorixAppFixture.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/EventWait.h"

#include "core/CTimeStampData.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CScheduler.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "shell/CRunDevOpView.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace newdevwiz_test;

using OTTAppBytes = std::vector<BYTE>;

std::string OTTAppHex(const OTTAppBytes& bytes)
{
    std::string out;
    char digits[3];
    for (BYTE b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        out += digits;
    }
    return out;
}

OTTAppBytes OTTAppHeader(const CTime& day, int nHour, int nIntervalIndex, int nNext = -1)
{
    OTTAppBytes header = {0xFF, static_cast<BYTE>(day.GetYear() % 100), static_cast<BYTE>(day.GetMonth()),
                          static_cast<BYTE>(day.GetDay()), static_cast<BYTE>(nHour), 0};
    if (nNext >= 0) { // an Orphimedes block: the next block's offset
        header.insert(header.end(), {static_cast<BYTE>(nNext >> 8), static_cast<BYTE>(nNext & 0xFF),
                                     static_cast<BYTE>(nIntervalIndex), 0});
    } else {
        header.insert(header.end(), {0, 0, static_cast<BYTE>(nIntervalIndex), 0, 0});
    }
    return header;
}

// The sensor's memory: hourly values of one day from 01:00 to nLastHour,
// each the hour times ten.
struct OTTLevelDevice {
    DWORD dwType;
    const char* name;
    int nCom;
    std::string (*fixture)(const CTime& day, int nLastHour);
};

std::string OrphiAppFixture(const CTime& day, int nLastHour)
{
    OTTAppBytes image(16386, 0);
    BYTE* base = image.data() + 2;
    base[25] = 3; // values as they stand
    base[67] = 100;
    OTTAppBytes block = OTTAppHeader(day, 1, 4 /* an hour */, 0);
    for (int nHour = 1; nHour <= nLastHour; ++nHour)
        block.insert(block.end(), {0xFE, 0, static_cast<BYTE>(nHour * 10)});
    block.push_back(0xFF);
    std::copy(block.begin(), block.end(), base + 100);

    OTTAppBytes raw(33, 0);
    const std::string id = "LAKE      0000";
    std::copy(id.begin(), id.end(), raw.begin());
    raw[14] = 4;
    raw[20] = 0x20; // unit 2
    raw[21] = 0xFF;
    raw[22] = 0xFB; // no current reading
    raw[32] = 12;
    return "{\"config_parts\": [\"K80010203004\"], \"raw_block\": \"" + OTTAppHex(raw) + "\", \"image\": \"" +
           OTTAppHex(image) + "\"}";
}

std::string NimbusAppFixture(const CTime& day, int nLastHour)
{
    char dates[32];
    std::snprintf(dates, sizeof dates, "K25 %02d %02d %02dK26 %02d %02d %02d", day.GetDay(), day.GetMonth(),
                  day.GetYear() % 100, day.GetDay(), day.GetMonth(), day.GetYear() % 100);
    const std::string text = std::string("K012RIVER1  K011        K85 00000000K80010203004K05 00000001K061 00 0001"
                                         "K28 05 12 09K24 13 45 30") +
                             dates;
    OTTAppBytes raw(58, 0);
    const std::string id = "RIVER1    0000";
    std::copy(id.begin(), id.end(), raw.begin());
    raw[14] = 12;   // an hour
    raw[21] = 0x20; // unit 2: no erase to ask about
    raw[57] = 204;
    OTTAppBytes log = OTTAppHeader(day, 0, 12);
    for (int nHour = 1; nHour <= nLastHour; ++nHour)
        log.insert(log.end(), {0xFE, 0, static_cast<BYTE>(nHour * 10)});
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", day.GetYear(), day.GetMonth(), day.GetDay());
    return "{\"config_parts\": [\"" + text + "\"], \"raw_block\": \"" + OTTAppHex(raw) +
           "\", \"f1003_length\": 47, \"log\": {\"0\": [{\"date\": \"" + date + "\", \"hex\": \"" + OTTAppHex(log) +
           "\"}]}}";
}

class OTTLevelSensorAppTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        const CTime now = CTime::GetCurrentTime();
        yesterday = CTime(now.GetYear(), now.GetMonth(), now.GetDay() - 1, 0, 0, 0);
        projectPath = MakeProject("Levels.qpr");
        UseShortOttTimings();
        ASSERT_TRUE(Start({projectPath.string()}));
        app->m_pMainWnd->m_hWnd->resize(1000, 700);
        doc = OpenDoc();
        ASSERT_NE(doc, nullptr);
        responder.ClearMessageBoxes();
    }

    // Written beside and renamed: the simulator rereads the file whenever
    // it changes and must never see half of it.
    static void WriteFixture(const fs::path& path, const std::string& json)
    {
        const fs::path temporary = path.string() + ".new";
        std::ofstream(temporary, std::ios::trunc) << json;
        fs::rename(temporary, path);
    }

    void StartSensor(const OTTLevelDevice& device)
    {
        fixture = home.Path() / (std::string(device.name) + ".json");
        WriteFixture(fixture, device.fixture(yesterday, 6));
        sims.push_back(std::make_unique<CSimProcess>());
        std::string error;
        ASSERT_TRUE(sims.back()->Start(QUORIX_SOURCE_DIR "/tests/sim/ott_sim.py", {"--fixture", fixture.string()},
                                       error))
            << error;
        ports.push_back(std::make_unique<CScopedComPort>(device.nCom, sims.back()->PtyPath()));
    }

    static CRunDevOpView* RunView(CQuorixDoc& project)
    {
        POSITION pos = project.GetFirstViewPosition();
        while (pos != nullptr)
            if (auto* view = dynamic_cast<CRunDevOpView*>(project.GetNextView(pos)))
                return view;
        return nullptr;
    }

    static bool WaitFor(const std::function<bool()>& condition)
    {
        return quorix_test::WaitUntil(condition, 120000);
    }

    // The wizard's road for the device on its port, up to Finish.
    void AddThroughTheWizard(const OTTLevelDevice& device)
    {
        responder.ExpectWindow([&](CWnd& window) {
            ChooseDevice(window, device.dwType);
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizDevDescPg::IDD);
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizCommConnPg::IDD);
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizCommPortPg::IDD);
            CUserInput::Choose(ActivePage(window), CNewDevWizCommPortPg::IDC_PORT, device.nCom - 1);
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD);
            Screenshot(window, (std::string("ott-") + device.name + "-summary").c_str());
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD) << DiagText();
            Screenshot(window, (std::string("ott-") + device.name + "-detected").c_str());
            Press(window, kFinish);
        });
        const int nBefore = doc->GetDataSrcCount();
        EXPECT_EQ(doc->AddNewDevice(), 1) << DiagText();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        ASSERT_EQ(doc->GetDataSrcCount(), nBefore + 1);
    }

    // The bytes of the device's data files: they grow by one record per
    // stored sample.
    static std::uintmax_t DataBytes(const fs::path& folder)
    {
        std::uintmax_t total = 0;
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".qdt")
                total += entry.file_size();
        return total;
    }

    CTimeStampData LastStored(int nDevice) const
    {
        return doc->GetStorage(nDevice)->FindParmLastLogData(projectPath.c_str(), *doc->GetDataSrc(nDevice), 0);
    }

    CTime yesterday;
    fs::path projectPath;
    fs::path fixture;
    CQuorixDoc* doc = nullptr;
    std::vector<std::unique_ptr<CSimProcess>> sims;
    std::vector<std::unique_ptr<CScopedComPort>> ports;
};

TEST_F(OTTLevelSensorAppTest, LevelSensorsAreDetectedAddedAndInterrogated)
{
    const OTTLevelDevice devices[] = {
        {0x10180, "orphimedes", 3, &OrphiAppFixture},
        {0x10182, "nimbus", 4, &NimbusAppFixture},
    };
    std::vector<fs::path> fixtures;
    for (const OTTLevelDevice& device : devices) {
        SCOPED_TRACE(device.name);
        ASSERT_NO_FATAL_FAILURE(StartSensor(device));
        fixtures.push_back(fixture);
        ASSERT_NO_FATAL_FAILURE(AddThroughTheWizard(device));
        EXPECT_TRUE(Messages().empty()) << Messages().front();
        CBaseDataSrc* pAdded = doc->GetDataSrc(doc->GetDataSrcCount() - 1);
        EXPECT_EQ(pAdded->GetParmObjCount(), 1);
        auto* pNode = new CKiv_DevNode;
        pNode->SetDataSrcIdx(doc->GetDataSrcCount() - 1);
        doc->m_SiteArray.GetSiteAt(0)->AddDevNode(pNode);
    }
    EXPECT_EQ(doc->GetDataSrc(0)->GetDevType(), 0x120000u);
    EXPECT_EQ(doc->GetDataSrc(1)->GetDevType(), 0x120002u);
    ASSERT_TRUE(doc->OnSaveDocument(projectPath.c_str()));

    app->CloseAllDocuments(TRUE);
    doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(projectPath.c_str()));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetDataSrcCount(), 2);
    CRunDevOpView* view = RunView(*doc);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitFor([&] { return view->IsInitialised(); }));
    // The view shows the current device, its one level.
    EXPECT_EQ(view->GetShownParmCount(), 1);

    // Interrogate All stores each sensor's six hours.
    responder.ClearMessageBoxes();
    const fs::path dataFolder = projectPath.parent_path();
    ASSERT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixDoc::kCmdInterrogateAll), "");
    ASSERT_TRUE(WaitFor([&] {
        return LastStored(0).GetTime() == yesterday + CTimeSpan(6 * 3600) &&
               LastStored(1).GetTime() == yesterday + CTimeSpan(6 * 3600);
    })) << DiagText().substr(DiagText().size() > 6000 ? DiagText().size() - 6000 : 0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(LastStored(i).GetTime().GetTime(), yesterday.GetTime() + 6 * 3600);
        EXPECT_DOUBLE_EQ(LastStored(i).GetValue(), 60.0);
    }
    const std::uintmax_t nFirstBytes = DataBytes(dataFolder);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "ott-levels-interrogated.png");

    // Both sensors log three more hours; the second interrogation stores
    // those only.
    for (size_t i = 0; i < 2; ++i)
        WriteFixture(fixtures[i], devices[i].fixture(yesterday, 9));
    ASSERT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixDoc::kCmdInterrogateAll), "");
    ASSERT_TRUE(WaitFor([&] {
        return LastStored(0).GetTime() == yesterday + CTimeSpan(9 * 3600) &&
               LastStored(1).GetTime() == yesterday + CTimeSpan(9 * 3600);
    })) << DiagText().substr(DiagText().size() > 6000 ? DiagText().size() - 6000 : 0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(LastStored(i).GetTime().GetTime(), yesterday.GetTime() + 9 * 3600);
        EXPECT_DOUBLE_EQ(LastStored(i).GetValue(), 90.0);
    }
    // Six new records in all, three in each sensor's own file, of a data
    // file's 16 bytes (status, time and value) each; the twelve of the
    // first run were not stored again.
    constexpr std::uintmax_t kStoredRecordBytes = 16;
    const std::uintmax_t nSecondBytes = DataBytes(dataFolder);
    EXPECT_EQ(nSecondBytes - nFirstBytes, 6 * kStoredRecordBytes) << nFirstBytes << " " << nSecondBytes;
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "ott-levels-interrogated-again.png");
}

} // namespace
