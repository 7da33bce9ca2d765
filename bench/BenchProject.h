#pragma once
// A network of Pelk loggers as the program makes one, for the benchmarks
// that save, open and start the program on a large project: each logger of
// kParmsPerDevice parameters in channels of two, interrogated once a day
// far from now, kDevicesPerSite device nodes a site, a storage record per
// logger and the default group. RegisterProgramServices sets up what the
// program registers at start-up for such records (settings, the clock, the
// shipped parameter library, the Modbus output settings, the alarms).

#include "project/CQuorixDoc.h"

#include "alarms/CThresholdAlarmFactory.h"
#include "datasrc/CAcquisitionServices.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CInterrogateSch.h"
#include "datasrc/CParmObj.h"
#include "datasrc/ScheduleClock.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "drivers/base/sampledb/CParmAlarmFactory.h"
#include "modbusserver/CModbusOutput.h"
#include "model/CCreateDevContext.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "model/CParmDB.h"
#include "model/CParmNID.h"
#include "model/ParmLibServices.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"

#include "platform/win/ProgramFolder.h"

#include "bench/BenchScratch.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace benchproject {

constexpr int kPelkTypeCode = 42;
constexpr int kParmsPerDevice = 20;
constexpr int kDevicesPerSite = 20;
constexpr int kChannelParms = 2;

// The application's side of acquisitions: the system clock, no priorities.
class CBenchAcquisitionServices : public CAcquisitionServices {
public:
    int GetAcqStatusCode() const override { return m_nCode; }
    void SetAcqStatusCode(int nCode) override { m_nCode = nCode; }
    void SetAcquirePriority() override {}
    void SetIdlePriority() override {}
    CTime GetCurrentTime() const override { return CTime::GetCurrentTime(); }

private:
    int m_nCode = 0;
};

// The build's copy of the resources: the folder of the benchmark's own
// program, where the build puts its programs and mirrors resources/ beside
// them. As the program folder it takes the lock files and temporary files
// of the projects a benchmark opens, which stay out of the source tree.
inline std::string BuildResourcesFolder()
{
    return (std::filesystem::path(GetExecutablePath()).parent_path() / "").string();
}

// What the program registers at start-up for the records and acquisitions
// of data sources: settings, the clock, the shipped parameter library (read
// from the build's copy of the resources), the Modbus output settings and
// the threshold alarms of the parameter caches, so that the file is one the
// program itself opens. Set up once per run.
inline bool RegisterProgramServices()
{
    static bool ready = [] {
        static CSettingsSet settings;
        SetSettingsServices(&settings);
        static CBenchAcquisitionServices acquisition;
        SetAcquisitionServices(&acquisition);
        static CThresholdAlarmFactory alarms;
        SetParmAlarmFactory(&alarms);
        SetModbusOutputMaker(&MakeModbusOutput);
        ::setenv("QUORIX_HOME", BuildResourcesFolder().c_str(), 1);
        RefreshProgramFolder();
        return LoadParmLibraries();
    }();
    return ready;
}

// A fresh folder per benchmark, removed afterwards.
class CScratch : public CBenchScratch {
public:
    CScratch() : CBenchScratch("quorix-project-bench") {}
};

// Moves a project's data folder aside within its scratch folder, which goes
// at the end of the run, so that the next open finds the month's files
// missing. Removing the folder instead frees its 20,000 inodes a moment
// before the timed open, and ext4 then passes over each just-freed inode
// when it makes a new one: a month's real first open meets no such thing.
inline void MoveDataFolderAside(const std::string& folder)
{
    static int moved = 0;
    std::error_code ignored;
    std::filesystem::rename(folder, folder + ".aside" + std::to_string(++moved), ignored);
}

// The first unit of the library's first groups: one parameter group per
// parameter of a logger.
inline std::vector<DWORD> LoggerNIDs()
{
    std::vector<DWORD> nids;
    for (int g = 0; static_cast<int>(nids.size()) < kParmsPerDevice && g < GetParmDB().GetGroupCount(); ++g) {
        if (GetParmDB().IsValidNID(MakeParmNID(g, 0)))
            nids.push_back(MakeParmNID(g, 0));
    }
    return nids;
}

// Interrogated once a day, at the local time of day twelve hours from now,
// so that nothing falls due while a benchmark runs.
inline bool ScheduleDailyFarFromNow(CInterrogateSchedule* pSchedule)
{
    auto* pDaily = dynamic_cast<CInterrogateSch*>(pSchedule);
    if (pDaily == nullptr)
        return false;
    CInterrogateSch& daily = *pDaily;
    const CTime now = GetScheduleTime();
    const int nSecondOfDay = now.GetHour() * 3600 + now.GetMinute() * 60 + now.GetSecond();
    daily.GetDailySch().SetMode(CDailySch::kModeFixedTimes);
    daily.GetDailySch().SetTime(0, (nSecondOfDay + 12 * 3600) % 86400);
    daily.GetDailySch().SetAllDayMarks(1);
    daily.SetEnabled(TRUE);
    daily.UpdateNextTime();
    return true;
}

// A Pelk logger as the program makes one: its channels of two parameters
// each, its parameter list with unique ids, the default cache size, read
// by interrogation only (no sample or log schedule of its own).
inline std::unique_ptr<CBaseDataSrc> MakeLogger(int nIndex, const std::vector<DWORD>& nids)
{
    DWORD dwDevType = 0;
    std::unique_ptr<CBaseDataSrc> pLogger(CQuorixDoc::NewDataSrcOfTypeCode(kPelkTypeCode, &dwDevType));
    pLogger->createParmSrc();
    auto& parmSrc = static_cast<CPelkParmSrc&>(*pLogger->GetParmSrc());
    CKorvaneConfig& config = *parmSrc.GetKorvaneConfig();
    config.m_wModel = config.m_wFirmware = 800;
    config.m_dwLogInterval = 900;
    for (std::size_t first = 0; first < nids.size(); first += kChannelParms) {
        auto* pChannel = new C420maConfig;
        pChannel->m_ParmNIDs.RemoveAll();
        for (std::size_t k = first; k < first + kChannelParms && k < nids.size(); ++k)
            pChannel->m_ParmNIDs.Add(nids[k]);
        config.m_Channels.Add(pChannel);
    }
    CParmPropPtrArray props;
    for (DWORD nid : nids) {
        parmSrc.GetDevNIDList().Add(nid);
        auto* pProp = new CParmProp;
        pProp->m_dwNID = nid;
        props.Add(pProp);
    }
    if (!pLogger->SetDeviceParmList(props, CBaseDataSrc::kDefaultRingSize))
        return nullptr;
    CString name;
    name.Format("Logger %04d", nIndex + 1);
    pLogger->SetName(name);
    pLogger->SetDevType(dwDevType);
    pLogger->SetDeviceID(static_cast<WORD>(nIndex + 1));
    pLogger->SetDevUniqueID(nIndex + 1);
    pLogger->setSampleInterval(0);
    pLogger->setLogInterval(0);
    if (!ScheduleDailyFarFromNow(pLogger->GetInterrogateSch()))
        return nullptr;
    return pLogger;
}

// The logger's node with an address for each of its parameters.
inline CKiv_DevNode* MakeDeviceNode(int nIndex, const CBaseDataSrc& logger)
{
    auto* pNode = new CKiv_DevNode(logger.GetDevType(), 0);
    pNode->SetName(logger.GetName());
    pNode->SetDataSrcIdx(nIndex);
    pNode->m_nSensorUID = nIndex + 1;
    for (int p = 0; p < logger.GetParmObjCount(); ++p)
        pNode->AddParmAddr(nIndex, p);
    return pNode;
}

// A project of nDevices loggers at path, not yet saved, with a storage
// record for each logger; null when a logger cannot be made.
inline std::unique_ptr<CQuorixDoc> BuildProject(const std::string& path, int nDevices)
{
    auto pDoc = std::make_unique<CQuorixDoc>();
    pDoc->SetPathName(path.c_str(), FALSE);
    pDoc->m_strProjectName = "Network";
    const std::vector<DWORD> nids = LoggerNIDs();
    if (static_cast<int>(nids.size()) != kParmsPerDevice)
        return nullptr;
    CKiv2_SiteObj* pSite = nullptr;
    for (int i = 0; i < nDevices; ++i) {
        std::unique_ptr<CBaseDataSrc> pLogger = MakeLogger(i, nids);
        if (!pLogger)
            return nullptr;
        if (i % kDevicesPerSite == 0) {
            pSite = new CKiv2_SiteObj;
            CString name;
            name.Format("Site %02d", i / kDevicesPerSite + 1);
            pSite->SetName(name);
            pSite->SetSiteID(i / kDevicesPerSite + 1);
            pDoc->m_SiteArray.Add(pSite);
        }
        pSite->AddDevNode(MakeDeviceNode(i, *pLogger));
        pDoc->m_DataSrcArray.Add(pLogger.release());
        pDoc->m_StorageArray.Add(new CDataStorage);
    }
    pDoc->m_GroupArray.ResetToDefault(pDoc->m_DataSrcArray);
    pDoc->m_SiteWebInfoArray.SetSizeEmpty(pDoc->GetDataSrcCount());
    return pDoc;
}

} // namespace benchproject
