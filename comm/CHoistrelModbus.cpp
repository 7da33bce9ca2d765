#include "comm/CHoistrelModbus.h"

#include "platform/afx/CTime.h"

#include <ctime>

namespace {

// The data read's own buffer: a full read and some room.
constexpr int kHoistrelBlockWorkSize = 260;
static_assert(kHoistrelBlockWorkSize >= 2 * CAx485Modbus::MaxReadRegisters);

} // namespace

int CHoistrelModbus::SetUploadTime(const CTime& time)
{
    std::tm fields{};
    if (time.GetLocalTm(&fields) == nullptr)
        return -11;
    const int values[UploadTimeRegisters] = {fields.tm_year % 100, fields.tm_mon + 1,  fields.tm_mday,
                                             fields.tm_hour,       fields.tm_min,      fields.tm_sec};
    BYTE data[2 * UploadTimeRegisters] = {};
    for (int i = 0; i < UploadTimeRegisters; ++i)
        data[2 * i + 1] = static_cast<BYTE>(values[i]);
    return WriteRegs(data, REG_UPLOAD_TIME, UploadTimeRegisters, m_nModbusAddress);
}

int CHoistrelModbus::ReadBlockHeader(WORD& nCount, WORD& nLength)
{
    DWORD header = 0;
    const int result = Read32(REG_BLOCK_HEADER, header);
    if (result != 0)
        return result;
    nCount = static_cast<WORD>(header >> 16);
    nLength = static_cast<WORD>(header);
    return 0;
}

int CHoistrelModbus::ReadBlockData(BYTE* pDest, int nLength)
{
    return ReadRegs(pDest, REG_BLOCK_DATA, nLength / 2, m_nModbusAddress);
}

int CHoistrelModbus::ReadBlock(BYTE* pDest)
{
    WORD nCount = 0;
    WORD nLength = 0;
    int result = ReadBlockHeader(nCount, nLength);
    if (result != 0)
        return result;
    pDest[0] = static_cast<BYTE>(nCount);
    pDest[1] = static_cast<BYTE>(nCount >> 8);
    pDest[2] = static_cast<BYTE>(nLength);
    pDest[3] = static_cast<BYTE>(nLength >> 8);
    BYTE work[kHoistrelBlockWorkSize] = {};
    result = ReadBlockData(work, nLength);
    if (result != 0)
        return result;
    BYTE* pOut = pDest + BlockHeadSize;
    for (int word = 0; word < nLength / 4; ++word) {
        const BYTE* pIn = work + 4 * word;
        pOut[4 * word] = pIn[3];
        pOut[4 * word + 1] = pIn[2];
        pOut[4 * word + 2] = pIn[1];
        pOut[4 * word + 3] = pIn[0];
    }
    return 0;
}
