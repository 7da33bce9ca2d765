#include "datasrc/DataSrcTypeCodes.h"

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
#include "datasrc/CHoistrelDataSrc.h"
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

#include "core/ShellServices.h"
#include "platform/afx/CException.h"
#include "platform/afx/CString.h"
#include "platform/win/WinUser.h"

#include <iterator>

namespace {

enum class Kind { Real, Simulator };

struct TypeCode {
    int nCode;
    // Null for the simulator code that has no class.
    CRuntimeClass* pClass;
    Kind kind;
    DWORD dwDefaultDevType;
};

// In code order; codes 12, 16 and 45 name nothing.
const TypeCode kTypeCodes[] = {
    {1, RUNTIME_CLASS(CModbusDataSrc), Kind::Real, 0x10281},
    {2, RUNTIME_CLASS(CSondeDataSrc), Kind::Real, 0x10280},
    {3, RUNTIME_CLASS(CSimModbusDataSrc), Kind::Simulator, 0x10281},
    {4, RUNTIME_CLASS(CSimSondeDataSrc), Kind::Simulator, 0x10280},
    {5, RUNTIME_CLASS(CMAWSDataSrc), Kind::Real, 0x10200},
    {6, RUNTIME_CLASS(CSimMAWSDataSrc), Kind::Simulator, 0x10200},
    {7, RUNTIME_CLASS(CISCO6700DataSrc), Kind::Real, 0x10100},
    {8, RUNTIME_CLASS(CSimISCO6700DataSrc), Kind::Simulator, 0x10100},
    {9, RUNTIME_CLASS(CATIPartCounterDataSrc), Kind::Real, 0x10380},
    {10, RUNTIME_CLASS(CSimATIPartCounterDataSrc), Kind::Simulator, 0x10380},
    {11, RUNTIME_CLASS(COTTOrphiDataSrc), Kind::Real, 0x10180},
    {13, RUNTIME_CLASS(COTTThaliDataSrc), Kind::Real, 0x10181},
    {14, nullptr, Kind::Simulator, 0},
    {15, RUNTIME_CLASS(COTTNimbusDataSrc), Kind::Real, 0x10182},
    {17, RUNTIME_CLASS(COrra630DataSrc), Kind::Real, 0x10081},
    {18, RUNTIME_CLASS(COrra830DataSrc), Kind::Real, 0x10080},
    {19, RUNTIME_CLASS(CKalestoDataSrc), Kind::Real, 0x10183},
    {20, RUNTIME_CLASS(C6000DataSrc), Kind::Real, 0x10282},
    {21, RUNTIME_CLASS(CPluvioDataSrc), Kind::Real, 0x10184},
    {22, RUNTIME_CLASS(CHandar555DataSrc), Kind::Real, 0x10400},
    {23, RUNTIME_CLASS(CSontekDataSrc), Kind::Real, 0x10480},
    {24, RUNTIME_CLASS(CH2ODataSrc), Kind::Real, 0x10501},
    {25, RUNTIME_CLASS(COrra230DataSrc), Kind::Real, 0x10082},
    {26, RUNTIME_CLASS(CLogoSensDataSrc), Kind::Real, 0x10185},
    {27, RUNTIME_CLASS(CASOSPluvioDataSrc), Kind::Real, 0x10186},
    {28, RUNTIME_CLASS(CHandar3PDataSrc), Kind::Real, 0x10401},
    {29, RUNTIME_CLASS(CRayL760DataSrc), Kind::Real, 0x10580},
    {30, RUNTIME_CLASS(CSentexDataSrc), Kind::Real, 0x10600},
    {31, RUNTIME_CLASS(CGen420maDataSrc), Kind::Real, 0x10700},
    {32, RUNTIME_CLASS(CDataSondeDataSrc), Kind::Real, 0x10500},
    {33, RUNTIME_CLASS(CZAPSDataSrc), Kind::Real, 0x10780},
    {34, RUNTIME_CLASS(CMulti420maDataSrc), Kind::Real, 0x10701},
    {35, RUNTIME_CLASS(CSontekADVDataSrc), Kind::Real, 0x10483},
    {36, RUNTIME_CLASS(CTroll9000DataSrc), Kind::Real, 0x10800},
    {37, RUNTIME_CLASS(CPanaDF868DataSrc), Kind::Real, 0x10680},
    {38, RUNTIME_CLASS(CGenmVDataSrc), Kind::Real, 0x10702},
    {39, RUNTIME_CLASS(CKS230DataSrc), Kind::Real, 0x10083},
    {40, RUNTIME_CLASS(CGenImportDataSrc), Kind::Real, 0x10703},
    {41, RUNTIME_CLASS(CSontekSWDataSrc), Kind::Real, 0x10484},
    {42, RUNTIME_CLASS(CPelkDataSrc), Kind::Real, 0x10084},
    {43, RUNTIME_CLASS(CNanoQDataSrc), Kind::Real, 0x10085},
    {44, RUNTIME_CLASS(CWXT510DataSrc), Kind::Real, 0x10201},
    {46, RUNTIME_CLASS(CQualSenseDataSrc), Kind::Real, 0x10086},
    {47, RUNTIME_CLASS(CInficonDataSrc), Kind::Real, 0x10880},
    {48, RUNTIME_CLASS(CKorvaneCDOMDataSrc), Kind::Real, 0x10010E},
    {49, RUNTIME_CLASS(CNTWCGaugeDataSrc), Kind::Real, 0x1D001D},
    // The winch has no device type; its code lets a project hold one.
    {50, RUNTIME_CLASS(CHoistrelDataSrc), Kind::Real, CHoistrelDataSrc::kDevType},
};

// The order in which a data source's class is tested: every simulator
// before the real class it derives from, the SonTek ADV and SW before the
// Argonaut they derive from.
constexpr int kTestOrder[] = {3,  4,  6,  8,  10, 1,  2,  5,  7,  9,  13, 11, 15, 19, 21, 27, 26, 17, 18, 25, 39, 20, 22,
                              28, 35, 41, 23, 24, 29, 44, 30, 47, 31, 34, 42, 43, 46, 38, 32, 40, 36, 33, 37, 48, 49, 50};

// Message boxes shown when a code does not fit the mode, with their
// string-table ids.
constexpr UINT kRealInSimulationId = 62557;
constexpr const char* kRealInSimulationText =
    "This file can not be opened in simulation mode.  Please select a simulated file or restart Quorix in "
    "standard operating mode.";
constexpr UINT kSimulatorInStandardId = 62736;
constexpr const char* kSimulatorInStandardText =
    "This file can not be opened in standard operating mode (non-simulation).  Please select a non-simulated file "
    "or restart Quorix in simulation mode.";
constexpr UINT kUnknownDataSourceId = 62497;
constexpr const char* kUnknownDataSourceText = "Unknown data source.";

const TypeCode* FindTypeCode(int nCode)
{
    for (const TypeCode& entry : kTypeCodes) {
        if (entry.nCode == nCode)
            return &entry;
    }
    return nullptr;
}

CString LoadText(UINT nID, const char* fallback)
{
    CString text;
    if (!text.LoadString(nID))
        text = fallback;
    return text;
}

[[noreturn]] void RefuseForMode(UINT nMessageID, const char* message, const char* cause)
{
    GetShellServices().MessageBox(LoadText(nMessageID, message), MB_OK | MB_ICONEXCLAMATION);
    AfxThrowArchiveException(kBadDataSourceCause, cause);
}

} // namespace

int GetDataSrcTypeCode(const CBaseDataSrc& dataSrc)
{
    for (int nCode : kTestOrder) {
        const TypeCode* pEntry = FindTypeCode(nCode);
        if (pEntry != nullptr && pEntry->pClass != nullptr && dataSrc.IsKindOf(pEntry->pClass))
            return nCode;
    }
    return 0;
}

CBaseDataSrc* NewDataSrcOfTypeCode(int nCode, DWORD* pDefaultDevType, BOOL bSimulationMode)
{
    const TypeCode* pEntry = FindTypeCode(nCode);
    if (pEntry == nullptr)
        return nullptr;
    if (pEntry->kind == Kind::Real && bSimulationMode)
        RefuseForMode(kRealInSimulationId, kRealInSimulationText, "Simulation mode");
    if (pEntry->kind == Kind::Simulator && !bSimulationMode)
        RefuseForMode(kSimulatorInStandardId, kSimulatorInStandardText, "NOT Simulation mode");
    if (pEntry->pClass == nullptr)
        RefuseForMode(kUnknownDataSourceId, kUnknownDataSourceText, "Unknown data source");

    CObject* pObject = pEntry->pClass->CreateObject();
    auto* pDataSrc = DYNAMIC_DOWNCAST(CBaseDataSrc, pObject);
    if (pDataSrc == nullptr) {
        delete pObject;
        return nullptr;
    }
    if (pDefaultDevType != nullptr)
        *pDefaultDevType = pEntry->dwDefaultDevType;
    return pDataSrc;
}
