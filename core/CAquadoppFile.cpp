#include "core/CAquadoppFile.h"

#include "core/ByteOrder.h"
#include "core/CDebugObj.h"
#include "core/CTimeStampData.h"
#include "core/ImportDefinition.h"
#include "platform/afx/CException.h"

#include <algorithm>
#include <cmath>

namespace {

// The entry's time ahead of the record.
constexpr int kTimeBytes = 4;
// The fixed fields of a record before its cells, plus the checksum word:
// a shorter record cannot be decoded.
constexpr int kMinRecordBytes = 32;
// Entry bytes beyond the cells: the time, 30 bytes of fixed fields and the
// checksum; each cell holds 9 bytes (three velocities and three amplitudes).
constexpr int kEntryOverhead = 36;
constexpr int kCellBytes = 9;

constexpr double kPi = 3.1415926;

} // namespace

CAquadoppFile::CAquadoppFile() = default;

CAquadoppFile::CAquadoppFile(LPCTSTR lpszFileName) : CBaseFile(lpszFileName) {}

WORD CAquadoppFile::RecordChecksum(const BYTE* record, int nBytes)
{
    WORD sum = kChecksumSeed;
    for (int i = 0; i + 1 < nBytes - 2; i += 2)
        sum = static_cast<WORD>(sum + GetLE16(record + i));
    return sum;
}

BOOL CAquadoppFile::ReadFully(BYTE* dest, UINT nCount)
{
    UINT nDone = 0;
    try {
        while (nDone < nCount) {
            const UINT nRead = Read(dest + nDone, nCount - nDone);
            if (nRead == 0)
                break;
            nDone += nRead;
        }
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
    return nDone == nCount ? TRUE : FALSE;
}

BOOL CAquadoppFile::SkipFully(UINT nCount)
{
    try {
        if (GetPosition() + nCount > GetLength())
            return FALSE;
        Seek(static_cast<LONGLONG>(nCount), current);
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

int CAquadoppFile::ReadNextRecord(CImportRecordContext& context)
{
    if (context.pValues != nullptr)
        context.pValues->InvalidateAll();
    BYTE record[kMaxRecordBytes];
    for (;;) {
        BYTE head[kTimeBytes + 4];
        if (!ReadFully(head, sizeof head))
            return 0;
        const LONG lTime = GetSignedLE32(head);
        const BYTE* start = head + kTimeBytes;
        if (start[0] != kSync || (start[1] != kIdProfilerVelocity && start[1] != kIdVelocity))
            return 0;
        const int nRecordBytes = 2 * GetLE16(start + 2);
        if (nRecordBytes < kMinRecordBytes || nRecordBytes > kMaxRecordBytes) {
            GetDebugObj().DiagPrintf("Error: Aquadopp record of %d bytes skipped; a record holds %d to %d bytes.\r\n",
                                     nRecordBytes, kMinRecordBytes, kMaxRecordBytes);
            if (nRecordBytes < 4 || !SkipFully(static_cast<UINT>(nRecordBytes - 4)))
                return 0;
            continue;
        }
        std::copy(start, start + 4, record);
        if (!ReadFully(record + 4, static_cast<UINT>(nRecordBytes - 4)))
            return 0;
        const WORD wStored = GetLE16(record + nRecordBytes - 2);
        const WORD wComputed = RecordChecksum(record, nRecordBytes);
        // The instrument's own software decides whether a record is sound;
        // the import keeps every framed record and only notes the mismatch.
        if (wStored != wComputed)
            GetDebugObj().DiagPrintf("Aquadopp record checksum 0x%04X differs from the computed 0x%04X; record kept.\r\n",
                                     static_cast<unsigned>(wStored), static_cast<unsigned>(wComputed));
        return DecodeRecord(context, record, nRecordBytes, lTime);
    }
}

int CAquadoppFile::DecodeRecord(CImportRecordContext& context, const BYTE* record, int nRecordBytes, LONG lTime)
{
    if (context.pFormat == nullptr || context.pValues == nullptr)
        return 0;
    const CImportFormat& format = *context.pFormat;
    CTimeStampDataArray& values = *context.pValues;
    if (format.m_nFileFormat != CImportFormat::FormatAquadopp) {
        GetDebugObj().DiagPrintf("ERROR: file format is not Aquadopp.\r\n");
        return 0;
    }
    const CTime time(static_cast<__time64_t>(lTime));
    context.recordTime = time;

    const int nCells = (kTimeBytes + nRecordBytes - kEntryOverhead) / kCellBytes;
    if (nCells != format.m_nCells) {
        GetDebugObj().DiagPrintf("Error: number of cell expect = %d; number of cell found = %d.\r\n", format.m_nCells,
                                 nCells);
        return 0;
    }
    for (int i = 0; i < values.GetSize(); ++i)
        values.GetAt(i)->Set(CTime(0), 0.0);

    const int nParms = format.m_columns.GetSize();
    const int nExpected = 6 * nCells + 9;
    if (nParms != nExpected && !(nCells == 1 && nParms == nExpected + 2)) {
        GetDebugObj().DiagPrintf("Error: number of parameters expected = %d; number of parameters found = %d.\r\n",
                                 nParms, nExpected);
        return 0;
    }
    if (values.GetSize() < nParms) {
        GetDebugObj().DiagPrintf("Error: %d value slots for %d Aquadopp parameters.\r\n", values.GetSize(), nParms);
        return 0;
    }

    auto set = [&values, time](int nSlot, double value) { values.GetAt(nSlot)->Set(time, value); };
    set(0, GetLE16(record + 10));
    set(1, record[25]);
    set(2, GetLE16(record + 14) * 0.1);
    set(3, GetLE16(record + 16) * 0.1);
    set(4, GetSignedLE16(record + 18) * 0.1);
    set(5, GetSignedLE16(record + 20) * 0.1);
    set(6, GetSignedLE16(record + 22) * 0.1);
    set(7, record[24] * 65536.0 + GetLE16(record + 26));
    set(8, GetSignedLE16(record + 28) * 0.01);
    for (int i = 0; i < nCells; ++i) {
        for (int b = 0; b < 3; ++b) {
            set(9 + 6 * i + b, GetSignedLE16(record + 30 + 2 * (b * nCells + i)));
            set(12 + 6 * i + b, record[30 + 6 * nCells + b * nCells + i]);
        }
    }
    if (nCells == 1 && nParms == nExpected + 2) {
        const double east = values.GetAt(9)->GetValue();
        const double north = values.GetAt(10)->GetValue();
        set(15, std::sqrt(east * east + north * north));
        set(16, std::atan2(north, east) * 180.0 / kPi);
    }
    return 1;
}
