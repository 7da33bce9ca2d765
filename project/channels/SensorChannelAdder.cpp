#include "project/channels/SensorChannelAdder.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "datasrc/CBaseDataSrc.h"
#include "drivers/base/CBaseParmSrc.h"
#include "drivers/korvane/derived/CDeriveParm.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevNode.h"
#include "project/channels/ChannelBuilders.h"

#include <memory>

namespace {

// The device type the slave-logger connection makes of a single- or
// multi-parameter entry; the library has no name for it.
constexpr int kSlaveLoggerType = 17;
// The subtype of a pair of analog inputs read as one wind record.
constexpr int kWindRecordSubType = 3;

// The builders of one record over the whole entry.
template <C420maConfig* (*Build)(const CKiv_DevLibNode&, C420maConfig*)>
C420maConfig* Whole(const CKiv_DevLibNode& entry, int /*k*/)
{
    return Build(entry, nullptr);
}

C420maConfig* SDI12(const CKiv_DevLibNode& entry, int /*k*/)
{
    return BuildSDI12Channel(entry);
}

// An analog input per parameter; a battery sensor reads the logger's own
// supply instead.
C420maConfig* AnalogOrBattery(const CKiv_DevLibNode& entry, int k)
{
    if (entry.GetConnType() == DEVCONN_VBAT)
        return BuildBatteryChannel(entry, nullptr);
    return BuildAnalogChannel(entry, k, nullptr);
}

struct CalcBuilder {
    DWORD dwFirstNID;
    DWORD dwLastNID;
    CSensorChannelAdder::BuildFn build;
};

// The calculations the logger does, by NID.
const CalcBuilder kCalcBuilders[] = {
    {0x002F0000, 0x002F0000, &Whole<BuildLevelFlowCalcChannel>},
    {0x002F0001, 0x002F0002, &Whole<BuildFlowVolumeCalcChannel>},
    {0x002F0003, 0x002F0003, &Whole<BuildChannelFlowCalcChannel>},
    {0x002F0004, 0x002F0004, &Whole<BuildWindCompassCalcChannel>},
    {0x002F0005, 0x002F0005, &Whole<BuildCalc2F0005Channel>},
    {0x002F0006, 0x002F0006, &Whole<BuildCalc2F0006Channel>},
    {0x002F0007, 0x002F000A, &Whole<BuildChannelFlowCalcChannel>},
};

// The device type that chooses the plan: a single- or multi-parameter
// entry counts as SDI-12 on an SDI-12 connection and as a slave logger on
// a slave-logger one.
int PlanType(const CKiv_DevLibNode& entry)
{
    const int nType = entry.GetType();
    if (nType != DEVTYPE_SINGLEPARAMETER && nType != DEVTYPE_MULTIPARAMETER)
        return nType;
    if (entry.GetConnType() == DEVCONN_SDI12)
        return DEVTYPE_SDI12;
    if (entry.GetConnType() == DEVCONN_SLAVEPELK)
        return kSlaveLoggerType;
    return nType;
}

using Plan = CSensorChannelAdder::Plan;
using BuildFn = CSensorChannelAdder::BuildFn;

Plan Records(std::initializer_list<CSensorChannelAdder::RecordPlan> records)
{
    Plan plan;
    plan.kind = Plan::kRecords;
    plan.records.assign(records);
    return plan;
}

// One record carrying every default parameter.
Plan AllParms(const CKiv_DevLibNode& entry, BuildFn build)
{
    return Records({{build, 0, entry.GetDefParmList().GetSize()}});
}

// One record carrying the first default parameter.
Plan FirstParm(BuildFn build)
{
    return Records({{build, 0, 1}});
}

// One record per default parameter.
Plan EachParm(const CKiv_DevLibNode& entry, BuildFn build)
{
    Plan plan = Records({});
    for (int k = 0; k < entry.GetDefParmList().GetSize(); ++k)
        plan.records.push_back({build, k, 1});
    return plan;
}

Plan OfKind(Plan::Kind kind)
{
    Plan plan;
    plan.kind = kind;
    return plan;
}

Plan AnalogPlan(const CKiv_DevLibNode& entry)
{
    if (entry.GetSubType() == kWindRecordSubType)
        return AllParms(entry, &Whole<BuildWindRecordChannel>);
    return EachParm(entry, &AnalogOrBattery);
}

Plan MultiParmPlan(const CKiv_DevLibNode& entry)
{
    const DWORD dwNID = entry.GetDevNID();
    if (dwNID == 0x00100104)
        return AllParms(entry, &Whole<BuildKS230StringChannel>);
    if (dwNID == 0x00100108)
        return AllParms(entry, &Whole<BuildZNodeStringChannel>);
    // The temperature on its own thermistor input, the other two values
    // on one multi-parameter channel.
    if (entry.GetConnType() == DEVCONN_Q630 && entry.GetDefParmList().GetSize() == 3)
        return Records({{&Whole<BuildThermistorTempChannel>, 0, 1}, {&Whole<BuildMultiParmChannel>, 1, 2}});
    if (dwNID == 0x001F001C)
        return AllParms(entry, &Whole<BuildDevice1F1CChannel>);
    return OfKind(Plan::kRefused);
}

Plan CalcParmPlan(const CKiv_DevLibNode& entry)
{
    const DWORD dwNID = entry.GetDevNID();
    if (dwNID == kQuorixCalcParmNID)
        return OfKind(Plan::kDerived);
    for (const CalcBuilder& calc : kCalcBuilders) {
        if (dwNID >= calc.dwFirstNID && dwNID <= calc.dwLastNID)
            return FirstParm(calc.build);
    }
    return OfKind(Plan::kRefused);
}

} // namespace

CSensorChannelAdder::Plan CSensorChannelAdder::PlanFor(const CKiv_DevLibNode& entry)
{
    switch (PlanType(entry)) {
    case DEVTYPE_4_20MA:
    case DEVTYPE_GENMA:
    case DEVTYPE_GENMV:
        return AnalogPlan(entry);
    case DEVTYPE_SDI12:
        return AllParms(entry, &SDI12);
    case DEVTYPE_MODBUS:
        return AllParms(entry, &Whole<BuildModbusChannel>);
    case DEVTYPE_RAIN:
        return FirstParm(&Whole<BuildRainChannel>);
    case DEVTYPE_THERMISTER:
        return FirstParm(&Whole<BuildThermistorTempChannel>);
    case DEVTYPE_MULTIPARAMETER:
        return MultiParmPlan(entry);
    case DEVTYPE_GSI:
        return AllParms(entry, &Whole<BuildSerialChannel>);
    case DEVTYPE_NMEA183:
        return AllParms(entry, &Whole<BuildNMEA183Channel>);
    case DEVTYPE_CALCPARAMETER:
        return CalcParmPlan(entry);
    case DEVTYPE_PULSECOUNT:
        return FirstParm(&Whole<BuildPulseCountChannel>);
    case DEVTYPE_GENTHERMISTER:
        return FirstParm(&Whole<BuildThermistorChannel>);
    case kSlaveLoggerType:
        return AllParms(entry, &Whole<BuildSlaveLoggerChannel>);
    case DEVTYPE_MODBUSASCII:
        return AllParms(entry, &Whole<BuildModbusASCIIChannel>);
    case DEVTYPE_MODBUSWAVE:
        return AllParms(entry, &Whole<BuildModbusWaveChannel>);
    case DEVTYPE_420MAWAVE:
        return AllParms(entry, &Whole<Build420maWaveChannel>);
    default:
        return OfKind(Plan::kUnsupported);
    }
}

CSensorChannelAdder::CSensorChannelAdder(int nLoggerDataSrcIdx, CBaseDataSrc& loggerDataSrc, CKiv_DevNode& node)
    : m_nLoggerDataSrcIdx(nLoggerDataSrcIdx), m_loggerDataSrc(loggerDataSrc), m_node(node)
{
}

BOOL CSensorChannelAdder::AddSensorChannels()
{
    return Apply(PlanFor(m_node.GetLibNode()));
}

BOOL CSensorChannelAdder::Apply(const Plan& plan)
{
    m_addedRecords.clear();
    m_addedParms.clear();
    BOOL bAdded = FALSE;
    switch (plan.kind) {
    case Plan::kUnsupported:
        ShowWarningBox("Unsupported device type.");
        return FALSE;
    case Plan::kRefused:
        return FALSE;
    case Plan::kDerived:
        bAdded = AddDerivedParm();
        break;
    case Plan::kRecords:
        bAdded = TRUE;
        for (const RecordPlan& record : plan.records) {
            if (!AddRecord(record)) {
                bAdded = FALSE;
                break;
            }
        }
        break;
    }
    if (!bAdded)
        TakeBack();
    return bAdded;
}

C420maConfigPtrArray* CSensorChannelAdder::Channels() const
{
    auto* pConfig = dynamic_cast<CKorvaneConfig*>(m_loggerDataSrc.GetDevConfig());
    return pConfig != nullptr ? &pConfig->Get420maConfigs() : nullptr;
}

BOOL CSensorChannelAdder::AddRecord(const RecordPlan& record)
{
    C420maConfigPtrArray* pChannels = Channels();
    if (pChannels == nullptr) {
        GetDebugObj().DiagLine("The logger's data source keeps no channel list.");
        return FALSE;
    }
    // Until it is in the channel list the record is this Add's own.
    std::unique_ptr<C420maConfig> pRecord(record.build(m_node.GetLibNode(), record.nFirstParm));
    if (!pRecord)
        return FALSE;
    for (int k = record.nFirstParm; k < record.nFirstParm + record.nParmCount; ++k) {
        if (!AddParm(k))
            return FALSE;
    }
    pChannels->Add(pRecord.get());
    m_addedRecords.push_back(pRecord.release());
    return TRUE;
}

BOOL CSensorChannelAdder::AddDerivedParm()
{
    std::unique_ptr<CDeriveParm> pDerived(BuildQuorixCalcParm(m_node.GetLibNode(), m_loggerDataSrc));
    if (!pDerived || !AddParm(0) || !m_loggerDataSrc.AddDerivedParm(pDerived.get()))
        return FALSE;
    pDerived.release(); // the parameter source owns it now
    if (CBaseParmSrc* pParmSrc = m_loggerDataSrc.GetParmSrc())
        pParmSrc->buildDerivedParm();
    return TRUE;
}

BOOL CSensorChannelAdder::AddParm(int k)
{
    const CKiv_DevParm* pParm = m_node.GetLibNode().GetDefParmList().GetAt(k);
    if (pParm == nullptr || !m_loggerDataSrc.AddParmObj(pParm->m_dwNID, -1))
        return FALSE;
    const int nParmIdx = m_loggerDataSrc.GetParmObjCount() - 1;
    m_addedParms.push_back(nParmIdx);
    m_node.AddParmAddr(m_nLoggerDataSrcIdx, nParmIdx);
    return TRUE;
}

void CSensorChannelAdder::TakeBack()
{
    // The records go first: while a record is in the list, the parameter
    // source maps parameter positions onto it, and a position past the
    // records onto the derived parameters.
    if (C420maConfigPtrArray* pChannels = Channels()) {
        for (auto it = m_addedRecords.rbegin(); it != m_addedRecords.rend(); ++it) {
            for (int i = pChannels->GetSize() - 1; i >= 0; --i) {
                if (pChannels->GetAt(i) == *it) {
                    pChannels->DeleteAt(i);
                    break;
                }
            }
        }
    }
    for (auto it = m_addedParms.rbegin(); it != m_addedParms.rend(); ++it) {
        if (!m_loggerDataSrc.RemoveParmObj(m_loggerDataSrc.GetParmObj(*it)))
            GetDebugObj().DiagPrintf("Could not take parameter %d of a failed sensor back.", *it);
        delete m_node.RemoveParmAddr(m_node.GetParmAddrCount() - 1);
    }
    m_addedRecords.clear();
    m_addedParms.clear();
}
