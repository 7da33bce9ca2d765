#pragma once
// What the benchmarks that upload a simulated Pelk logger share: the
// parameter NIDs of the parameter tests' sample library, a data source of
// those three parameters whose data files receive the samples, and the
// logger's channels.

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "drivers/korvane/C420maConfig.h"
#include "drivers/korvane/CKorvaneConfig.h"

#include "datasrc/CBaseDataSrcLogView.h"
#include "drivers/korvane/CPelkParmSrc.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "tests/model/ParmTestSupport.h"
#include "tests/sim/SimProcess.h"

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

namespace benchpelk {

// Temperature in C and K, battery.
inline const DWORD kCelsius = MakeParmNID(0, 0);
inline const DWORD kKelvin = MakeParmNID(0, 2);
inline const DWORD kVolt = MakeParmNID(2, 0);

class CLoggerDataSrc : public CBaseDataSrc {
public:
    CLoggerDataSrc(int nDevUniqueID, LPCTSTR name)
    {
        SetDevUniqueID(nDevUniqueID);
        SetName(name);
        int nUniqueID = 1;
        for (DWORD nid : {kCelsius, kKelvin, kVolt}) {
            auto parm = std::make_unique<CParmObj>();
            parm->SetUniqueID(nUniqueID++);
            parm->SetDevParmNID(nid);
            parm->SetParmNID(nid);
            parm->SetStatus(1);
            InsertParmObj(parm.release(), -1);
        }
    }
};

inline void AddChannel(CKorvaneConfig& config, int nType, std::initializer_list<DWORD> nids)
{
    auto* pChannel = new C420maConfig;
    pChannel->m_nType = nType;
    pChannel->m_ParmNIDs.RemoveAll();
    for (DWORD nid : nids)
        pChannel->m_ParmNIDs.Add(nid);
    config.m_Channels.Add(pChannel);
}

// The parameter tests' sample library (temperature and battery) loaded, the
// program's temporary folder made and the data sources' log view
// registered, as the program has them at start-up.
inline bool LoadSampleLibrary(CParmTempHome& home, CParmDB& parmDB)
{
    WriteLibrary(home, SampleGroups(), 6);
    if (!parmDB.Load())
        return false;
    std::filesystem::create_directories(home.Path() + "~tmp");
    CBaseDataSrcLogView::Register();
    return true;
}

// The simulated logger at address 1 with nRecords records a minute apart,
// at the wire rate of nBaud.
inline bool StartSimLogger(CSimProcess& sim, int nRecords, long firstStamp, int nBaud, std::string& error)
{
    const std::string device = "addr=1,model=800,ver=1/5,logch=12:2/7:1,logn=" + std::to_string(nRecords) +
                               ",logstart=" + std::to_string(firstStamp) + ",logstep=60";
    return sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/pelk_sim.py",
                     {"--wire-rate", "--latency", "0", "--baud", std::to_string(nBaud), "--device", device}, error);
}

// The logger's parameter source: firmware 800, a temperature channel of two
// values and the battery, straight to the simulator's COM port.
inline bool ConfigureLogger(CPelkParmSrc& src, int nComNumber, int nBaud)
{
    CKorvaneConfig& config = *src.GetKorvaneConfig();
    config.m_wModel = config.m_wFirmware = 800;
    config.m_wHardwareRev = 8;
    config.m_dwLogInterval = 60;
    AddChannel(config, 12, {kCelsius, kKelvin});
    AddChannel(config, C420maConfig::TypeBattery, {kVolt});
    CDWordArray nids;
    for (DWORD nid : {kCelsius, kKelvin, kVolt})
        nids.Add(nid);
    src.GetDevNIDList().Copy(nids);
    if (!src.buildDeviceParmList(nids, 8))
        return false;
    CCommPortInfo info;
    info.SetPortIndex(nComNumber - 1);
    info.SetBaudRate(nBaud);
    src.CopyPortInfo(info);
    src.GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
    return true;
}

} // namespace benchpelk
