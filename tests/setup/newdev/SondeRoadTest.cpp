// A YSI 6-series sonde in unattended sampling in the running program,
// played by tests/sim/sonde6000_sim.py on COM3: a project of one site whose
// sonde logs water temperature and pH. Project > Interrogate All walks the
// sonde's menus, receives its log by Kermit from a real gkermit and stores
// it; after the sonde logged more, a second Interrogate All stores only the
// new records. Screenshot of the program after each.

#include "DeviceRoadSupport.h"

#include "datasrc/CSondeDataSrc.h"
#include "drivers/instruments/sondes/CSondeParmSrc.h"
#include "tests/datasrc/DataFileReaders.h"
#include "tests/drivers/instruments/PC6TestFiles.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace devroad_test;

constexpr int kSondeCom = 3;
constexpr DWORD kSondeWaterTemp = 0x30000;
constexpr DWORD kSondePH = 0x120000;
// The parameter codes the sonde writes into its file for the two.
const char* const kSondeCodes = "10,57";
const char* const kSondeRow = "1|06/01/20|00:00|06/30/20|00:00|15|SITE.DAT";
constexpr int kSondeDevUniqueID = 41;

CTime SondeSeriesTime(long nIndex)
{
    return CTime(2020, 6, 1, 0, 0, 0) + CTimeSpan(static_cast<__time64_t>(nIndex) * pc6test::kSeriesStep);
}

class SondeRoadTest : public DeviceRoadTest {
protected:
    void SetUp() override
    {
        DeviceRoadTest::SetUp();
        sondeFile = (home.Path() / "sonde.dat").string();
        WriteSondeLog(40);
        ASSERT_NO_FATAL_FAILURE(StartWithDevice(QUORIX_SOURCE_DIR "/tests/sim/sonde6000_sim.py",
                                                {"--upload-file", sondeFile, "--row", kSondeRow}, kSondeCom,
                                                MakeSondeProject("Sonde.qpr")));
    }

    void WriteSondeLog(int nRecords) const
    {
        pc6test::WritePC6File(sondeFile, std::string("--codes ") + kSondeCodes + " --series " +
                                             std::to_string(nRecords));
    }

    // The project as the new-device wizard leaves it: the site, the
    // computer with its sensor entry, and the sonde on COM3 in unattended
    // sampling with the two parameters chosen.
    fs::path MakeSondeProject(const char* name)
    {
        const fs::path path = MakeProjectWithComputerSensor(name, 0x140000, "Sonde");
        CQuorixDoc project;
        EXPECT_TRUE(project.OnOpenDocument(path.c_str()));
        auto* pSonde = new CSondeDataSrc;
        pSonde->createParmSrc();
        pSonde->SetName("Lake sonde");
        pSonde->SetDevUniqueID(kSondeDevUniqueID);
        CCommPortInfo portInfo;
        portInfo.SetDefaultsDataSrc(kSondeCom - 1);
        portInfo.SetBaudRate(9600);
        pSonde->SetPortInfo(portInfo);
        auto* pSource = dynamic_cast<CSondeParmSrc*>(pSonde->GetParmSrc());
        EXPECT_NE(pSource, nullptr);
        CDWordArray nids;
        for (DWORD nid : {kSondeWaterTemp, kSondePH})
            nids.Add(nid);
        pSource->GetParmMap().SetDeviceNIDs(nids);
        EXPECT_TRUE(pSonde->SetDeviceParmNIDList(nids, 64));
        project.m_DataSrcArray.Add(pSonde);
        EXPECT_TRUE(project.OnSaveDocument(path.c_str()));
        return path;
    }

    // Every stored record of the sonde, by parameter file and time.
    std::map<std::string, std::vector<LONG>> StoredRecords() const
    {
        std::map<std::string, std::vector<LONG>> byFile;
        for (const fs::path& file : FilesStartingWith(UsersFolder() / "Sonde.Data", "")) {
            for (const StoredRecord& rec : ReadStoredRecords(file.string()))
                byFile[file.filename().string()].push_back(rec.time);
        }
        return byFile;
    }

    // Each parameter's file holds the first nRecords records once each.
    void ExpectStoredOnce(long nRecords) const
    {
        const auto byFile = StoredRecords();
        ASSERT_EQ(byFile.size(), 2U) << testing::PrintToString(byFile);
        for (const auto& [file, times] : byFile) {
            ASSERT_EQ(times.size(), static_cast<size_t>(nRecords)) << file;
            for (long i = 0; i < nRecords; ++i)
                EXPECT_EQ(times[static_cast<size_t>(i)], SondeSeriesTime(i).GetTime()) << file << " record " << i;
        }
    }

    std::string sondeFile;
};

TEST_F(SondeRoadTest, InterrogateAllStoresTheSondeLogAndThenOnlyItsNewRecords)
{
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    InterrogateAll();
    EXPECT_TRUE(device.HasEvent("MENU UPLOAD")) << DiagText();
    const CTimeStampData temperature = StoredLast(0, 0);
    EXPECT_EQ(temperature.GetTime(), SondeSeriesTime(39)) << DiagText();
    EXPECT_FLOAT_EQ(static_cast<float>(temperature.GetValue()), pc6test::SeriesValue(39, 0));
    EXPECT_FLOAT_EQ(static_cast<float>(StoredLast(0, 1).GetValue()), pc6test::SeriesValue(39, 1));
    ExpectStoredOnce(40);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "sonde-interrogated.png");

    WriteSondeLog(55);
    InterrogateAll();
    // The second upload's window starts a second after the newest stored
    // record.
    EXPECT_TRUE(device.HasEvent("WINDOW TIME 09:45:01")) << testing::PrintToString(device.Events());
    EXPECT_EQ(StoredLast(0, 0).GetTime(), SondeSeriesTime(54)) << DiagText();
    ExpectStoredOnce(55);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "sonde-interrogated-again.png");
}

} // namespace
