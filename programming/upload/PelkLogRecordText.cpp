#include "programming/upload/PelkLogRecordText.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int kRecStampSize = 4;
constexpr int kRecFloatSize = 4;

} // namespace

long PelkRecordStamp(const BYTE* pRecord)
{
    const DWORD raw = static_cast<DWORD>(pRecord[0]) | (static_cast<DWORD>(pRecord[1]) << 8)
                      | (static_cast<DWORD>(pRecord[2]) << 16) | (static_cast<DWORD>(pRecord[3]) << 24);
    return static_cast<int32_t>(raw);
}

CString FormatPelkRecordLine(const CTime& time, const BYTE* pRecord, int nRecordSize,
                             const std::vector<BYTE>& valueSizes)
{
    CString line = time.Format("%x %X");
    int nOffset = kRecStampSize;
    for (BYTE size : valueSizes) {
        const int nBytes = size == 1 || size == 2 ? size : kRecFloatSize;
        if (nOffset + nBytes > nRecordSize)
            break;
        const BYTE* p = pRecord + nOffset;
        double value = 0.0;
        if (size == 1) {
            value = p[0];
        } else if (size == 2) {
            value = static_cast<unsigned>(p[0] | (p[1] << 8));
        } else {
            const DWORD bits = static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8)
                               | (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
            float fValue = 0.0F;
            std::memcpy(&fValue, &bits, sizeof fValue);
            value = fValue;
        }
        line.AppendFormat(",%1.3f", value);
        nOffset += nBytes;
    }
    return line;
}
