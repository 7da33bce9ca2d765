#include "setup/SensorDataSrcMaker.h"

#include "comm/CCommPortInfo.h"
#include "datasrc/CBaseDataSrc.h"
#include "model/CCreateDevContext.h"
#include "model/CKiv_DevNode.h"
#include "model/CNonPNPConfig.h"
#include "platform/afx/CObject.h"
#include "platform/ui/AfxMessageBox.h"
#include "project/CProjectServices.h"
#include "project/CQuorixDoc.h"
#include "setup/CScopedProgressBox.h"
#include "setup/NewDevDefaults.h"

namespace {

// Where a sensor's creation takes its device configuration from.
enum class ConfigSource {
    kNone,
    kEntryWXT510, // the WXT510 settings of the library entry copy
    kPage,        // what the new-device wizard's page of the kind starts with
};

struct SensorKind {
    DWORD dwFirstNID;
    DWORD dwLastNID;
    // The device type created; 0 for the NID itself.
    DWORD dwDevType;
    ConfigSource source;
    NewDevConfigKind pageConfig;
};

constexpr DWORD kWXT510NID = 0x00130001;
constexpr DWORD kWXT510DevType = 0x00010201;

constexpr SensorKind Own(DWORD dwFirst, DWORD dwLast = 0)
{
    return {dwFirst, dwLast != 0 ? dwLast : dwFirst, 0, ConfigSource::kNone, NewDevConfigKind::kNone};
}

constexpr SensorKind WithPage(DWORD dwNID, NewDevConfigKind kind, DWORD dwLast = 0)
{
    return {dwNID, dwLast != 0 ? dwLast : dwNID, 0, ConfigSource::kPage, kind};
}

// The device kinds a sensor data source is made for. First the sensors the
// PC logs or reads itself (every sonde model counts as the first one);
// then the instrument drivers the library lists under its own maker id
// (the new-device wizard's type ids), wired straight to the computer and
// created as that wizard creates them. The kinds whose parameters cannot
// be detected (YSI 6500, DataSonde, H2O, ZAPS) are made with the
// parameters the user picks first. Left out, with "Unrecognized device.":
// the 0x10300, 0x10481 and 0x10482 ids, which no driver creates, the Pelk
// logger, and the kinds that need what only the wizard's pages ask for:
// the channels (4-20 mA, multi-channel and mV set-ups) and the import file.
constexpr SensorKind kSensorKinds[] = {
    Own(0x00140000, 0x0014007F),
    Own(0x001C0000),
    Own(0x001D001D),
    Own(0x00130003),
    Own(0x0010010E),
    Own(0x00120000, 0x00120002),
    {kWXT510NID, kWXT510NID, kWXT510DevType, ConfigSource::kEntryWXT510, NewDevConfigKind::kNone},

    WithPage(0x00010080, NewDevConfigKind::kKorvane),              // Orra830
    WithPage(0x00010081, NewDevConfigKind::kOrra630),
    WithPage(0x00010082, NewDevConfigKind::kKorvane, 0x00010083), // Orra230, KS230
    WithPage(0x00010085, NewDevConfigKind::kNanoQ),
    Own(0x00010086), // QualSense
    WithPage(0x00010100, NewDevConfigKind::kPCLog, 0x00010101),    // ISCO 67xx, 42xx
    Own(0x00010180, 0x00010182),                                   // OTT gauges, by their old ids
    WithPage(0x00010183, NewDevConfigKind::kKalesto),
    Own(0x00010184, 0x00010185), // Pluvio, LogoSens
    Own(0x00010200),             // MAWS
    {0x00010201, 0x00010201, 0, ConfigSource::kEntryWXT510, NewDevConfigKind::kNone},
    WithPage(0x00010280, NewDevConfigKind::kPCLog), // YSI 6-series sonde
    WithPage(0x00010480, NewDevConfigKind::kSontek),
    WithPage(0x00010483, NewDevConfigKind::kSontek, 0x00010484),
    WithPage(0x00010580, NewDevConfigKind::kRaymarine),
    WithPage(0x00010600, NewDevConfigKind::kSentex),
    WithPage(0x00010680, NewDevConfigKind::kPCLog), // DF868
    WithPage(0x00010800, NewDevConfigKind::kInsitu),
    WithPage(0x00010880, NewDevConfigKind::kSentex), // Inficon DOREVOR

    Own(0x00010186),             // ASOS Pluvio
    Own(0x00010282),             // YSI 6000
    Own(0x00010380),             // ATI A10/77
    // The Handar 555 and 3P: their sources ask the logger for no
    // parameters, so their creation ends in "did not find".
    Own(0x00010400, 0x00010401),
    WithPage(0x00010281, NewDevConfigKind::kManParm), // YSI 6500
    WithPage(0x00010500, NewDevConfigKind::kManParm, 0x00010501), // DataSonde, H2O
    WithPage(0x00010780, NewDevConfigKind::kManParm), // ZAPS
};

bool PicksParms(const SensorKind& kind)
{
    return kind.source == ConfigSource::kPage && kind.pageConfig == NewDevConfigKind::kManParm;
}

const SensorKind* FindSensorKind(DWORD dwNID)
{
    for (const SensorKind& kind : kSensorKinds) {
        if (dwNID >= kind.dwFirstNID && dwNID <= kind.dwLastNID)
            return &kind;
    }
    return nullptr;
}

} // namespace

CSensorDataSrcMaker::CSensorDataSrcMaker(CQuorixDoc& doc, CWnd* pParent) : m_doc(doc), m_pParent(pParent) {}

CSensorDataSrcMaker::~CSensorDataSrcMaker() = default;

BOOL CSensorDataSrcMaker::FillContext(CCreateDevContext& context, int nParentIndex, CKiv_DevNode& node,
                                      BOOL bLogToPC, const CString& name)
{
    CKiv_DevLibNode& entry = node.GetLibNode();
    context.Reset();
    context.m_dwDevNID = entry.GetDevNID();
    context.m_pPortInfo = &entry.GetCurPortInfo();
    context.m_pCommOption = &node.GetCommOption();
    context.m_nUniqueID = m_doc.NewDevUniqueID();
    context.m_nDevAddr = entry.GetDevAddr();
    context.m_bCtxParmList = bLogToPC ? 1 : 0;
    context.m_pLibNode = &entry;
    context.m_nAux1 = nParentIndex;
    context.m_strName = name;
    entry.GetParmNIDList(context.m_ParmNIDs);
    context.m_nAux7 = 0;
    context.m_nAux8 = 1;
    const SensorKind* pKind = FindSensorKind(entry.GetDevNID());
    if (pKind == nullptr || !CreationDevType(entry.GetDevNID(), context.m_dwDevNID))
        return FALSE;
    if (pKind->source == ConfigSource::kEntryWXT510) {
        context.m_pDevConfig = &entry.m_WXT510Config;
    } else if (pKind->source == ConfigSource::kPage) {
        m_pDefaultConfig = MakeNewDevDefaultConfig(pKind->pageConfig);
        if (PicksParms(*pKind))
            static_cast<CNonPNPConfig&>(*m_pDefaultConfig).m_NIDs.CDWordArray::Copy(m_PickedNIDs);
        context.m_pDevConfig = m_pDefaultConfig.get();
    }
    return TRUE;
}

BOOL CSensorDataSrcMaker::PickParms(DWORD dwNID)
{
    m_PickedNIDs.RemoveAll();
    const SensorKind* pKind = FindSensorKind(dwNID);
    if (pKind == nullptr || !PicksParms(*pKind))
        return TRUE;
    return GetProjectServices().SelectNewDeviceParms(m_PickedNIDs) && m_PickedNIDs.GetSize() > 0;
}

BOOL CSensorDataSrcMaker::CreationDevType(DWORD dwNID, DWORD& dwDevType)
{
    const SensorKind* pKind = FindSensorKind(dwNID);
    if (pKind == nullptr)
        return FALSE;
    dwDevType = pKind->dwDevType != 0 ? pKind->dwDevType : NewDevCreationType(dwNID);
    return TRUE;
}

CBaseDataSrc* CSensorDataSrcMaker::CreateSensorDataSrc(int nParentIndex, CKiv_DevNode& node, BOOL bLogToPC,
                                                       const CString& name)
{
    // The parameters are asked for before the search starts; no pick, no
    // device.
    if (!PickParms(node.GetLibNode().GetDevNID()))
        return nullptr;
    CScopedProgressBox progress(m_pParent, node.GetLibNode().GetCurPortInfo());
    CCreateDevContext context;
    if (!FillContext(context, nParentIndex, node, bLogToPC, name)) {
        AfxMessageBox("Unrecognized device.", MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    std::unique_ptr<CBaseDataSrc> pDataSrc(m_doc.CreateDataSrc(&context));
    if (!pDataSrc)
        return nullptr;
    pDataSrc->setSampleInterval(0);
    pDataSrc->setLogInterval(0);
    if (!pDataSrc->SetDeviceParmList(context.m_ParmProps, kRingSize) || !pDataSrc->WrDeviceParmList())
        return nullptr;
    return pDataSrc.release();
}
