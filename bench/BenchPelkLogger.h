#pragma once
// What the benchmarks that upload a simulated Pelk logger share: the
// parameter NIDs of the parameter tests' sample library, a data source of
// those three parameters whose data files receive the samples, and the
// logger's channels.

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"

#include "datasrc/CBaseDataSrcLogView.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CCommPortInfo.h"
#include "comm/CCommTiming.h"
#include "comm/CLoggerLogLayout.h"
#include "datasrc/CDataStorage.h"
#include "model/CCreateDevContext.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/model/ParmTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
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

// The simulated logger at a COM port with its log of nRecords, and what an
// interrogation uploads and stores it through: the parameter source, the
// data source, a storage and the context, with the services they use. Set
// up by the constructor; Failure() says why when it could not be.
class CLoggerUploadRig {
public:
    CLoggerUploadRig(int nComNumber, int nRecords, long firstStamp, int nBaud, WORD wDevID, const char* name)
        : m_dataSrc(wDevID, name), m_project(m_home.Path() + name + ".qpr")
    {
        if (!LoadSampleLibrary(m_home, m_parmDB)) {
            m_failure = "cannot load the parameter library";
            return;
        }
        if (!StartSimLogger(m_sim, nRecords, firstStamp, nBaud, m_failure))
            return;
        m_mapping.emplace(nComNumber, m_sim.PtyPath());
        if (!ConfigureLogger(m_src, nComNumber, nBaud)) {
            m_failure = "cannot build the parameter list";
            return;
        }
        m_context.m_pDataSrc = &m_dataSrc;
        m_context.m_pDataStorage = &m_storage;
        m_context.m_pszProject = m_project.c_str();
    }
    CLoggerUploadRig(const CLoggerUploadRig&) = delete;
    CLoggerUploadRig& operator=(const CLoggerUploadRig&) = delete;

    const std::string& Failure() const { return m_failure; }

    // The whole log into the raw file: the records uploaded, or -1 when the
    // port did not open.
    int Upload()
    {
        if (!m_src.openCommChannel())
            return -1;
        m_src.GetOrraComm()->GetTiming().SetValue(CCommTiming::TX_CHAR_SPACING, 0);
        CLoggerLogLayout layout;
        m_src.BuildLogLayout(layout);
        const int uploaded = m_src.GetOrraComm()->pollPelkLogData(m_src.GetRawFilePath(), m_src.GetWaveBasePath(), 1,
                                                                  CTime(2000, 1, 1, 0, 0, 1, -1), layout);
        m_src.closeCommChannel();
        return uploaded;
    }
    // Decodes and stores the uploaded raw file.
    bool Process() { return m_src.processUploadFile(&m_context, m_src.GetRawFilePath()) != FALSE; }

private:
    // The settings are registered before the members below use them and
    // until they are gone.
    struct CSettingsRegistration {
        explicit CSettingsRegistration(CSettingsSet& settings) { SetSettingsServices(&settings); }
        ~CSettingsRegistration() { SetSettingsServices(nullptr); }
    };

    CParmTestShell m_shell;
    CSettingsSet m_settings;
    CSettingsRegistration m_registration{m_settings};
    CParmTempHome m_home;
    CParmDB m_parmDB;
    CParmTestServices m_services{m_parmDB};
    CSimProcess m_sim;
    std::optional<CScopedComPort> m_mapping;
    CPelkParmSrc m_src;
    CLoggerDataSrc m_dataSrc;
    CDataStorage m_storage;
    std::string m_project;
    CInterogateDevContext m_context;
    std::string m_failure;
};

} // namespace benchpelk
