// A multi-channel 4-20 mA data source interrogated by the user, its logger
// played by tests/sim/analog_sim.py: the upload stores the logged values,
// and those whose time lies outside the data source's own filter window
// (time-window mode, a real daily window) carry the deleted mark.

#include "DataSrcTestDoubles.h"

#include "datasrc/CDailySch.h"
#include "datasrc/CFilter.h"
#include "datasrc/CKorvaneDataSrc.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CMulti420maParmSrc.h"

#include "comm/CCommConnection.h"
#include "model/CCreateDevContext.h"
#include "model/CKVParm.h"
#include "model/CParmNID.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/OrraTestRig.h"
#include "tests/core/ScopedTimeZone.h"
#include "tests/drivers/base/ParmSrcTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr int kComNumber = 62;

int32_t LoggerSeconds(int year, int month, int day, int hour, int minute)
{
    struct tm fields {};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    return static_cast<int32_t>(timegm(&fields));
}

void WriteRecords(const std::string& path, const std::vector<std::pair<int32_t, float>>& records)
{
    std::ofstream out(path, std::ios::binary);
    for (const auto& [stamp, value] : records) {
        out.write(reinterpret_cast<const char*>(&stamp), 4);
        out.write(reinterpret_cast<const char*>(&value), 4);
    }
}

class AnalogDataSrc : public ::testing::Test {
protected:
    AnalogDataSrc()
    {
        WriteLibrary(home, SampleGroups(), 6);
        parmDB.Load();
        std::filesystem::create_directories(home.Path() + "~tmp");
    }

    CKorvaneTestShell shell;
    CTestOrraSettings orraSettings;
    datasrctest::CTestAppSettings settings;
    datasrctest::CTestAcquisitionServices services;
    CTestParmAlarmFactory alarms;
    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices parmServices{parmDB};
    CSimProcess sim;
};

TEST_F(AnalogDataSrc, UploadMarksValuesOutsideTheFilterWindowDeleted)
{
    CScopedTimeZone utc("UTC");
    services.now = CTime(2026, 6, 4, 9, 0, 0);
    struct {
        int nStart;
        int nEnd;
        std::vector<int> hours;
        std::vector<bool> deleted;
    } const cases[] = {
        {8 * 3600, 17 * 3600, {7, 12, 20}, {true, false, true}},
        {22 * 3600, 6 * 3600, {5, 12, 23}, {false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nStart / 3600);
        std::vector<std::pair<int32_t, float>> records;
        for (int nHour : c.hours)
            records.emplace_back(LoggerSeconds(2026, 6, 3, nHour, 0), static_cast<float>(nHour));
        const std::string logFile = home.Path() + "logger.mem";
        WriteRecords(logFile, records);
        std::string error;
        ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/analog_sim.py",
                              {"--device", "addr=1,model=7400,ver=3/3,logfile=" + logFile + ",recsize=8"}, error))
            << error;
        CScopedComPort port(kComNumber, sim.PtyPath());

        CMulti420maDataSrc dataSrc;
        dataSrc.createParmSrc();
        auto& source = static_cast<CMulti420maParmSrc&>(*dataSrc.GetParmSrc());
        CKorvaneConfig& config = *source.GetKorvaneConfig();
        auto* pChannel = new C420maConfig;
        pChannel->m_ParmNIDs.RemoveAll();
        pChannel->m_ParmNIDs.Add(MakeParmNID(2, 0));
        config.m_Channels.Add(pChannel);
        config.m_wHardwareRev = 3;
        config.m_wFirmware = 800;
        config.SetLoggerAttached(FALSE); // the logger logs: interrogations upload
        CDWordArray nids;
        nids.Add(MakeParmNID(2, 0));
        source.GetDevNIDList().Copy(nids); // the logger's list, before the data source asks for its parameters
        ASSERT_TRUE(dataSrc.SetDeviceParmNIDList(nids, 8));
        ASSERT_EQ(source.GetParmRefs().GetSize(), 1);
        source.GetParmRefs().GetAt(0)->SetUnitID(1);
        CCommPortInfo info;
        info.SetPortIndex(kComNumber - 1);
        info.SetBaudRate(9600);
        source.CopyPortInfo(info);
        source.GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));

        // No poll is due: the user's interrogation uploads.
        dataSrc.setSampleInterval(0);
        dataSrc.setLogInterval(0);
        CFilter& filter = *dataSrc.GetFilter();
        filter.SetEnabled(CFilter::TimeWindowMode);
        dynamic_cast<CDailySch&>(filter.GetWindow()).SetWindow(c.nStart, c.nEnd);

        parmsrctest::CTestSampleStorage storage;
        CInterogateDevContext context;
        context.m_bManual = 1;
        context.m_pDataSrc = &dataSrc;
        context.m_pDataStorage = &storage;
        context.m_pszProject = "/tmp/analog.qpr";
        ASSERT_TRUE(dataSrc.interrogateDevData(&context)) << shell.diag;
        ASSERT_EQ(storage.stored.size(), c.hours.size()) << shell.diag;
        for (size_t i = 0; i < c.hours.size(); ++i) {
            SCOPED_TRACE(c.hours[i]);
            EXPECT_DOUBLE_EQ(storage.stored[i].value, c.hours[i]);
            EXPECT_EQ((storage.stored[i].status & CTimeStampData::kDeleted) != 0, c.deleted[i]);
        }
        sim.Stop();
    }
}

} // namespace
