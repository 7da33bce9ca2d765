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

void FillFromNode(CV2ProgSensRec& rec, const CKiv_DevNode& node, const CKiv_DevLibNode& lib)
{
    rec.dwDevNID = node.GetDevNID();
    rec.wSensorUID = static_cast<WORD>(node.m_nSensorUID);
    rec.byDevType = static_cast<BYTE>(lib.GetType());
    rec.byConnType = static_cast<BYTE>(lib.GetConnType());
    rec.byAddress = static_cast<BYTE>(lib.GetDevAddr());
    rec.byPwrChannel = static_cast<BYTE>(lib.GetPwrChannel());
    rec.byLogIntv = static_cast<BYTE>(lib.m_nLogIntv);
    rec.wSampleIntv = static_cast<WORD>(lib.m_nSampleIntv);
    rec.wPwrDuration = static_cast<WORD>(lib.GetPwrDuration());
}

// RS-232 and RS-485: the port's channel code, and for a Modbus sensor its
// slave address (the connection's second address).
void ApplySerialRules(CV2ProgSensRec& rec, const C420maConfig& channel, const CKiv_DevLibNode& lib)
{
    const DWORD dwSetting = SettingWord(channel);
    rec.byOption1 = static_cast<BYTE>(dwSetting);
    rec.byOption2 = static_cast<BYTE>(dwSetting >> 8);
    rec.byChannel = channel.GetChannelCode();
    rec.byAddress = lib.IsModbusType() ? static_cast<BYTE>(lib.GetCurPort()) : rec.byChannel;
}

// SDI-12 addresses travel as the address character.
void ApplySdi12Rules(CV2ProgSensRec& rec, const CKiv_DevLibNode& lib)
{
    const int nAddress = lib.GetDevAddr();
    if (nAddress >= 0 && nAddress <= 9)
        rec.byAddress = static_cast<BYTE>('0' + nAddress);
    rec.byConnType = IsListedSdi12Device(rec.dwDevNID) ? kConnSdi12Listed : kConnSdi12;
    rec.byOption1 = 0;
    rec.byOption2 = 1;
}

void ApplyAnalogRules(CV2ProgSensRec& rec, const C420maConfig& channel, const CKiv_DevLibNode& lib)
{
    rec.byAddress = MappedInput(channel.GetChannel());
    if (lib.IsGenmVType() && lib.GetSubType() == kNonlinearMvSubType)
        rec.byConnType = kConnNonlinearMv;
}

// FALSE, the user told why, for a kind of sensor this logger cannot take.
BOOL ApplyConnectionRules(CV2ProgSensRec& rec, const C420maConfig& channel, const CKiv_DevLibNode& lib)
{
    switch (lib.GetConnType()) {
    case DEVCONN_RS232:
    case DEVCONN_RS485:
        ApplySerialRules(rec, channel, lib);
        return TRUE;
    case DEVCONN_SDI12:
        ApplySdi12Rules(rec, lib);
        return TRUE;
    case DEVCONN_RAINCOUNTER:
    case DEVCONN_VBAT:
        return TRUE;
    case DEVCONN_SE:
    case DEVCONN_DE:
    case DEVCONN_ANALOG:
        ApplyAnalogRules(rec, channel, lib);
        return TRUE;
    default:
        ShowWarningBox(RefusalText(lib.GetConnType()));
        return FALSE;
    }
}

// ---------------------------------------------------------------- parameters

void ApplyAnalogInput(CV2ProgParmRec& parm, const C420maConfig& channel, const CKiv_DevLibNode& lib)
{
    const C420maScaling& scaling = channel.m_Scaling;
    parm.values[CV2ProgParmRec::InputLow] = V2FloatBits(scaling.dInLow);
    parm.values[CV2ProgParmRec::OutputLow] = V2FloatBits(scaling.dOutLow);
    parm.values[CV2ProgParmRec::InputHigh] = V2FloatBits(scaling.dInHigh);
    parm.values[CV2ProgParmRec::OutputHigh] = V2FloatBits(scaling.dOutHigh);
    parm.byInputKind = InList(lib.GetType(), {25, 26}) ? kInputKindAnalogAlt : kInputKindAnalog;
    parm.byInputChannel = MappedInput(channel.GetChannel());
    // These types send the channel's working value (a current loop's sense
    // resistor) as well.
    if (InList(lib.GetType(), {DEVTYPE_4_20MA, DEVTYPE_0_20MA, DEVTYPE_GENMA, DEVTYPE_420MAWAVE, 26})) {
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
                                               const CKiv_DevLibNode& lib, int nIndex)
{
    auto parm = std::make_unique<CV2ProgParmRec>();
    parm->dwNID = channel.GetParmNIDAt(nIndex);
    parm->wParmNumber = channel.GetParmNumbers().GetAt(nIndex);
    parm->wSensorUID = sens.wSensorUID;
    const int nConnType = sens.byConnType;
    if (InList(nConnType, {DEVCONN_SE, DEVCONN_DE, DEVCONN_ANALOG}))
        ApplyAnalogInput(*parm, channel, lib);
    else if (InList(nConnType, {kConnSdi12, kConnSdi12Listed, DEVCONN_SDI12}))
        parm->byInputKind = nConnType == kConnSdi12Listed ? kInputKindSdi12Listed : 0;
    if (lib.IsModbusType() && InList(nConnType, {DEVCONN_RS232, DEVCONN_RS485}))
        ApplyModbusRegister(*parm, channel, nIndex);
    return parm;
}

// The sensor record of a channel with its parameter records; null when the
// channel cannot be programmed (told to the user or the diagnostic output).
std::unique_ptr<CV2ProgSensRec> MakeSensorRecord(const C420maConfig* pChannel, int nIndex)
{
    const CKiv_DevNode* pNode = pChannel != nullptr ? pChannel->GetSensorNode() : nullptr;
    if (pNode == nullptr) {
        GetDebugObj().DiagPrintf("Sensor channel %d has no device node.\r\n", nIndex);
        return nullptr;
    }
    const CKiv_DevLibNode& lib = pNode->GetLibNode();
    auto sens = std::make_unique<CV2ProgSensRec>();
    FillFromNode(*sens, *pNode, lib);
    if (!ApplyConnectionRules(*sens, *pChannel, lib))
        return nullptr;
    const int nParms = pChannel->GetParmNumbers().GetSize();
    for (int i = 0; i < nParms; ++i)
        sens->parms.Add(MakeParmRecord(*sens, *pChannel, lib, i).release());
    return sens;
}

} // namespace

int CV2ProgSensRecPtrArray::BuildFrom(const C420maConfigPtrArray& channels)
{
    DeleteAll();
    for (int i = 0; i < channels.GetSize(); ++i) {
        std::unique_ptr<CV2ProgSensRec> sens = MakeSensorRecord(channels.GetAt(i), i);
        if (sens == nullptr) {
            DeleteAll();
            return 0;
        }
        Add(sens.release());
    }
    return 1;
}
