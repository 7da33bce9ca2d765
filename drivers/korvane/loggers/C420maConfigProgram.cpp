// A logger channel to and from the fields of its program records
// (comm/PelkProgRecords.h).

#include "drivers/korvane/loggers/C420maConfig.h"

#include "comm/PelkProgRecords.h"

#include <cstring>

namespace {

// A lookup-table value as the four bytes the logger takes.
DWORD FloatBits(float f)
{
    DWORD bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

} // namespace

void C420maConfig::FillChannelCfg(CPelkChannelCfg& cfg) const
{
    cfg.nids.assign(m_ParmNIDs.GetData(), m_ParmNIDs.GetData() + m_ParmNIDs.GetSize());
    cfg.channelCode = GetChannelCode();
    cfg.channelIndex = m_nChannel;
    cfg.secondaryChannelCode = GetChannelCodeOf(static_cast<int>(m_dwSecondChannel));
    cfg.adType = m_nType;
    cfg.subType = static_cast<int>(m_dwSDI12Kind);
    cfg.sensorKind = static_cast<BYTE>(m_dwSDI12Kind);
    cfg.resolution = m_Scaling.dWorking;
    cfg.const1 = m_Scaling.dOutLow;
    cfg.const2 = m_Scaling.dOutHigh;
    cfg.inputLow = m_Scaling.dInLow;
    cfg.inputHigh = m_Scaling.dInHigh;
    cfg.out2Low = m_Scaling2.dOutLow;
    cfg.out2High = m_Scaling2.dOutHigh;
    cfg.in2Low = m_Scaling2.dInLow;
    cfg.in2High = m_Scaling2.dInHigh;
    cfg.switchOutput = static_cast<int>(m_dwOutputSelector);
    cfg.switchTime = static_cast<WORD>(m_dwOutputTime);
    cfg.options = static_cast<int>(m_dwLoggedValue);
    cfg.lookupTable.clear();
    for (int i = 0; i < m_LookupTable.GetSize(); ++i) {
        const CCalcParmLookupTableEntry* pEntry = m_LookupTable.GetEntry(i);
        cfg.lookupTable.push_back({FloatBits(pEntry->m_fInput), FloatBits(pEntry->m_fOutput)});
    }
    cfg.leaveSdiSettings = m_dwSetupDone != 0;
    cfg.group = m_nExtraInt;
    cfg.powerConflict = m_dwConflictMark != 0;
}

void C420maConfig::TakeReadBack(const CPelkChannelCfg& cfg)
{
    m_ParmNIDs.RemoveAll();
    for (DWORD dwNID : cfg.nids)
        m_ParmNIDs.Add(dwNID);
    // After the NIDs: the first one decides how the code is read.
    SetChannelCode(cfg.channelCode);
    m_Scaling.dWorking = cfg.resolution;
    m_nType = cfg.adType;
    m_Scaling.dOutLow = cfg.const1;
    m_Scaling.dOutHigh = cfg.const2;
    m_dwSDI12Kind = cfg.sensorKind;
}

void C420maConfig::TakeProgrammingMarks(const CPelkChannelCfg& cfg)
{
    m_nExtraInt = cfg.group;
    m_dwConflictMark = cfg.powerConflict ? 1 : 0;
}
