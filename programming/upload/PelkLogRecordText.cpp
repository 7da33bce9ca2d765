#include "programming/upload/PelkLogRecordText.h"

#include "core/ByteOrder.h"

namespace {

constexpr int kRecStampSize = 4;
constexpr int kRecFloatSize = 4;

} // namespace

long PelkRecordStamp(const BYTE* pRecord)
{
    return GetSignedLE32(pRecord);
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
            value = GetLE16(p);
        } else {
            value = GetFloatLE(p);
        }
        line.AppendFormat(",%1.3f", value);
        nOffset += nBytes;
    }
    return line;
}
