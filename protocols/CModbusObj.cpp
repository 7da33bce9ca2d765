#include "protocols/CModbusObj.h"

#include "model/CParmDB.h"
#include "model/ParmLibServices.h"

#include <algorithm>

namespace {

// The shortest line that can hold an address, a function, one byte of data
// and the check byte: ":" + 8 digits would be even, so 9 is the floor.
constexpr int kMinLineLength = 9;
// ":" before the digits, CR LF after them.
constexpr int kLineOverhead = 3;

BYTE HighByte(int nValue) { return static_cast<BYTE>((nValue >> 8) & 0xFF); }
BYTE LowByte(int nValue) { return static_cast<BYTE>(nValue & 0xFF); }

// A hex digit as the device side reads it: anything above '9' counts from
// 'A', masked to a nibble, so lower-case letters decode like upper-case.
BYTE HexNibble(char ch)
{
    const int c = static_cast<unsigned char>(ch);
    return static_cast<BYTE>((c <= '9' ? c - 48 : c - 55) & 0x0F);
}

void AddWord(CByteArray& data, int nValue)
{
    data.Add(HighByte(nValue));
    data.Add(LowByte(nValue));
}

} // namespace

CModbusObj::~CModbusObj() = default;

BYTE CModbusObj::CalcLRC(const CByteArray& frame)
{
    if (frame.GetSize() == 0)
        return 0;
    const int nCount = std::min<int>(frame[0], frame.GetSize() - 1);
    BYTE sum = 0;
    for (int i = 1; i <= nCount; ++i)
        sum = static_cast<BYTE>(sum + frame[i]);
    return static_cast<BYTE>(-sum);
}

int CModbusObj::ParseFrame(CByteArray& frame, const CString& text)
{
    frame.RemoveAll();
    const int nLength = text.GetLength();
    if (nLength < kMinLineLength || nLength % 2 == 0)
        return 0;
    if (text[0] != ':' || text[nLength - 2] != '\r' || text[nLength - 1] != '\n')
        return 0;
    const int nBytes = (nLength - kLineOverhead) / 2;
    if (nBytes > MaxFrameBytes)
        return 0;
    frame.SetSize(1 + nBytes);
    frame[0] = static_cast<BYTE>(nBytes);
    for (int i = 0; i < nBytes; ++i)
        frame[1 + i] = static_cast<BYTE>(HexNibble(text[1 + 2 * i]) << 4 | HexNibble(text[2 + 2 * i]));
    return CalcLRC(frame) == 0 ? 1 : 0;
}

CString CModbusObj::FormatFrame(const CByteArray& frame)
{
    CString line(':');
    if (frame.GetSize() == 0)
        return line;
    const int nCount = std::min<int>(frame[0], frame.GetSize() - 1);
    CString digits;
    for (int i = 1; i <= nCount; ++i) {
        digits.Format("%02hX", static_cast<unsigned short>(frame[i]));
        line += digits;
    }
    digits.Format("%02hX\r\n", static_cast<unsigned short>(CalcLRC(frame)));
    line += digits;
    return line;
}

CString CModbusObj::FormatRequest(BYTE function, const CByteArray& data) const
{
    CByteArray frame;
    frame.Add(static_cast<BYTE>(2 + data.GetSize()));
    frame.Add(LowByte(m_nSlaveAddr));
    frame.Add(function);
    frame.Append(data);
    return FormatFrame(frame);
}

CString CModbusObj::BuildReadRegs(int nFirst, int nCount) const
{
    CByteArray data;
    AddWord(data, nFirst);
    AddWord(data, nCount);
    return FormatRequest(FUNC_READ_REGS, data);
}

CString CModbusObj::BuildWriteReg(int nRegister, int nValue) const
{
    CByteArray data;
    AddWord(data, nRegister);
    AddWord(data, nValue);
    return FormatRequest(FUNC_WRITE_REG, data);
}

CString CModbusObj::BuildWriteRegs(int nFirst, const CWordArray& values) const
{
    // More registers would not fit the request's count byte.
    if (values.GetSize() > MaxWriteRegs)
        return CString();
    CByteArray data;
    AddWord(data, nFirst);
    AddWord(data, values.GetSize());
    data.Add(static_cast<BYTE>(2 * values.GetSize()));
    for (int i = 0; i < values.GetSize(); ++i)
        AddWord(data, values[i]);
    return FormatRequest(FUNC_WRITE_REGS, data);
}

int CModbusObj::ParseReadRegsReply(CWordArray& regs, const CByteArray& frame)
{
    if (frame.GetSize() == 0)
        return 0;
    const int nBytes = frame[0];
    if (nBytes < 4 || frame.GetSize() < 1 + nBytes)
        return 0;
    const int nByteCount = frame[3];
    if (nByteCount != nBytes - 4)
        return 0;
    // An exception reply (function with bit 7 set) ends here like any
    // malformed reply.
    if (frame[2] != FUNC_READ_REGS)
        return 0;
    if (nByteCount % 2 != 0)
        return 0;
    regs.SetSize(nByteCount / 2);
    for (int i = 0; i < nByteCount / 2; ++i)
        regs[i] = static_cast<WORD>(frame[4 + 2 * i] << 8 | frame[5 + 2 * i]);
    return 1;
}

int CModbusObj::ParseReadRegsReplyText(CWordArray& regs, const CString& text)
{
    CByteArray frame;
    if (ParseFrame(frame, text) == 0)
        return 0;
    return ParseReadRegsReply(regs, frame);
}

// ---- the YSI 6500 register map

CModbus6500Map::~CModbus6500Map() = default;

CString CModbus6500Map::BuildReadParmList() const { return BuildReadRegs(REG_PARM_LIST, MaxParms); }

CString CModbus6500Map::BuildReadAllParmStatus() const { return BuildReadRegs(REG_PARM_STATUS, MaxParms); }

CString CModbus6500Map::BuildReadParmStatus(int nCount) const { return BuildReadRegs(REG_PARM_STATUS, nCount); }

CString CModbus6500Map::BuildReadData(int nCount) const { return BuildReadRegs(REG_DATA, 2 * nCount); }

CString CModbus6500Map::BuildSetParmList(const CDWordArray& nids) const
{
    // The library's device parameter code of each NID's unit entry.
    CWordArray codes;
    GetParmDB().GetParmIDs(codes, nids);
    return BuildWriteRegs(REG_PARM_LIST, codes);
}

int CModbus6500Map::CountGoodParms(const CString& reply)
{
    CWordArray status;
    if (ParseReadRegsReplyText(status, reply) == 0)
        return -1;
    for (int i = 0; i < status.GetSize(); ++i) {
        if (status[i] != 0)
            return i;
    }
    return status.GetSize();
}

int CModbus6500Map::WordsToDWords(CDWordArray& dwords, const CWordArray& words)
{
    if (words.GetSize() % 2 != 0)
        return 0;
    dwords.SetSize(words.GetSize() / 2);
    for (int i = 0; i < dwords.GetSize(); ++i)
        dwords[i] = static_cast<DWORD>(words[2 * i]) | static_cast<DWORD>(words[2 * i + 1]) << 16;
    return 1;
}

int CModbus6500Map::ParseDWordReply(CDWordArray& dwords, const CByteArray& frame)
{
    CWordArray words;
    if (ParseReadRegsReply(words, frame) == 0)
        return 0;
    return WordsToDWords(dwords, words);
}

int CModbus6500Map::ParseDWordReplyText(CDWordArray& dwords, const CString& text)
{
    CWordArray words;
    if (ParseReadRegsReplyText(words, text) == 0)
        return 0;
    return WordsToDWords(dwords, words);
}

int CModbus6500Map::IsDataRegRead(const CByteArray& request)
{
    // Address, function, first register and count: six bytes, then the
    // received check byte.
    constexpr int kReadRequestBytes = 7;
    if (request.GetSize() < 1 + kReadRequestBytes || request[0] < kReadRequestBytes)
        return 0;
    if (request[2] != FUNC_READ_REGS)
        return 0;
    const int nFirst = request[3] << 8 | request[4];
    const int nCount = request[5] << 8 | request[6];
    if (nFirst < REG_DATA || nFirst > REG_DATA_LAST)
        return 0;
    return nCount % 2 == 0 ? 1 : 0;
}

C6500Modbus::~C6500Modbus() = default;

CModbusASCII::~CModbusASCII() = default;
