#pragma once
// What the tests of projects of simulated Pelk loggers share: the hour the
// loggers' memories end before, the application object as the data sources
// and the logger protocol see it, the program's maker of the Modbus output
// settings, the services a project runs with, and the samples of the
// project's data files.

#include "ProjectTestSupport.h"

#include "tests/datasrc/DataFileReaders.h"
#include "tests/datasrc/DataSrcTestDoubles.h"
#include "tests/drivers/korvane/PelkUploadTestSupport.h"

#include "comm/OrraSettings.h"
#include "modbusserver/CModbusOutput.h"
#include "platform/afx/CTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace pelkproject {

// The full hour before the real clock's last one. The storage looks for a
// parameter's newest sample from the real month back, so a logger's memory
// must end close to the real time; the tests pin the schedule clock
// relative to this hour.
inline CTime HourBeforeNow()
{
    constexpr std::time_t kHourSeconds = 3600;
    const std::time_t now = std::time(nullptr);
    return CTime(static_cast<__time64_t>((now / kHourSeconds) * kHourSeconds - kHourSeconds));
}

// The application object as the data sources and the logger protocol see
// it: one acquisition result code, which the log polling sets through the
// Orra settings (9: the logger had no more data) and the data source reads
// through the acquisition services; and the schedule clock, which the test
// pins.
class CLoggerApplication : public datasrctest::CTestAcquisitionServices {
public:
    int GetAcqStatusCode() const override { return GetOrraSettings().GetAcquireResult(); }
    void SetAcqStatusCode(int nCode) override { GetOrraSettings().SetAcquireResult(nCode); }
};

// The program's maker of the Modbus output settings that parameter sources
// keep in their record, registered as at start-up.
struct CModbusOutputRegistration {
    CModbusOutputRegistration() { SetModbusOutputMaker(&MakeModbusOutput); }
    ~CModbusOutputRegistration() { SetModbusOutputMaker(nullptr); }
};

// The program's services a project of simulated loggers runs with: the
// parameter tests' library written and loaded, the program's temporary
// folder made, the schedule clock pinned at the hour before now.
struct CLoggerProjectRig {
    CLoggerProjectRig()
    {
        WriteLibrary(home, SampleGroups(), 6);
        parmDB.Load();
        std::filesystem::create_directories(home.Path() + "~tmp");
        clock.now = hour;
    }

    CScopedTimeZone utc{"UTC"};
    CKorvaneTestShell shell;
    CTestOrraSettings orraSettings;
    datasrctest::CTestAppSettings appSettings;
    CTestParmAlarmFactory alarms;
    CModbusOutputRegistration modbusOutput;
    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices parmServices{parmDB};
    CLoggerApplication clock;
    projecttest::CTestProjectServices project;
    projecttest::CRecordingResponder responder;
    const CTime hour = HourBeforeNow();
};

// Every sample of every monthly data file under the project's data folder,
// by the device unique id in the file's name ("<device>-<parm id>-<data
// NID>-00.qdt"), the parameter told by the data NID; a file of any other
// NID than the logged ones fails the test. A device without samples has no
// entry.
inline std::map<int, std::vector<parmsrctest::StoredSample>> StoredSamplesByDevice(const std::string& dataFolder)
{
    CDWordArray nids;
    pelkuploadtest::FillLoggedNIDs(nids);
    std::map<int, std::vector<parmsrctest::StoredSample>> stored;
    if (!std::filesystem::exists(dataFolder))
        return stored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataFolder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".qdt")
            continue;
        const std::string name = entry.path().filename().string();
        const int nDevice = static_cast<int>(std::strtoul(name.substr(0, name.find('-')).c_str(), nullptr, 16));
        const std::size_t nidAt = name.find('-', name.find('-') + 1) + 1;
        const DWORD nid = static_cast<DWORD>(std::strtoul(name.substr(nidAt, 8).c_str(), nullptr, 16));
        int nParm = -1;
        for (int i = 0; i < nids.GetSize(); ++i) {
            if (nids.GetAt(i) == nid)
                nParm = i;
        }
        if (nParm < 0) {
            ADD_FAILURE() << "data file of no logged parameter: " << entry.path();
            continue;
        }
        for (const StoredRecord& record : ReadStoredRecords(entry.path().string()))
            stored[nDevice].push_back({nParm, record.status, record.time, record.value});
    }
    return stored;
}

} // namespace pelkproject
