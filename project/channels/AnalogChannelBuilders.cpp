// The builders of channels on the logger's own inputs: analog inputs,
// thermistor inputs, the battery and the counters.

#include "project/channels/ChannelBuilders.h"
#include "project/channels/ChannelBuildSteps.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "model/CKiv_DevLibNode.h"

#include <algorithm>
#include <array>

using namespace channelbuild;

namespace {

constexpr int kSubtypeNonLinearMV = 1;
constexpr int kSubtypeWindRecord = 3;
constexpr int kFirstDiffIndex = 16;
constexpr DWORD kBatteryNID = 0x00230000;
constexpr DWORD kThermistorTempNID = 0x00030000;

// The analog scaling reads the parameter's arguments 0 to 3: input low,
// output low, input high, output high.
constexpr int kScalingArgs = 4;

bool IsAnalogDeviceType(int nType)
{
    return nType == DEVTYPE_4_20MA || nType == DEVTYPE_GENMA || nType == DEVTYPE_GENMV;
}

// The channel index, with the message of the connection's fault; the
// last text differs between the builders that tell it.
int AnalogIndexOf(const CKiv_DevParm& parm, LPCTSTR badConnText)
{
    switch (parm.m_nConnType) {
    case DEVCONN_SE:
        if (parm.m_nDevAddr >= 0 && parm.m_nDevAddr <= 15)
            return parm.m_nDevAddr;
        Refuse("Bad SE channel.");
        return -1;
    case DEVCONN_DE:
        if (parm.m_nDevAddr >= 0 && parm.m_nDevAddr <= 7)
            return kFirstDiffIndex + parm.m_nDevAddr;
        Refuse("Bad DE channel.");
        return -1;
    case DEVCONN_ANALOG:
        return parm.m_nDevAddr;
    default:
        Refuse(badConnText);
        return -1;
    }
}

// The scaling arguments a parameter needs: a non-linear mV entry keeps its
// own output high and reads only three.
int ScalingArgsNeeded(const CKiv_DevLibNode& entry)
{
    return entry.GetSubType() == kSubtypeNonLinearMV ? kScalingArgs - 1 : kScalingArgs;
}

// Input low, output low, input high and, unless the entry keeps its own,
// output high from the parameter's arguments 0 to 3.
void TakeParmScaling(C420maScaling& scaling, const CKiv_DevParm& parm, bool bOutputHigh)
{
    const CKiv_DevArgArray& args = parm.m_ArgList;
    scaling.dInLow = ArgValue(args, 0);
    scaling.dOutLow = ArgValue(args, 1);
    scaling.dInHigh = ArgValue(args, 2);
    if (bOutputHigh)
        scaling.dOutHigh = ArgValue(args, 3);
}

void ZeroScaling(C420maScaling& scaling, double dWorking)
{
    scaling = C420maScaling{dWorking, 0.0, 0.0, 0.0, 0.0};
}

int AnalogChannelType(const CKiv_DevLibNode& entry)
{
    switch (entry.GetType()) {
    case DEVTYPE_4_20MA:
        return C420maConfig::Type420ma;
    case DEVTYPE_GENMA:
        return kTypeGenericMA;
    default:
        if (entry.GetSubType() == kSubtypeNonLinearMV)
            return kTypeNonLinearMV;
        return C420maConfig::TypeMillivolt;
    }
}

// The first default parameter whose NID group is one of the groups.
template <std::size_t N>
const CKiv_DevParm* FindParmOfGroups(const CKiv_DevLibNode& entry, const std::array<DWORD, N>& groups)
{
    const CKiv_DevParmArray& parms = entry.GetDefParmList();
    for (int i = 0; i < parms.GetSize(); ++i) {
        const DWORD dwGroup = parms.GetAt(i)->m_dwNID >> 16;
        if (std::find(groups.begin(), groups.end(), dwGroup) != groups.end())
            return parms.GetAt(i);
    }
    return nullptr;
}

constexpr std::array<DWORD, 8> kWindSpeedGroups = {47, 49, 51, 53, 192, 193, 746, 195};
constexpr std::array<DWORD, 6> kWindDirectionGroups = {48, 50, 52, 54, 1156, 196};

constexpr std::array<DWORD, 4> kRainNIDs = {0x002E0000, 0x002D0000, 0x002E0002, 0x002D0002};

// A counter reads its parameter 0 from the rain-counter input, scaled by
// the parameter's first argument.
const CKiv_DevParm* CounterParm(const CKiv_DevLibNode& entry, int nType)
{
    const CKiv_DevParm* pParm = entry.GetDefParmList().GetAt(0);
    if (entry.GetType() != nType || pParm == nullptr || pParm->m_nConnType != DEVCONN_RAINCOUNTER ||
        pParm->m_ArgList.GetSize() < 1)
        return nullptr;
    return pParm;
}

} // namespace

int GetAnalogChannelIndex(const CKiv_DevParm& parm)
{
    return AnalogIndexOf(parm, "Bad connection type for mV/mA sensor.");
}

C420maConfig* BuildAnalogChannel(const CKiv_DevLibNode& entry, int k, C420maConfig* pConfig)
{
    const CKiv_DevParm* pParm = entry.GetDefParmList().GetAt(k);
    if (!IsAnalogDeviceType(entry.GetType()) || pParm == nullptr)
        return nullptr;
    const int nIndex = GetAnalogChannelIndex(*pParm);
    if (nIndex == -1 || !CheckParmArgCount(entry, *pParm, ScalingArgsNeeded(entry)))
        return nullptr;
    return Build(entry, pConfig, [&](C420maConfig& config) {
        config.GetParmIDs().RemoveAll();
        config.GetParmIDs().Add(pParm->m_dwNID);
        config.m_Scaling.dWorking = entry.m_fResistor;
        TakeParmScaling(config.m_Scaling, *pParm, entry.GetSubType() != kSubtypeNonLinearMV);
        config.m_nType = AnalogChannelType(entry);
        config.m_dwSDI12Kind = 0;
        TakePower(config, entry);
        config.SetChannel(nIndex);
        return true;
    });
}

C420maConfig* BuildWindRecordChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    if (!IsAnalogDeviceType(entry.GetType()) || entry.GetSubType() != kSubtypeWindRecord)
        return nullptr;
    if (entry.GetType() == DEVTYPE_GENMA) {
        Refuse("Generic mA wind record is not supported.");
        return nullptr;
    }
    const CKiv_DevParm* pSpeed = FindParmOfGroups(entry, kWindSpeedGroups);
    const CKiv_DevParm* pDirection = FindParmOfGroups(entry, kWindDirectionGroups);
    if (pSpeed == nullptr || pDirection == nullptr)
        return nullptr;
    const int nSpeedIndex = GetAnalogChannelIndex(*pSpeed);
    if (nSpeedIndex == -1)
        return nullptr;
    const int nDirectionIndex = GetAnalogChannelIndex(*pDirection);
    if (nDirectionIndex == -1 || !CheckParmArgCount(entry, *pSpeed, kScalingArgs) ||
        !CheckParmArgCount(entry, *pDirection, kScalingArgs))
        return nullptr;
    return Build(entry, pConfig, [&](C420maConfig& config) {
        TakeDefParmNIDs(config, entry);
        config.m_Scaling.dWorking = entry.m_fResistor;
        TakeParmScaling(config.m_Scaling, *pSpeed, true);
        config.m_nType = entry.GetType() == DEVTYPE_4_20MA ? C420maConfig::TypeTwoInputScaled
                                                           : C420maConfig::TypeTwoInput;
        config.m_dwSDI12Kind = 1;
        TakePower(config, entry);
        config.SetChannel(nSpeedIndex);
        config.m_dwSecondChannel = static_cast<DWORD>(nDirectionIndex);
        config.m_Scaling2.dWorking = entry.m_fResistor;
        TakeParmScaling(config.m_Scaling2, *pDirection, true);
        return true;
    });
}

C420maConfig* Build420maWaveChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    const CKiv_DevParm* pParm = entry.GetDefParmList().GetAt(0);
    if (entry.GetType() != DEVTYPE_420MAWAVE || pParm == nullptr)
        return nullptr;
    const int nIndex = AnalogIndexOf(*pParm, "Bad connection type for mV/mA");
    if (nIndex == -1 || !CheckParmArgCount(entry, *pParm, ScalingArgsNeeded(entry)))
        return nullptr;
    return Build(entry, pConfig, [&](C420maConfig& config) {
        TakeDefParmNIDs(config, entry);
        config.m_Scaling.dWorking = entry.m_fResistor;
        TakeParmScaling(config.m_Scaling, *pParm, entry.GetSubType() != kSubtypeNonLinearMV);
        config.m_nType = C420maConfig::TypeWaveGauge2;
        config.m_dwSDI12Kind = 0;
        TakePower(config, entry);
        config.SetChannel(nIndex);
        return true;
    });
}

C420maConfig* BuildBatteryChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    return Build(entry, pConfig, [&](C420maConfig& config) {
        config.SetParmNID(kBatteryNID);
        ZeroScaling(config.m_Scaling, 0.0);
        config.m_nType = C420maConfig::TypeBattery;
        return true;
    });
}

C420maConfig* BuildThermistorTempChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    const CKiv_DevParm* pParm = entry.GetDefParmList().GetAt(0);
    if (pParm == nullptr || (pParm->m_nConnType != DEVCONN_THERMISTER && pParm->m_nConnType != DEVCONN_Q630))
        return nullptr;
    return Build(entry, pConfig, [&](C420maConfig& config) {
        config.SetParmNID(kThermistorTempNID);
        ZeroScaling(config.m_Scaling, entry.m_fResistor);
        config.m_nType = C420maConfig::TypeThermistorTemp;
        config.SetChannel(pParm->m_nDevAddr);
        return true;
    });
}

C420maConfig* BuildThermistorChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    const CKiv_DevParm* pParm = entry.GetDefParmList().GetAt(0);
    if (pParm == nullptr || pParm->m_nConnType != DEVCONN_THERMISTER)
        return nullptr;
    // The three coefficients, and a fourth when the sensor has one.
    if (!CheckParmArgCount(entry, *pParm, 3, 4))
        return nullptr;
    return Build(entry, pConfig, [&](C420maConfig& config) {
        config.SetParmNID(pParm->m_dwNID);
        config.m_Scaling.dWorking = entry.m_fResistor;
        TakeParmScaling(config.m_Scaling, *pParm, true);
        config.m_nType = C420maConfig::TypeThermistor;
        config.SetChannel(pParm->m_nDevAddr);
        return true;
    });
}

C420maConfig* BuildMultiParmChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    const CKiv_DevParmArray& parms = entry.GetDefParmList();
    if (entry.GetType() != DEVTYPE_MULTIPARAMETER || !entry.IsQ630Conn() || parms.GetSize() != 3)
        return nullptr;
    return Build(entry, pConfig, [&](C420maConfig& config) {
        config.GetParmIDs().RemoveAll();
        config.GetParmIDs().Add(parms.GetAt(1)->m_dwNID);
        config.GetParmIDs().Add(parms.GetAt(2)->m_dwNID);
        ZeroScaling(config.m_Scaling, 0.0);
        config.m_nType = C420maConfig::TypeDOSensor;
        config.SetChannel(parms.GetAt(1)->m_nDevAddr);
        return true;
    });
}

C420maConfig* BuildRainChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    const CKiv_DevParm* pParm = CounterParm(entry, DEVTYPE_RAIN);
    if (pParm == nullptr || std::find(kRainNIDs.begin(), kRainNIDs.end(), pParm->m_dwNID) == kRainNIDs.end())
        return nullptr;
    return Build(entry, pConfig, [&](C420maConfig& config) {
        // Both gauges log the depth of the tips; a parameter that already
        // named the depth marks the gauge as set up for it.
        const bool bDepthNID = (pParm->m_dwNID & 0xFFFF) == 2;
        config.SetParmNID((pParm->m_dwNID >> 16) == 0x2E ? 0x002E0002 : 0x002D0002);
        config.m_Scaling = C420maScaling{bDepthNID ? 1.0 : 0.0, 0.0, 0.0, ArgValue(pParm->m_ArgList, 0), 0.0};
        config.m_nType = C420maConfig::TypeRain;
        config.m_dwSDI12Kind = 0;
        return true;
    });
}

C420maConfig* BuildPulseCountChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    const CKiv_DevParm* pParm = CounterParm(entry, DEVTYPE_PULSECOUNT);
    if (pParm == nullptr)
        return nullptr;
    return Build(entry, pConfig, [&](C420maConfig& config) {
        config.SetParmNID(pParm->m_dwNID);
        config.m_Scaling = C420maScaling{0.0, 0.0, 0.0, ArgValue(pParm->m_ArgList, 0), 0.0};
        config.m_nType = C420maConfig::TypePulseCount;
        config.m_dwSDI12Kind = entry.GetDevNID();
        return true;
    });
}
