// Making the second-generation records of a channel list: the common
// fields from the channel's device node and its library copy, then the
// rules of the connection type the sensor is wired by, then one parameter
// record per parameter number of the channel.

#include "drivers/korvane/loggers/V2ProgRecords.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"

#include "comm/PelkProgRecords.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevNode.h"
#include "model/DevLibCodes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>

namespace {

// Connection types the records carry beyond the library's own codes.
constexpr BYTE kConnSdi12 = 21;
constexpr BYTE kConnSdi12Listed = 22; // the SDI-12 sensors of kListedSdi12Devices
constexpr BYTE kConnNonlinearMv = 25; // a mV sensor of the non-linear subtype
constexpr int kNonlinearMvSubType = 1;

// SDI-12 sensors that take connection type 22: a device NID range and six
// single devices.
constexpr DWORD kListedSdi12First = 0x430000;
constexpr DWORD kListedSdi12Last = 0x43000F;
constexpr DWORD kListedSdi12Devices[] = {0x180006, 0x180007, 0x140014, 0x140015, 0x140017, 0x1F0017};

// The input kind byte of an analog parameter record.
constexpr BYTE kInputKindAnalog = 0x50;
constexpr BYTE kInputKindAnalogAlt = 0x30; // device types 25 and 26
constexpr BYTE kInputKindSdi12Listed = 10;

// The logger's single-ended inputs; the differential pairs follow them in
// the channel index and are sent with bit 7 set.
constexpr int kSingleEndedInputs = 16;
constexpr BYTE kV2ProgRecordsBuildDifferentialBit = 0x80;

// The channel type of a Modbus sensor, and the log and sample interval of
// a new device-library entry.
constexpr int kV2ModbusChannelType = 12;
constexpr int kV2NewEntryInterval = 1800;

// The kinds of sensor this logger cannot take, with what the user is told.
struct RefusedConnection {
    int nConnType;
    const char* text;
};
constexpr RefusedConnection kRefusedConnections[] = {
    {DEVCONN_FASTCOUNTER, "Pulse, and digital IO are not yet supported by the Pelk-V2"},
    {DEVCONN_DIGITALIO, "Pulse, and digital IO are not yet supported by the Pelk-V2"},
    {DEVCONN_THERMISTER, "Analog and Thermister sensors are not yetsupported by the Pelk-V2"},
    {DEVCONN_Q630, "1-Wire, Q630, and SlavePelk devices are NOT supported by the Pelk-V2"},
    {DEVCONN_1WIRE, "1-Wire, Q630, and SlavePelk devices are NOT supported by the Pelk-V2"},
    {DEVCONN_SLAVEPELK, "1-Wire, Q630, and SlavePelk devices are NOT supported by the Pelk-V2"},
    {DEVCONN_CALCPARAMETER, "Pelk calculated parameter are supported thru the Pelk-V2 script"},
    {DEVCONN_CALCQUORIXPARAMETER, "Quorix calculated parameters are NOT supported by the Pelk-V2"},
};
constexpr const char* kUnknownDeviceType = "Unknown device type.";

bool InList(int nValue, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), nValue) != list.end();
}

const char* RefusalText(int nConnType)
{
    for (const RefusedConnection& refused : kRefusedConnections) {
        if (refused.nConnType == nConnType)
            return refused.text;
    }
    return kUnknownDeviceType;
}

bool IsListedSdi12Device(DWORD dwDevNID)
{
    if (dwDevNID >= kListedSdi12First && dwDevNID <= kListedSdi12Last)
        return true;
    return std::find(std::begin(kListedSdi12Devices), std::end(kListedSdi12Devices), dwDevNID) !=
           std::end(kListedSdi12Devices);
}

BYTE MappedInput(int nChannelIndex)
{
    if (nChannelIndex < kSingleEndedInputs)
        return static_cast<BYTE>(nChannelIndex);
    return static_cast<BYTE>((nChannelIndex - kSingleEndedInputs) | kV2ProgRecordsBuildDifferentialBit);
}

// The integer part of a real as a 16-bit value. A real outside the range of
// a 64-bit integer (or not a number) has no integer part to send: 0.
WORD Int16Of(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return 0;
    return static_cast<WORD>(static_cast<long long>(value));
}

// The first four bytes of the channel's working value: a 32-bit setting for
// the serial sensors (the Modbus link word).
DWORD SettingWord(const C420maConfig& channel)
{
    return CPelkChannelCfg::Raw32(channel.m_Scaling.dWorking);
}

// ---------------------------------------------------------------- sensor

// What the records take from the sensor's device-library entry, or, for a
// channel bound to no sensor of the project tree, from the channel.
struct V2SensorKind {
    DWORD dwDevNID = 0;
    WORD wSensorUID = 0;
    int nDevType = DEVTYPE_NONE;
    int nSubType = 0;
    int nConnType = 0;
    int nDevAddr = 0;
    int nModbusAddr = 0; // a Modbus sensor's slave address
    int nPwrChannel = 0;
    int nPwrDuration = 0;
    int nLogIntv = 0;
    int nSampleIntv = 0;
};

V2SensorKind KindOfNode(const CKiv_DevNode& node)
{
    const CKiv_DevLibNode& lib = node.GetLibNode();
    V2SensorKind kind;
    kind.dwDevNID = node.GetDevNID();
    kind.wSensorUID = static_cast<WORD>(node.m_nSensorUID);
    kind.nDevType = lib.GetType();
    kind.nSubType = lib.GetSubType();
    kind.nConnType = lib.GetConnType();
    kind.nDevAddr = lib.GetDevAddr();
    kind.nModbusAddr = lib.GetCurPort();
    kind.nPwrChannel = lib.GetPwrChannel();
    kind.nPwrDuration = lib.GetPwrDuration();
    kind.nLogIntv = lib.m_nLogIntv;
    kind.nSampleIntv = lib.m_nSampleIntv;
    return kind;
}

// The library's device type and connection of the sensor a channel of the
// given type reads, as the device library describes such a sensor;
// connection 0 for a channel type no library sensor stands behind.
struct V2ChannelSensor {
    int nChannelType;
    int nDevType;
    int nConnType;
};
constexpr V2ChannelSensor kV2ChannelSensors[] = {
    {C420maConfig::Type420ma, DEVTYPE_4_20MA, DEVCONN_ANALOG},
    {C420maConfig::TypeMillivolt, DEVTYPE_GENMV, DEVCONN_ANALOG},
    {C420maConfig::TypeRain, DEVTYPE_RAIN, DEVCONN_RAINCOUNTER},
    {C420maConfig::TypeBattery, DEVTYPE_4_20MA, DEVCONN_VBAT},
    {C420maConfig::TypeSDI12, DEVTYPE_SDI12, DEVCONN_SDI12},
    {C420maConfig::TypeRS232, DEVTYPE_SINGLEPARAMETER, DEVCONN_RS232},
    {C420maConfig::TypeSerialSensor, DEVTYPE_SINGLEPARAMETER, DEVCONN_RS232},
    {kV2ModbusChannelType, DEVTYPE_MODBUS, DEVCONN_RS485},
    {C420maConfig::TypeThermistorTemp, DEVTYPE_THERMISTER, DEVCONN_THERMISTER},
    {C420maConfig::TypeThermistor, DEVTYPE_GENTHERMISTER, DEVCONN_THERMISTER},
    {C420maConfig::TypePulseCount, DEVTYPE_PULSECOUNT, DEVCONN_FASTCOUNTER},
    {C420maConfig::TypeDOSensor, DEVTYPE_SINGLEPARAMETER, DEVCONN_Q630},
    {C420maConfig::TypeKS230, DEVTYPE_MULTIPARAMETER, DEVCONN_1WIRE},
    {C420maConfig::TypeZNode, DEVTYPE_MULTIPARAMETER, DEVCONN_1WIRE},
    {C420maConfig::TypeCalculated, DEVTYPE_CALCPARAMETER, DEVCONN_CALCPARAMETER},
};

// A channel the new-device wizard made is bound to no sensor of the project
// tree: it describes its sensor itself. The sensor takes its position in
// the list as its unique id, and the intervals of a new library entry.
V2SensorKind KindOfChannel(const C420maConfig& channel, int nIndex)
{
    V2SensorKind kind;
    kind.wSensorUID = static_cast<WORD>(nIndex);
    for (const V2ChannelSensor& sensor : kV2ChannelSensors) {
        if (sensor.nChannelType == channel.m_nType) {
            kind.nDevType = sensor.nDevType;
            kind.nConnType = sensor.nConnType;
        }
    }
    if (kind.nConnType == DEVCONN_ANALOG)
        kind.nConnType = channel.GetChannel() < kSingleEndedInputs ? DEVCONN_SE : DEVCONN_DE;
    kind.nDevAddr = channel.m_nType == C420maConfig::TypeSDI12 ? channel.GetChannel() : 0;
    // The Modbus link word holds the slave address in its third byte.
    kind.nModbusAddr = static_cast<BYTE>(SettingWord(channel) >> 16);
    kind.nPwrChannel = static_cast<int>(channel.m_dwOutputSelector);
    kind.nPwrDuration = static_cast<int>(channel.m_dwOutputTime);
    kind.nLogIntv = kV2NewEntryInterval;
    kind.nSampleIntv = kV2NewEntryInterval;
    return kind;
}

void FillFromKind(CV2ProgSensRec& rec, const V2SensorKind& kind)
{
    rec.dwDevNID = kind.dwDevNID;
    rec.wSensorUID = kind.wSensorUID;
    rec.byDevType = static_cast<BYTE>(kind.nDevType);
    rec.byConnType = static_cast<BYTE>(kind.nConnType);
    rec.byAddress = static_cast<BYTE>(kind.nDevAddr);
    rec.byPwrChannel = static_cast<BYTE>(kind.nPwrChannel);
    rec.byLogIntv = static_cast<BYTE>(kind.nLogIntv);
    rec.wSampleIntv = static_cast<WORD>(kind.nSampleIntv);
    rec.wPwrDuration = static_cast<WORD>(kind.nPwrDuration);
}

// RS-232 and RS-485: the port's channel code, and for a Modbus sensor its
// slave address (the connection's second address).
void ApplySerialRules(CV2ProgSensRec& rec, const C420maConfig& channel, const V2SensorKind& kind)
{
    const DWORD dwSetting = SettingWord(channel);
    rec.byOption1 = static_cast<BYTE>(dwSetting);
    rec.byOption2 = static_cast<BYTE>(dwSetting >> 8);
    rec.byChannel = channel.GetChannelCode();
    rec.byAddress = kind.nDevType == DEVTYPE_MODBUS ? static_cast<BYTE>(kind.nModbusAddr) : rec.byChannel;
}

// SDI-12 addresses travel as the address character.
void ApplySdi12Rules(CV2ProgSensRec& rec, const V2SensorKind& kind)
{
    const int nAddress = kind.nDevAddr;
    if (nAddress >= 0 && nAddress <= 9)
        rec.byAddress = static_cast<BYTE>('0' + nAddress);
    rec.byConnType = IsListedSdi12Device(rec.dwDevNID) ? kConnSdi12Listed : kConnSdi12;
    rec.byOption1 = 0;
    rec.byOption2 = 1;
}

void ApplyAnalogRules(CV2ProgSensRec& rec, const C420maConfig& channel, const V2SensorKind& kind)
{
    rec.byAddress = MappedInput(channel.GetChannel());
    if (kind.nDevType == DEVTYPE_GENMV && kind.nSubType == kNonlinearMvSubType)
        rec.byConnType = kConnNonlinearMv;
}

// FALSE, the user told why, for a kind of sensor this logger cannot take.
BOOL ApplyConnectionRules(CV2ProgSensRec& rec, const C420maConfig& channel, const V2SensorKind& kind)
{
    switch (kind.nConnType) {
    case DEVCONN_RS232:
    case DEVCONN_RS485:
        ApplySerialRules(rec, channel, kind);
        return TRUE;
    case DEVCONN_SDI12:
        ApplySdi12Rules(rec, kind);
        return TRUE;
    case DEVCONN_RAINCOUNTER:
    case DEVCONN_VBAT:
        return TRUE;
    case DEVCONN_SE:
    case DEVCONN_DE:
    case DEVCONN_ANALOG:
        ApplyAnalogRules(rec, channel, kind);
        return TRUE;
    default:
        ShowWarningBox(RefusalText(kind.nConnType));
        return FALSE;
    }
}

// ---------------------------------------------------------------- parameters

void ApplyAnalogInput(CV2ProgParmRec& parm, const C420maConfig& channel, const V2SensorKind& kind)
{
    const C420maScaling& scaling = channel.m_Scaling;
    parm.values[CV2ProgParmRec::InputLow] = V2FloatBits(scaling.dInLow);
    parm.values[CV2ProgParmRec::OutputLow] = V2FloatBits(scaling.dOutLow);
    parm.values[CV2ProgParmRec::InputHigh] = V2FloatBits(scaling.dInHigh);
    parm.values[CV2ProgParmRec::OutputHigh] = V2FloatBits(scaling.dOutHigh);
    parm.byInputKind = InList(kind.nDevType, {25, 26}) ? kInputKindAnalogAlt : kInputKindAnalog;
    parm.byInputChannel = MappedInput(channel.GetChannel());
    // These types send the channel's working value (a current loop's sense
    // resistor) as well.
    if (InList(kind.nDevType, {DEVTYPE_4_20MA, DEVTYPE_0_20MA, DEVTYPE_GENMA, DEVTYPE_420MAWAVE, 26})) {
        parm.wFlags |= CV2ProgParmRec::ResolutionFlag;
        parm.values[CV2ProgParmRec::Resolution] = V2FloatBits(scaling.dWorking);
    }
}

// A Modbus sensor: two nibbles of the link word's high byte, and a word
// pair of the first constant plus input low per parameter index, and a
// tenth of the second constant.
void ApplyModbusRegister(CV2ProgParmRec& parm, const C420maConfig& channel, int nIndex)
{
    const BYTE byLayout = static_cast<BYTE>(SettingWord(channel) >> 24);
    parm.byInputKind = static_cast<BYTE>(byLayout >> 4);
    parm.byInputChannel = static_cast<BYTE>(byLayout & 0x0F);
    const C420maScaling& scaling = channel.m_Scaling;
    const WORD wRegister = static_cast<WORD>(Int16Of(scaling.dOutLow) + Int16Of(scaling.dInLow) * nIndex);
    const WORD wHigh = Int16Of(scaling.dOutHigh / 10);
    parm.values[CV2ProgParmRec::InputLow] = static_cast<DWORD>(wRegister) | (static_cast<DWORD>(wHigh) << 16);
}

std::unique_ptr<CV2ProgParmRec> MakeParmRecord(const CV2ProgSensRec& sens, const C420maConfig& channel,
                                               const V2SensorKind& kind, int nIndex, WORD wParmNumber)
{
    auto parm = std::make_unique<CV2ProgParmRec>();
    parm->dwNID = channel.GetParmNIDAt(nIndex);
    parm->wParmNumber = wParmNumber;
    parm->wSensorUID = sens.wSensorUID;
    const int nConnType = sens.byConnType;
    if (InList(nConnType, {DEVCONN_SE, DEVCONN_DE, DEVCONN_ANALOG}))
        ApplyAnalogInput(*parm, channel, kind);
    else if (InList(nConnType, {kConnSdi12, kConnSdi12Listed, DEVCONN_SDI12}))
        parm->byInputKind = nConnType == kConnSdi12Listed ? kInputKindSdi12Listed : 0;
    if (kind.nDevType == DEVTYPE_MODBUS && InList(nConnType, {DEVCONN_RS232, DEVCONN_RS485}))
        ApplyModbusRegister(*parm, channel, nIndex);
    return parm;
}

// The sensor record of a channel with its parameter records; null when the
// channel cannot be programmed (told to the user or the diagnostic output).
// A channel bound to a sensor of the project tree numbers its parameters
// as the project's data source does. The new-device wizard's channels are
// bound to none and its data source is made after the logger is
// programmed: they number their parameters in the order the logger logs
// them, counting on nNextParm.
std::unique_ptr<CV2ProgSensRec> MakeSensorRecord(const C420maConfig* pChannel, int nIndex, BOOL bUnbound,
                                                 int& nNextParm)
{
    const CKiv_DevNode* pNode = pChannel != nullptr ? pChannel->GetSensorNode() : nullptr;
    if (pChannel == nullptr || (pNode == nullptr && !bUnbound)) {
        GetDebugObj().DiagPrintf("Sensor channel %d has no device node.\r\n", nIndex);
        return nullptr;
    }
    const V2SensorKind kind = pNode != nullptr ? KindOfNode(*pNode) : KindOfChannel(*pChannel, nIndex);
    auto sens = std::make_unique<CV2ProgSensRec>();
    FillFromKind(*sens, kind);
    if (!ApplyConnectionRules(*sens, *pChannel, kind))
        return nullptr;
    const int nParms = pNode != nullptr ? pChannel->GetParmNumbers().GetSize() : pChannel->GetNumParm();
    for (int i = 0; i < nParms; ++i) {
        const WORD wNumber = pNode != nullptr ? pChannel->GetParmNumbers().GetAt(i) : static_cast<WORD>(nNextParm);
        ++nNextParm;
        sens->parms.Add(MakeParmRecord(*sens, *pChannel, kind, i, wNumber).release());
    }
    return sens;
}

} // namespace

int CV2ProgSensRecPtrArray::BuildFrom(const C420maConfigPtrArray& channels)
{
    DeleteAll();
    int nNextParm = 1;
    for (int i = 0; i < channels.GetSize(); ++i) {
        std::unique_ptr<CV2ProgSensRec> sens = MakeSensorRecord(channels.GetAt(i), i, channels.m_bUnboundSensors, nNextParm);
        if (sens == nullptr) {
            DeleteAll();
            return 0;
        }
        Add(sens.release());
    }
    return 1;
}
