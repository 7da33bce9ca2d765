#include "datasrc/NewDevTypes.h"

#include "datasrc/DeviceKinds.h"

#include "datasrc/C6000DataSrc.h"
#include "datasrc/CATIPartCounterDataSrc.h"
#include "datasrc/CGenImportDataSrc.h"
#include "datasrc/CHandarDataSrc.h"
#include "datasrc/CHydrolabDataSrc.h"
#include "datasrc/CISCO6700DataSrc.h"
#include "datasrc/CInsituDataSrc.h"
#include "datasrc/CKalestoDataSrc.h"
#include "datasrc/CKorvaneCDOMDataSrc.h"
#include "datasrc/CKorvaneDataSrc.h"
#include "datasrc/CLabResultDataSrc.h"
#include "datasrc/CMAWSDataSrc.h"
#include "datasrc/CModbusDataSrc.h"
#include "datasrc/CNTWCGaugeDataSrc.h"
#include "datasrc/CNanoQDataSrc.h"
#include "datasrc/COTTDataSrc.h"
#include "datasrc/CPanaDF868DataSrc.h"
#include "datasrc/CPelkDataSrc.h"
#include "datasrc/CQualSenseDataSrc.h"
#include "datasrc/CRaymarineDataSrc.h"
#include "datasrc/CSondeDataSrc.h"
#include "datasrc/CSontekDataSrc.h"
#include "datasrc/CWXT510DataSrc.h"
#include "datasrc/CZAPSDataSrc.h"

namespace {

constexpr DWORD kSondeType = 0x140000;
constexpr DWORD kLastSondeVariant = 0x14007F;
// "Device simulation is not available."
constexpr UINT kDeviceSimulationRefusalID = 62995;

// Searched in this order; the first equal entry wins.
const NewDevType kNewDevTypes[] = {
    {0x120001, RUNTIME_CLASS(COTTThaliDataSrc), nullptr, 0, "OTT Thalimedes simulation is not available.", false},
    {0x120000, RUNTIME_CLASS(COTTOrphiDataSrc), nullptr, 0, "OTT Orphimedes simulation is not available.", false},
    {0x120002, RUNTIME_CLASS(COTTNimbusDataSrc), nullptr, 0, "OTT Nimbus simulation is not available.", false},
    {0x10183, RUNTIME_CLASS(CKalestoDataSrc), nullptr, 0, "OTT Kalesto simulation is not available.", false},
    {0x10184, RUNTIME_CLASS(CPluvioDataSrc), nullptr, 0, "OTT Pluvio simulation is not available.", false},
    {0x10185, RUNTIME_CLASS(CLogoSensDataSrc), nullptr, 0, "OTT LogoSens simulation is not available.", true},
    {0x130003, RUNTIME_CLASS(CMAWSDataSrc), RUNTIME_CLASS(CSimMAWSDataSrc), 0, nullptr, false},
    {0x10201, RUNTIME_CLASS(CWXT510DataSrc), nullptr, 0, "Vaisala WXT510 simulation is not available.", false},
    {kSondeType, RUNTIME_CLASS(CSondeDataSrc), RUNTIME_CLASS(CSimSondeDataSrc), 0, nullptr, false},
    {0x10281, RUNTIME_CLASS(CModbusDataSrc), RUNTIME_CLASS(CSimModbusDataSrc), 0, nullptr, false},
    {0x10101, RUNTIME_CLASS(CISCO6700DataSrc), nullptr, 0, "ISCO simulation is not available.", false},
    {0x10100, RUNTIME_CLASS(CISCO6700DataSrc), nullptr, 0, "ISCO simulation is not available.", false},
    {0x10082, RUNTIME_CLASS(COrra230DataSrc), nullptr, 0, "Korvane Orra230 simulation is not available.", false},
    {0x10083, RUNTIME_CLASS(CKS230DataSrc), nullptr, 0, "Korvane KS230 simulation is not available.", false},
    {0x10081, RUNTIME_CLASS(COrra630DataSrc), nullptr, 0, "Korvane Orra630 simulation is not available.", false},
    {0x10080, RUNTIME_CLASS(COrra830DataSrc), nullptr, 0, "Korvane Orra830 simulation is not available.", false},
    {0x1c0000, RUNTIME_CLASS(CPanaDF868DataSrc), nullptr, 0, "Panametrics DF868 simulation is not available.", false},
    {0x10700, RUNTIME_CLASS(CGen420maDataSrc), nullptr, 0, "Generic 4-20ma sensor simulation is not available.",
     false},
    {0x10500, RUNTIME_CLASS(CDataSondeDataSrc), nullptr, 0, "Hydrolab Datasonde simulation is not available.",
     false},
    {0x10600, RUNTIME_CLASS(CSentexDataSrc), nullptr, 0, "Sentex simulation is not available.", false},
    {0x10780, RUNTIME_CLASS(CZAPSDataSrc), nullptr, 0, "ZAPS simulation is not available.", false},
    {0x10580, RUNTIME_CLASS(CRayL760DataSrc), nullptr, 0, "Raymarine L760 simulation is not available.", false},
    {0x10701, RUNTIME_CLASS(CMulti420maDataSrc), nullptr, 0, "Generic 4-20ma sensor simulation is not available.",
     false},
    {0x10702, RUNTIME_CLASS(CGenmVDataSrc), nullptr, 0, "Generic mV sensor simulation is not available.", false},
    {0x100001, RUNTIME_CLASS(CPelkDataSrc), nullptr, kDeviceSimulationRefusalID,
     "Device simulation is not available.", false},
    {0x10480, RUNTIME_CLASS(CSontekDataSrc), nullptr, 0, "SonTek Argonaut simulation is not available.", false},
    {0x10484, RUNTIME_CLASS(CSontekSWDataSrc), nullptr, 0, "SonTek Argonaut simulation is not available.", false},
    {0x10483, RUNTIME_CLASS(CSontekADVDataSrc), nullptr, 0, "SonTek Argonaut ADV simulation is not available.",
     false},
    {0x10800, RUNTIME_CLASS(CTroll9000DataSrc), nullptr, 0, "In-Situ Troll 9000 simulation is not available.",
     false},
    {0x10703, RUNTIME_CLASS(CGenImportDataSrc), nullptr, 0, "Generic import simulation is not available.", false},
    {0x10085, RUNTIME_CLASS(CNanoQDataSrc), nullptr, 0, "Korvane nano-Q simulation is not available.", false},
    {0x10086, RUNTIME_CLASS(CQualSenseDataSrc), nullptr, 0, "Korvane QualSense simulation is not available.", false},
    {0x10880, RUNTIME_CLASS(CInficonDataSrc), nullptr, 0, "Inficon simulation is not available.", false},
    {0x10010e, RUNTIME_CLASS(CKorvaneCDOMDataSrc), nullptr, 0, "Korvane CDOM simulation is not available.", false},
    {0x1d001d, RUNTIME_CLASS(CNTWCGaugeDataSrc), nullptr, 0, "NTWC Gauge simulation is not available.", false},
    {0x10400, RUNTIME_CLASS(CHandar555DataSrc), nullptr, 0, "Handar 555 simulation is not available.", false},
    {0x10401, RUNTIME_CLASS(CHandar3PDataSrc), nullptr, 0, "Handar 3P simulation is not available.", false},
    {0x10501, RUNTIME_CLASS(CH2ODataSrc), nullptr, 0, "Hydrolab H2O simulation is not available.", false},
    {0x10186, RUNTIME_CLASS(CASOSPluvioDataSrc), nullptr, 0, "OTT ASOS Pluvio simulation is not available.", false},
    {0x10282, RUNTIME_CLASS(C6000DataSrc), nullptr, 0, "YSI 6000 simulation is not available.", false},
    {0x10380, RUNTIME_CLASS(CATIPartCounterDataSrc), nullptr, 0, "ATI A10/77 simulation is not available.", false},
};

} // namespace

// A kind made under a type of its device library (the Pelk under its first
// model, the OTT gauges, the MAWS, the sonde, the DF868) has a creation type
// other than its catalogue type; every other type is made as it is.
DWORD NewDevCreationType(DWORD dwCatalogueType)
{
    const DeviceKind* pKind = FindDeviceKindOfWizardType(dwCatalogueType);
    if (pKind == nullptr || pKind->dwCreationType == 0)
        return dwCatalogueType;
    return pKind->dwCreationType;
}

DWORD NewDevTextType(DWORD dwCreationType)
{
    const DWORD dwFactoryType = GetNewDevFactoryType(dwCreationType);
    for (const DeviceKind& kind : DeviceKinds()) {
        if (kind.dwCreationType != 0 && kind.dwCreationType != kind.dwWizardType
            && kind.dwCreationType == dwFactoryType)
            return kind.dwWizardType;
    }
    return dwCreationType;
}

DWORD GetNewDevFactoryType(DWORD dwType)
{
    return dwType >= kSondeType && dwType <= kLastSondeVariant ? kSondeType : dwType;
}

const NewDevType* FindNewDevType(DWORD dwType)
{
    for (const NewDevType& entry : kNewDevTypes) {
        if (entry.dwType == dwType)
            return &entry;
    }
    return nullptr;
}
