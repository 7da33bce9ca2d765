#include "core/FlashCrc.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"

#include <cstring>

namespace {

constexpr WORD kFlashCrcPoly = 0x8005;
constexpr int kEraseBlock = 32;
constexpr BYTE kErasedByte = 0xFF;

struct ProcessorCrcWord {
    DWORD processorId;
    int lastCodePage;
    DWORD crcWordAddr;
};

constexpr ProcessorCrcWord kCrcWords[] = {
    {169758, 495, 0x1EFFE},
    {170014, 1007, 0x3EFFE},
};

void FeedWord(HexRecord& record, WORD word)
{
    if (record.m_bFirstWord) {
        record.m_dwCrc = static_cast<DWORD>(word) << 16;
        record.m_bFirstWord = 0;
        return;
    }
    record.m_dwCrc |= word;
    for (int bit = 0; bit < 16; ++bit) {
        const bool carry = (record.m_dwCrc & 0x80000000u) != 0;
        record.m_dwCrc <<= 1;
        if (carry)
            record.m_dwCrc ^= static_cast<DWORD>(kFlashCrcPoly) << 16;
    }
}

} // namespace

void HexRecord::Reset()
{
    m_nLength = 0;
    m_nEndFlag = 0;
    m_nLineNum = 0;
    m_wAddress = 0;
    m_wSegment = 0;
}

void UpdateFlashCrc(HexRecord& record)
{
    const int words = record.m_nLength > 0 ? record.m_nLength / 2 : 0;
    for (int i = 0; i < words && 2 * i + 1 < static_cast<int>(sizeof record.m_Data); ++i)
        FeedWord(record, MAKEWORD(record.m_Data[2 * i + 1], record.m_Data[2 * i]));
}

void FinishFlashCrc(HexRecord& record, DWORD firstUnused, DWORD processorId)
{
    const DWORD crcWordAddr = GetCrcWordAddr(processorId);
    const long long gap = static_cast<long long>(crcWordAddr) - static_cast<long long>(firstUnused);
    const int blocks = static_cast<int>(gap / kEraseBlock);
    const int leftover = static_cast<int>(gap % kEraseBlock);
    GetDebugObj().DiagPrintf("CRCWordAddr = 0x%05X, FirstUnused = 0x%05X,NumJunk = %d, LeftOver=%d.\r\n",
                             crcWordAddr, firstUnused, blocks, leftover);

    std::memset(record.m_Data, kErasedByte, sizeof record.m_Data);
    record.m_nLength = kEraseBlock;
    for (int i = 0; i < blocks; ++i)
        UpdateFlashCrc(record);
    if (leftover > 0) {
        record.m_nLength = static_cast<signed char>(leftover);
        UpdateFlashCrc(record);
    }
    // Sixteen zero bits close the division: the register's upper half is
    // then the CRC of every byte fed.
    record.m_Data[0] = 0;
    record.m_Data[1] = 0;
    record.m_nLength = 2;
    UpdateFlashCrc(record);
}

DWORD GetCrcWordAddr(DWORD processorId)
{
    for (const auto& entry : kCrcWords)
        if (entry.processorId == processorId)
            return entry.crcWordAddr;
    return 0;
}
