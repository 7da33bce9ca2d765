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
#include <set>
#include <string>

namespace sonderoad_test {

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
                                                MakeProjectWithComputerSensor("Sonde.qpr", 0x140000, "Sonde")));
        ASSERT_NO_FATAL_FAILURE(AddSonde());
    }

    void WriteSondeLog(int nRecords) const
    {
        pc6test::WritePC6File(sondeFile, std::string("--codes ") + kSondeCodes + " --series " +
                                             std::to_string(nRecords));
    }

    // The sonde as the new-device wizard leaves it, on COM3 in unattended
    // sampling with the two parameters chosen; the project saved and
    // opened again.
    void AddSonde()
    {
        auto* pSonde = new CSondeDataSrc;
        pSonde->createParmSrc();
        pSonde->SetName("Lake sonde");
        pSonde->SetDevUniqueID(kSondeDevUniqueID);
        CCommPortInfo portInfo;
        portInfo.SetDefaultsDataSrc(kSondeCom - 1);
        portInfo.SetBaudRate(9600);
        pSonde->SetPortInfo(portInfo);
        auto* pSource = dynamic_cast<CSondeParmSrc*>(pSonde->GetParmSrc());
        ASSERT_NE(pSource, nullptr);
        CDWordArray nids;
        for (DWORD nid : {kSondeWaterTemp, kSondePH})
            nids.Add(nid);
        pSource->GetParmMap().SetDeviceNIDs(nids);
        ASSERT_TRUE(pSonde->SetDeviceParmNIDList(nids, 64)) << DiagText();
        doc->m_DataSrcArray.Add(pSonde);
        ASSERT_TRUE(doc->OnSaveDocument(projectPath.c_str()));
        ASSERT_NE(Reopen(), nullptr) << DiagText();
    }

    // Every stored record of the sonde in June 2020, the month of its log,
    // by parameter file.
    std::map<std::string, std::vector<StoredRecord>> StoredRecords() const
    {
        std::map<std::string, std::vector<StoredRecord>> byFile;
        for (const fs::path& file : FilesStartingWith(UsersFolder() / "Sonde.Data" / "2020" / "06", ""))
            byFile[fs::relative(file, UsersFolder()).string()] = ReadStoredRecords(file.string());
        return byFile;
    }

    // Each parameter's file holds the first nRecords records once each, with
    // the values the sonde logged: water temperature in the first channel,
    // pH in the second.
    void ExpectStoredOnce(long nRecords)
    {
        const auto byFile = StoredRecords();
        std::string names;
        for (const auto& entry : byFile)
            names += entry.first + " ";
        ASSERT_EQ(byFile.size(), 2U) << names;
        std::set<float> firstValues;
        for (const auto& [file, records] : byFile) {
            ASSERT_EQ(records.size(), static_cast<size_t>(nRecords)) << file;
            for (long i = 0; i < nRecords; ++i)
                EXPECT_EQ(records[static_cast<size_t>(i)].time, SondeSeriesTime(i).GetTime()) << file << " " << i;
            firstValues.insert(static_cast<float>(records.back().value));
        }
        EXPECT_EQ(firstValues, (std::set<float>{pc6test::SeriesValue(nRecords - 1, 0),
                                                pc6test::SeriesValue(nRecords - 1, 1)}));
    }

    std::string sondeFile;
};

TEST_F(SondeRoadTest, InterrogateAllStoresTheSondeLogAndThenOnlyItsNewRecords)
{
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    InterrogateAll();
    EXPECT_TRUE(device.HasEvent("MENU UPLOAD")) << DiagText();
    ExpectStoredOnce(40);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "sonde-interrogated.png");

    WriteSondeLog(55);
    InterrogateAll();
    // The second upload's window starts a second after the newest stored
    // record.
    EXPECT_TRUE(device.HasEvent("WINDOW TIME 09:45:01")) << testing::PrintToString(device.Events());
    ExpectStoredOnce(55);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "sonde-interrogated-again.png");
}

} // namespace sonderoad_test
