// The builders of channels for sensors the logger addresses: SDI-12 and
// slave loggers, temperature strings, and the serial and Modbus sensors on
// its ports.

#include "project/channels/ChannelBuilders.h"
#include "project/channels/ChannelBuildSteps.h"
#include "project/channels/ModbusCodeLookups.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "model/CKiv_DevLib.h"
#include "model/CKiv_DevLibNode.h"

#include <cstring>

using namespace channelbuild;

namespace {

constexpr int kModbusArgCount = 7;
// An eighth-argument count byte of this value asks for the data type's own
// register count.
constexpr BYTE kCountFromDataType = 255;
constexpr BYTE kASCIIFrameBits = 0x50;
constexpr BYTE kPairFrameBits = 0x18;

// What every addressed sensor's channel takes from its entry: the default
// parameters, the switched power and the device address.
void TakeAddressedDefaults(C420maConfig& config, const CKiv_DevLibNode& entry)
{
    TakeDefParmNIDs(config, entry);
    TakePower(config, entry);
    config.SetChannel(entry.GetDevAddr());
}

bool IsRS232Or485(const CKiv_DevLibNode& entry)
{
    return entry.GetConnType() == DEVCONN_RS232 || entry.GetConnType() == DEVCONN_RS485;
}

bool IsStringConn(const CKiv_DevLibNode& entry)
{
    return entry.GetConnType() == DEVCONN_RS232 || entry.GetConnType() == DEVCONN_1WIRE;
}

// A temperature string: its sensors are the setting; no scaling and no
// switched power.
void TakeStringDefaults(C420maConfig& config, const CKiv_DevLibNode& entry, int nSensors, int nType)
{
    TakeAddressedDefaults(config, entry);
    config.m_Scaling = C420maScaling{static_cast<double>(nSensors), 0.0, 0.0, 0.0, 0.0};
    config.m_nType = nType;
    config.m_dwSDI12Kind = 0;
    config.m_dwOutputSelector = 0;
    config.m_dwOutputTime = 0;
}

// The Modbus link word of the setting slot: b0 baud code, b1 frame code,
// b2 Modbus address, b3 the data type (low four bits) and the function
// code (high four bits).
struct ModbusLink {
    BYTE baud = 0;
    BYTE frame = 0;
    BYTE address = 0;
    BYTE dataType = 0;
    BYTE command = 0;

    void PackInto(double& slot) const
    {
        PackBytes(slot, baud, frame, address, static_cast<BYTE>((dataType & 0x0F) | (command << 4)));
    }
};

// The link from the argument fields, with the page's lookups.
template <class BaudLookup, class FrameLookup, class CmdLookup, class TypeLookup>
ModbusLink ReadModbusLink(const CKiv_DevArgArray& args, BaudLookup baud, FrameLookup frame, CmdLookup cmd,
                          TypeLookup type)
{
    ModbusLink link;
    link.baud = static_cast<BYTE>(baud(Truncated(ArgValue(args, 0))));
    link.frame = static_cast<BYTE>(frame(Truncated(ArgValue(args, 1))));
    link.address = LowByte(ArgValue(args, 2));
    link.command = static_cast<BYTE>(cmd(Truncated(ArgValue(args, 4))));
    link.dataType = static_cast<BYTE>(type(Truncated(ArgValue(args, 6))));
    return link;
}

// The Modbus scaling fields: the base register as output low, the time-out
// as output high. The inputs are each kind's own.
void TakeModbusDefaults(C420maConfig& config, const CKiv_DevLibNode& entry, const ModbusLink& link, int nType)
{
    TakeAddressedDefaults(config, entry);
    link.PackInto(config.m_Scaling.dWorking);
    config.m_Scaling.dOutLow = ArgValue(entry.GetArgList(), 3);
    config.m_Scaling.dOutHigh = ArgValue(entry.GetArgList(), 5);
    config.m_nType = nType;
}

// Sensors whose logger port runs the paired-register frame.
bool UsesPairFrame(DWORD dwNID)
{
    return IsDevNID10010F(dwNID) || IsDevNIDIn270006Set(dwNID) || IsMfg1FDev1B(dwNID);
}

bool IsModbusEntry(const CKiv_DevLibNode& entry, int nType)
{
    return entry.GetType() == nType && IsRS232Or485(entry);
}

// The GSI sensor's byte 3 and scaling, by its NID.
BYTE TakeGSIScaling(C420maScaling& scaling, const CKiv_DevLibNode& entry)
{
    const CKiv_DevArgArray& args = entry.GetArgList();
    const DWORD dwNID = entry.GetDevNID();
    if (IsDevNID3E0000(dwNID)) {
        scaling.dOutHigh = ArgValue(args, 4);
        scaling.dInLow = ArgValue(args, 5, 1.0f);
        return LowByte(ArgValue(args, 3));
    }
    if (IsDevNID480000(dwNID))
        return 56;
    if (IsDevNID460000(dwNID)) {
        scaling.dInHigh = ArgValue(args, 2);
        scaling.dOutLow = ArgValue(args, 3);
        scaling.dOutHigh = 0.0;
        scaling.dInLow = 1.0;
        return 0;
    }
    if (IsDevNID4E000x(dwNID)) {
        scaling.dOutHigh = ArgValue(args, 3);
        scaling.dInLow = ArgValue(args, 4, 1.0f);
        scaling.dOutLow = ArgValue(args, 5);
        return 0;
    }
    if (IsDevNID580000(dwNID))
        return LowByte(ArgValue(args, 3));
    if (IsDevNID5B0000(dwNID)) {
        scaling.dOutLow = ArgValue(args, 4, 15.0f);
        scaling.dOutHigh = ArgValue(args, 5, 13.0f);
        scaling.dInLow = ArgValue(args, 6, 1.0f);
        return LowByte(ArgValue(args, 3));
    }
    if (IsDevNID00001E(dwNID)) {
        scaling.dInLow = 0.0;
        scaling.dOutHigh = 0.0;
        scaling.dOutLow = 0.0;
        return 0;
    }
    scaling.dOutHigh = ArgValue(args, 3);
    scaling.dInLow = ArgValue(args, 4, 1.0f);
    return 0;
}

} // namespace

C420maConfig* BuildSDI12Channel(const CKiv_DevLibNode& entry)
{
    if (entry.GetType() != DEVTYPE_SDI12 && !entry.IsSDI12Conn())
        return nullptr;
    return Build(entry, nullptr, [&](C420maConfig& config) {
        const CKiv_DevArgArray& args = entry.GetArgList();
        const int nArgs = args.GetSize();
        TakeAddressedDefaults(config, entry);
        config.m_Scaling.dWorking = ArgValue(args, 0);
        config.m_Scaling.dOutLow = ArgValue(args, 1, 1.0f);
        if (nArgs > 2)
            config.m_Scaling.dOutHigh = ArgValue(args, 2);
        if (nArgs > 3)
            config.m_Scaling.dInLow = ArgValue(args, 3);
        if (nArgs > 4)
            config.m_Scaling.dInHigh = ArgValue(args, 4);
        config.m_nType = C420maConfig::TypeSDI12;
        config.m_dwSDI12Kind = static_cast<DWORD>(GetSDI12SensorCode(entry.GetDevNID()));
        return true;
    });
}

C420maConfig* BuildSlaveLoggerChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    if (!entry.IsSlavePelkConn())
        return nullptr;
    return Build(entry, pConfig, [&](C420maConfig& config) {
        TakeDefParmNIDs(config, entry);
        TakePower(config, entry);
        config.m_nType = kTypeSlaveLogger;
        config.m_dwSDI12Kind = 0;
        config.SetChannel(entry.GetCurPort());
        config.m_Scaling.dWorking = entry.GetDevAddr();
        return true;
    });
}

C420maConfig* BuildKS230StringChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    if (!entry.IsDevNID100104() || !IsStringConn(entry))
        return nullptr;
    return Build(entry, pConfig, [&](C420maConfig& config) {
        const CKS230SensorCfgArray& sensors = entry.GetKS230Profile().GetSensorArray();
        config.GetStringSetup().Copy(sensors);
        TakeStringDefaults(config, entry, sensors.GetSize(), C420maConfig::TypeKS230);
        return true;
    });
}

C420maConfig* BuildZNodeStringChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    if (!entry.IsDevNID100108() || !IsStringConn(entry))
        return nullptr;
    return Build(entry, pConfig, [&](C420maConfig& config) {
        config.m_NodeList.Copy(entry.m_dwValueList);
        TakeStringDefaults(config, entry, entry.m_dwValueList.GetSize(), C420maConfig::TypeZNode);
        return true;
    });
}

C420maConfig* BuildDevice1F1CChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    const CKiv_DevArgArray& args = entry.GetArgList();
    if (!entry.IsMfg1FDev1C() || entry.GetConnType() != DEVCONN_RS485 || !CheckEntryArgCount(entry, 3))
        return nullptr;
    return Build(entry, pConfig, [&](C420maConfig& config) {
        TakeAddressedDefaults(config, entry);
        config.m_Scaling = C420maScaling{ArgValue(args, 0), ArgValue(args, 1), ArgValue(args, 2), 0.0, 0.0};
        config.m_nType = kTypeDevice1F1C;
        config.m_dwSDI12Kind = 0;
        config.SetChannel(entry.GetDevAddr() - 1);
        return true;
    });
}

C420maConfig* BuildModbusChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    const CKiv_DevArgArray& args = entry.GetArgList();
    if (!IsModbusEntry(entry, DEVTYPE_MODBUS) || !CheckEntryArgCount(entry, kModbusArgCount))
        return nullptr;
    ModbusLink link = ReadModbusLink(args, GetModbusBaudCode, GetModbusFrameCode, GetModbusCmdCode,
                                     GetModbusDataTypeCode);
    if (UsesPairFrame(entry.GetDevNID()))
        link.frame = static_cast<BYTE>((link.frame & 0x07) + kPairFrameBits);
    const bool bHasEighth = args.GetSize() > kModbusArgCount;
    BYTE count = bHasEighth ? LowByte(ArgValue(args, kModbusArgCount)) : kCountFromDataType;
    if (count == kCountFromDataType)
        count = static_cast<BYTE>(GetModbusRegisterCount(link.dataType));
    return Build(entry, pConfig, [&](C420maConfig& config) {
        TakeModbusDefaults(config, entry, link, kTypeModbus);
        config.m_Scaling.dInLow = count;
        // The logger reads the eighth argument's own bits from input high.
        if (bHasEighth) {
            DWORD dwBits = 0;
            const float fEighth = ArgValue(args, kModbusArgCount);
            static_assert(sizeof dwBits == sizeof fEighth);
            std::memcpy(&dwBits, &fEighth, sizeof dwBits);
            PutWord(config.m_Scaling.dInHigh, dwBits);
        }
        config.m_dwSDI12Kind = static_cast<DWORD>(GetModbusSensorCode(entry.GetDevNID()));
        return true;
    });
}

C420maConfig* BuildModbusWaveChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    const CKiv_DevArgArray& args = entry.GetArgList();
    if (!IsModbusEntry(entry, DEVTYPE_MODBUSWAVE) || !CheckEntryArgCount(entry, kModbusArgCount, kModbusArgCount))
        return nullptr;
    const ModbusLink link = ReadModbusLink(args, GetModbusWaveBaudCode, GetModbusWaveFrameCode,
                                           GetModbusWaveCmdCode, GetModbusWaveDataTypeCode);
    return Build(entry, pConfig, [&](C420maConfig& config) {
        TakeModbusDefaults(config, entry, link, C420maConfig::TypeWaveGauge);
        config.m_Scaling.dInLow = 0.0;
        config.m_Scaling.dInHigh = 0.0;
        config.m_dwSDI12Kind = 0;
        return true;
    });
}

C420maConfig* BuildModbusASCIIChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    const CKiv_DevArgArray& args = entry.GetArgList();
    if (!IsModbusEntry(entry, DEVTYPE_MODBUSASCII) || !CheckEntryArgCount(entry, kModbusArgCount, kModbusArgCount))
        return nullptr;
    ModbusLink link = ReadModbusLink(args, GetModbusASCIIBaudCode, GetModbusASCIIFrameCode,
                                     GetModbusASCIICmdCode, GetModbusASCIIDataTypeCode);
    if (entry.GetDevNID() == MakeDevNID(0x0011, 0x000B))
        link.frame |= kASCIIFrameBits;
    return Build(entry, pConfig, [&](C420maConfig& config) {
        TakeModbusDefaults(config, entry, link, kTypeModbusASCII);
        config.m_Scaling.dInLow = 0.0;
        config.m_Scaling.dInHigh = 0.0;
        config.m_dwSDI12Kind = static_cast<DWORD>(GetModbusSensorCode(entry.GetDevNID()));
        return true;
    });
}

C420maConfig* BuildSerialChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    if (entry.GetType() != DEVTYPE_GSI || !IsRS232Or485(entry))
        return nullptr;
    const CKiv_DevArgArray& args = entry.GetArgList();
    if (entry.IsDevNID460000() && !CheckEntryArgCount(entry, 4))
        return nullptr;
    return Build(entry, pConfig, [&](C420maConfig& config) {
        TakeAddressedDefaults(config, entry);
        if (entry.IsDevNID120003()) {
            double* fields[] = {&config.m_Scaling.dWorking, &config.m_Scaling.dOutLow, &config.m_Scaling.dOutHigh,
                                &config.m_Scaling.dInLow, &config.m_Scaling.dInHigh};
            for (int i = 0; i < 5 && i < args.GetSize(); ++i)
                *fields[i] = ArgValue(args, i);
            config.m_nType = kTypeLevelSerial;
        } else {
            const BYTE b3 = TakeGSIScaling(config.m_Scaling, entry);
            PackBytes(config.m_Scaling.dWorking, Choice(ArgValue(args, 0), 7), Choice(ArgValue(args, 1), 3),
                      LowByte(ArgValue(args, 2)), b3);
            config.m_nType = C420maConfig::TypeSerialSensor;
        }
        config.m_dwSDI12Kind = static_cast<DWORD>(GetGSISensorCode(entry.GetDevNID()));
        return true;
    });
}
