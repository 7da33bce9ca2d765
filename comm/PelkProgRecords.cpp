#include "comm/PelkProgRecords.h"

#include "core/ByteOrder.h"
#include "core/ShellServices.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// A real as the 32-bit float the logger takes.
DWORD F(double value)
{
    const float f = static_cast<float>(value);
    DWORD bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// A real truncated toward zero.
int I(double value)
{
    return static_cast<int>(value);
}

DWORD R(double value)
{
    return CPelkChannelCfg::Raw32(value);
}

DWORD Bytes(int b0, int b1, int b2, int b3)
{
    return static_cast<DWORD>(b0 & 0xFF) | (static_cast<DWORD>(b1 & 0xFF) << 8) |
           (static_cast<DWORD>(b2 & 0xFF) << 16) | (static_cast<DWORD>(b3 & 0xFF) << 24);
}

void Scaling(double outLow, double outHigh, double inLow, double inHigh, double& offset, double& slope)
{
    if (inHigh == inLow) {
        offset = 0.0;
        slope = 1.0;
        return;
    }
    slope = (outHigh - outLow) / (inHigh - inLow);
    offset = outLow - inLow * slope;
}

CString LimitText(const char* format, int nLimit)
{
    CString text;
    text.Format(format, nLimit);
    return text;
}

// The SDI-12 NID sequence of 32, by the low 5 bits of the channel code.
DWORD SdiNid(int nIndex)
{
    if (nIndex < 10)
        return 0x80010000u + static_cast<DWORD>(nIndex);
    if (nIndex < 20)
        return 0x80020000u + static_cast<DWORD>(nIndex - 10);
    return 0x80030000u + static_cast<DWORD>(nIndex - 20);
}

// The RS-232 sensors take the same sequence from its index 10 on.
DWORD Rs232Nid(int nIndex)
{
    if (nIndex < 10)
        return 0x80020000u + static_cast<DWORD>(nIndex);
    if (nIndex < 22)
        return 0x80030000u + static_cast<DWORD>(nIndex - 10);
    return 0x80050000u + static_cast<DWORD>(nIndex - 22);
}

// Modbus-style word of the parameter count and subtype.
WORD CountWord(const CPelkChannelCfg& cfg)
{
    return static_cast<WORD>((cfg.GetParmCount() & 0xFF) | (cfg.subType << 8));
}

DWORD ModbusParam2(const CPelkChannelCfg& cfg)
{
    return (static_cast<DWORD>(I(cfg.const1)) & 0xFFFF) | (static_cast<DWORD>(I(cfg.const2 / 10)) << 16);
}

// Logger sensor type to program AD type, in the order the logger's table
// is searched.
constexpr std::array<std::array<int, 2>, 29> kSensorTypes{{
    {1, 0},   {2, 5},   {3, 4},   {4, 1},   {5, 7},   {6, 6},   {7, 2},   {8, 3},   {22, 20}, {9, 8},
    {10, 9},  {11, 10}, {12, 11}, {13, 12}, {14, 13}, {15, 5},  {16, 14}, {17, 15}, {18, 16}, {19, 17},
    {20, 18}, {21, 19}, {23, 21}, {24, 22}, {25, 23}, {26, 24}, {28, 26}, {27, 25}, {29, 27},
}};

bool PelkProgRecordsInList(int nValue, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), nValue) != list.end();
}

} // namespace

void PelkProgRec::Pack(BYTE* pOut) const
{
    PutLE32(pOut, NID);
    pOut[4] = ADCh;
    pOut[5] = ADType;
    PutLE16(pOut + 6, wParam);
    PutLE32(pOut + 8, lParam1);
    PutLE32(pOut + 12, lParam2);
}

PelkProgRec PelkProgRec::Unpack(const BYTE* pIn)
{
    PelkProgRec rec;
    rec.NID = GetLE32(pIn);
    rec.ADCh = pIn[4];
    rec.ADType = pIn[5];
    rec.wParam = GetLE16(pIn + 6);
    rec.lParam1 = GetLE32(pIn + 8);
    rec.lParam2 = GetLE32(pIn + 12);
    return rec;
}

void PelkProgRecEx::Pack(BYTE* pOut) const
{
    PutLE16(pOut, wSwitchTime);
    pOut[2] = bOptions;
    pOut[3] = bParam;
    PutLE32(pOut + 4, lParam3);
    PutLE32(pOut + 8, lParam4);
    PutLE32(pOut + 12, lParam5);
}

void PelkStringSensor::Pack(BYTE* pOut) const
{
    std::memcpy(pOut, id.data(), id.size());
    pOut[8] = position;
    pOut[9] = 0;
    for (int i = 0; i < 3; ++i)
        PutLE32(pOut + 10 + 4 * i, F(values[i]));
}

void CPelkChannelCfg::GetScaling(double& offset, double& slope) const
{
    Scaling(const1, const2, inputLow, inputHigh, offset, slope);
}

void CPelkChannelCfg::GetScaling2(double& offset, double& slope) const
{
    Scaling(out2Low, out2High, in2Low, in2High, offset, slope);
}

DWORD CPelkChannelCfg::Raw32(double value)
{
    BYTE bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    return GetLE32(bytes);
}

void CPelkChannelCfg::SetRaw32(double& field, DWORD value)
{
    BYTE bytes[sizeof field];
    std::memcpy(bytes, &field, sizeof field);
    PutLE32(bytes, value);
    std::memcpy(&field, bytes, sizeof field);
}

int PelkSensorTypeToAdType(int nLoggerType)
{
    for (const auto& row : kSensorTypes) {
        if (row[0] == nLoggerType)
            return row[1];
    }
    return -1;
}

WORD PelkModbusUnitWord(const std::vector<DWORD>& nids)
{
    constexpr WORD kNoCode = 801;
    WORD word = 0;
    for (auto it = nids.rbegin(); it != nids.rend(); ++it) {
        const DWORD nid = *it;
        const int group = static_cast<int>(nid >> 16);
        int code = 0;
        if (nid == 0xE0000)
            code = 1;
        else if (nid == 0x30000)
            code = 2;
        else if (nid == 0x3C0001)
            code = 3;
        else if (nid == 0x3C0000)
            code = 4;
        else if (group == 60)
            code = 4;
        else if (group == 14)
            code = 1;
        else if (group == 3)
            code = 2;
        else
            return kNoCode;
        word = static_cast<WORD>((word << 4) | code);
    }
    return word;
}

void CPelkProgBuilder::Reset()
{
    m_nModbusCount = 0;
    m_nNmeaCount = 0;
    m_nSlaveCount = 0;
    m_nGroupCount = 0;
    m_nParmTotal = 0;
    m_nRecTotal = 0;
    m_nSavedParmTotal = -1;
    m_nSavedRecTotal = -1;
    m_pLookupChannel = nullptr;
}

BOOL CPelkProgBuilder::MarkPowerConflicts(CPelkChannelList& list)
{
    BOOL bConflict = FALSE;
    const int count = list.GetSize();
    for (int i = 0; i < count; ++i) {
        CPelkChannelCfg& first = *list.GetAt(i);
        if (first.switchOutput == 0)
            continue;
        for (int j = i + 1; j < count; ++j) {
            CPelkChannelCfg& other = *list.GetAt(j);
            if (other.switchOutput != 0 && other.switchOutput != first.switchOutput) {
                first.powerConflict = TRUE;
                other.powerConflict = TRUE;
                bConflict = TRUE;
                i = j; // the outer scan goes on after j
                break;
            }
            other.powerConflict = FALSE;
        }
    }
    return bConflict;
}

BOOL CPelkProgBuilder::TakeNumber(int& nCounter, int nLimit, DWORD nBase, const CString& limitText, DWORD& nid)
{
    if (nCounter >= nLimit) {
        ShowWarningBox(limitText);
        return FALSE;
    }
    nid = nBase + static_cast<DWORD>(nCounter++);
    return TRUE;
}

BOOL CPelkProgBuilder::BuildProgRecord(PelkProgRec& rec, PelkProgRecEx& ext, CPelkChannelCfg& cfg, int nFirmware)
{
    if (cfg.adType < 0 || cfg.adType > MaxAdType) {
        ShowWarningBox("Unknown ADTYPE.");
        return FALSE;
    }
    // Built aside so that a refused channel leaves the caller's records as
    // they were: a record with unset fields must never reach the logger.
    PelkProgRec built;
    PelkProgRecEx builtEx;
    built.ADCh = cfg.channelCode;
    if (!BuildByType(built, builtEx, cfg, nFirmware))
        return FALSE;
    rec = built;
    ext = builtEx;
    return TRUE;
}

BOOL CPelkProgBuilder::BuildByType(PelkProgRec& rec, PelkProgRecEx& ext, CPelkChannelCfg& cfg, int nFirmware)
{
    const int s = cfg.subType;
    const int p = cfg.switchOutput;
    double offset = 0.0;
    double slope = 1.0;
    cfg.GetScaling(offset, slope);
    BOOL bPower = FALSE;      // the switched-power rule applies
    BOOL bResOutput = FALSE;  // the output comes from the resolution
    rec.NID = cfg.GetNID();

    switch (cfg.adType) {
    case 0:
        rec.ADType = 1;
        bPower = TRUE;
        rec.wParam = static_cast<WORD>(I(cfg.resolution * 100));
        rec.lParam1 = F(cfg.const1);
        rec.lParam2 = F(cfg.const2);
        break;
    case 1:
        rec.ADType = 4;
        bPower = TRUE;
        rec.lParam1 = F(offset);
        rec.lParam2 = F(slope);
        break;
    case 2:
        rec.ADType = 7;
        rec.lParam1 = F(cfg.resolution);
        rec.lParam2 = F(cfg.const1);
        break;
    case 3:
    case 20:
        rec.ADType = 8;
        bPower = TRUE;
        rec.wParam = static_cast<WORD>(I(cfg.resolution));
        break;
    case 4:
        rec.ADType = 3;
        bResOutput = TRUE;
        break;
    case 5: {
        const BOOL bInternal = cfg.IsInternalTempChannel();
        rec.NID = 0x30000;
        rec.ADType = 2;
        rec.wParam = bInternal ? 0 : static_cast<WORD>(I(cfg.resolution / 10 + 0.5));
        rec.lParam1 = bInternal ? 0 : F(2000.0);
        m_nSavedParmTotal = m_nParmTotal;
        m_nSavedRecTotal = m_nRecTotal;
        break;
    }
    case 6:
        rec.ADType = 6;
        rec.ADCh = 0;
        break;
    case 7:
        rec.NID = 0x230000;
        rec.ADType = 5;
        rec.ADCh = 0;
        break;
    case 8:
        rec.NID = SdiNid(rec.ADCh & 0x1F);
        rec.ADType = s == 2 ? 137 : 9;
        bPower = TRUE;
        rec.wParam = CountWord(cfg);
        rec.lParam1 = (static_cast<DWORD>(I(cfg.const1 * 10)) << 16) | (static_cast<DWORD>(I(cfg.resolution)) & 0xFFFF);
        rec.lParam2 = (static_cast<DWORD>(I(cfg.inputLow)) << 16) | (static_cast<DWORD>(I(cfg.const2)) & 0xFFFF);
        if (s >= 13 && s <= 26)
            ext.bOptions |= 0x10;
        if (s == 28) {
            ext.lParam3 = 0;
            ext.lParam4 = F(cfg.const1);
            ext.bOptions |= 0x01;
        }
        break;
    case 9:
        rec.ADType = 10;
        bPower = TRUE;
        rec.lParam1 = F(cfg.const2);
        rec.lParam2 = F(cfg.const1);
        break;
    case 10:
    case 11:
        rec.NID = Rs232Nid(rec.ADCh & 0x1F);
        rec.ADType = nFirmware > 568 ? 12 : 11;
        bPower = TRUE;
        rec.wParam = CountWord(cfg);
        rec.lParam1 = R(cfg.resolution);
        if (s == 12)
            rec.lParam2 = (static_cast<DWORD>(I(cfg.inputHigh)) << 16) | (static_cast<DWORD>(I(cfg.const1)) & 0xFF);
        else if (s == 29)
            rec.lParam2 = Bytes(I(cfg.const1), I(cfg.const2), I(cfg.inputLow), 0);
        if (s == 15 || s == 16) {
            ext.lParam3 = F(cfg.const2);
            ext.lParam4 = F(cfg.inputLow);
            ext.lParam5 = F(cfg.const1);
        } else if (cfg.const2 != 0 || cfg.inputLow != 1) {
            ext.bOptions |= 0x01;
            ext.lParam3 = F(cfg.const2);
            ext.lParam4 = F(cfg.inputLow);
        }
        break;
    case 12:
    case 22:
        if (!TakeNumber(m_nModbusCount, MaxModbusSensors, 0x80030000u,
                        LimitText("Only %d modbus sensors are allowed.", MaxModbusSensors), rec.NID))
            return FALSE;
        rec.ADType = cfg.adType == 12 ? 13 : 24;
        bPower = TRUE;
        rec.wParam = CountWord(cfg);
        rec.lParam1 = R(cfg.resolution);
        rec.lParam2 = ModbusParam2(cfg);
        if (cfg.adType == 12) {
            ext.bParam = static_cast<BYTE>(I(cfg.inputLow));
            if (s == 10) {
                ext.lParam3 = static_cast<DWORD>(PelkModbusUnitWord(cfg.nids)) << 16;
                ext.lParam4 = F(9.80665);
                ext.lParam5 = 0;
            } else if (s == 11) {
                ext.lParam3 = R(cfg.inputHigh);
            }
        }
        break;
    case 13:
        rec.ADType = 14;
        bPower = TRUE;
        rec.lParam1 = F(cfg.inputLow);
        rec.lParam2 = F(cfg.const1);
        ext.lParam5 = F(cfg.inputHigh);
        ext.bOptions |= 0x02;
        break;
    case 14:
        rec.NID = 0x80040000u;
        rec.ADType = 16;
        bResOutput = TRUE;
        rec.wParam = static_cast<WORD>((m_nSavedRecTotal << 8) | (m_nSavedParmTotal & 0xFF));
        rec.lParam2 = static_cast<DWORD>(m_nGroupCount & 0xFF);
        cfg.group = m_nGroupCount++;
        break;
    case 15:
        BuildCalcParm(rec, ext, cfg);
        break;
    case 16:
        rec.ADType = 18;
        bPower = TRUE;
        rec.wParam = static_cast<WORD>(I(cfg.resolution * 100));
        rec.lParam1 = F(offset);
        rec.lParam2 = F(slope);
        if (cfg.resolution > 655) {
            ext.lParam5 = F(cfg.resolution);
            ext.bOptions |= 0x08;
        }
        break;
    case 17:
        if (!TakeNumber(m_nNmeaCount, MaxNmeaSensors, 0x80050000u, "Only 10 NMEA183 sensors are allowed.", rec.NID))
            return FALSE;
        rec.ADType = 19;
        bPower = TRUE;
        rec.wParam = CountWord(cfg);
        rec.lParam1 = R(cfg.resolution);
        rec.lParam2 = F(cfg.const2);
        ext.bOptions = 0x04;
        ext.bParam = 0;
        if (p != 0 && cfg.powerConflict)
            ext.bOptions |= 0x20;
        ext.lParam3 = R(cfg.const1);
        ext.lParam4 = R(cfg.inputLow);
        ext.lParam5 = R(cfg.inputHigh);
        break;
    case 18:
        rec.ADType = 20;
        rec.ADCh = 0;
        rec.lParam2 = F(cfg.inputLow);
        break;
    case 19:
        rec.ADType = 21;
        rec.wParam = static_cast<WORD>(I(cfg.resolution / 10 + 0.5));
        rec.lParam1 = F(2000.0);
        rec.lParam2 = F(cfg.const2);
        ext.lParam3 = F(cfg.inputLow);
        ext.lParam4 = F(cfg.const1);
        ext.lParam5 = F(cfg.inputHigh);
        break;
    case 21:
        if (!TakeNumber(m_nSlaveCount, MaxSlaveLoggers, 0x80060000u,
                        LimitText("Only %d slave Pelks are allowed.", MaxSlaveLoggers), rec.NID))
            return FALSE;
        rec.ADType = 23;
        rec.wParam = static_cast<WORD>((s << 8) | (cfg.GetParmCount() & 0xFF));
        rec.lParam2 = (static_cast<DWORD>(I(cfg.resolution)) & 0xFF) | (m_nSlavePelkMeasMode == 1 ? 0x100u : 0u);
        break;
    case 23:
        rec.NID = 0x80070000u;
        rec.ADType = 25;
        bPower = TRUE;
        rec.wParam = CountWord(cfg);
        rec.lParam1 = R(cfg.resolution);
        rec.lParam2 = ModbusParam2(cfg);
        ext.lParam3 = F(25.0);
        ext.lParam4 = F(35.0);
        ext.bParam = 20;
        break;
    case 24:
        rec.NID = 0x80080000u;
        rec.ADType = 26;
        bPower = TRUE;
        rec.wParam = static_cast<WORD>(I(cfg.resolution * 100));
        rec.lParam1 = F(cfg.const1);
        rec.lParam2 = F(cfg.const2);
        ext.lParam5 = static_cast<DWORD>(cfg.GetParmCount());
        ext.bParam = 20;
        break;
    case 25:
    case 26: {
        rec.NID = 0x80090000u | (cfg.GetNID() & 0xFFFF);
        rec.ADType = cfg.adType == 25 ? 27 : 28;
        bPower = TRUE;
        ext.bParam = cfg.secondaryChannelCode;
        if (cfg.adType == 25) {
            double offset2 = 0.0;
            double slope2 = 1.0;
            cfg.GetScaling2(offset2, slope2);
            rec.lParam1 = F(offset);
            rec.lParam2 = F(slope);
            ext.lParam3 = F(offset2);
            ext.lParam4 = F(slope2);
        } else {
            rec.wParam = static_cast<WORD>(I(cfg.resolution * 100));
            rec.lParam1 = F(cfg.const1);
            rec.lParam2 = F(cfg.const2);
            ext.lParam3 = F(cfg.out2Low);
            ext.lParam4 = F(cfg.out2High);
        }
        break;
    }
    case 27:
        rec.NID = 0x800A0000u;
        rec.ADType = 29;
        bPower = TRUE;
        rec.wParam = static_cast<WORD>((I(cfg.resolution) & 0xFF) | (s << 8));
        rec.lParam1 = Bytes(0x04, 0x00, I(cfg.const1), 0x32);
        rec.lParam2 = Bytes(0x25, 0x00, 0, 0) | (static_cast<DWORD>(static_cast<WORD>(I(cfg.const2) / 10)) << 16);
        ext.bParam = 8;
        break;
    default:
        break;
    }

    if (bPower && p != 0) {
        rec.ADType = static_cast<BYTE>(rec.ADType | 0x80 | (((p - 1) & 3) << 5));
        ext.wSwitchTime = cfg.switchTime;
    }
    if (bResOutput && cfg.resolution >= 0) {
        rec.ADType = static_cast<BYTE>(rec.ADType | 0x80 | ((I(cfg.resolution) & 3) << 5));
        ext.wSwitchTime = 30;
    }
    if (cfg.adType == 8 && s == 2)
        ext.wSwitchTime = static_cast<WORD>(I(cfg.inputLow));
    return TRUE;
}

void CPelkProgBuilder::BuildCalcParm(PelkProgRec& rec, PelkProgRecEx& ext, const CPelkChannelCfg& cfg)
{
    const int group = static_cast<int>(cfg.GetNID() >> 16);
    const DWORD raw = R(cfg.resolution);
    const int rawLow = static_cast<int>(raw & 0xFF);
    const DWORD rawHigh = (raw >> 8) & 0xFF;
    int kind = 0;
    int low = I(cfg.resolution);
    rec.ADType = 17;
    if (PelkProgRecordsInList(group, {17, 65, 66, 67, 156, 157}) || PelkProgRecordsInList(group, {730, 731})) {
        kind = PelkProgRecordsInList(group, {730, 731}) ? 2 : 1;
        rec.lParam1 = F(cfg.const1);
    } else if (PelkProgRecordsInList(group, {48, 50, 52, 54, 196, 1156}) || PelkProgRecordsInList(group, {480, 481, 734, 735})) {
        kind = PelkProgRecordsInList(group, {48, 50, 52, 54, 196, 1156}) ? 3 : (cfg.const1 != 0 ? 5 : 4);
        low = rawLow;
        rec.lParam2 = rawHigh;
    } else {
        const int code = cfg.channelCode & 0x1F;
        if (PelkProgRecordsInList(code, {1, 2, 4, 5, 6})) {
            low = rawLow;
            rec.lParam1 = F(cfg.const1);
            rec.lParam2 = rawHigh;
            if (code != 1)
                ext.lParam3 = F(cfg.inputLow);
            if (code == 5 || code == 6)
                ext.lParam4 = F(cfg.const2);
            if (code == 6)
                ext.lParam5 = F(cfg.inputHigh);
        } else if (m_pLookupChannel == nullptr) {
            m_pLookupChannel = &cfg;
        } else {
            ShowWarningBox("ERROR: Multiple lookup table.");
        }
    }
    rec.wParam = static_cast<WORD>((kind << 8) | (low & 0xFF));
}
