#pragma once
// Files of current-meter and current-profiler records, each entry a 4-byte
// little-endian time (seconds since 1970) followed by one instrument record:
//
//   sync 0xA5, identifier 0x01 (velocity) or 0x21 (profiler velocity),
//   size in 16-bit words (2, little-endian), the record's fields, and the
//   checksum word: 0xB58C plus every 16-bit word of the record before it.
//
// Each entry is decoded into the value slots of a generic import. The
// checksum is not a reason to drop a record: a mismatch is noted in the
// diagnostic output and the record kept. An entry too short or too long to
// be a record is reported and skipped and the next entry is read, so one
// damaged record costs that record only.

#include "core/CBaseFile.h"

struct CImportRecordContext;

class CAquadoppFile : public CBaseFile {
public:
    static constexpr BYTE kSync = 0xA5;
    static constexpr BYTE kIdVelocity = 0x01;
    static constexpr BYTE kIdProfilerVelocity = 0x21;
    // Enough for 128 cells.
    static constexpr int kMaxRecordBytes = 1184;
    static constexpr WORD kChecksumSeed = 0xB58C;

    CAquadoppFile();
    explicit CAquadoppFile(LPCTSTR lpszFileName);

    // Clears the context's values, reads the next framed entry and decodes it.
    // 1 when a record was decoded; 0 at the end of the file, on a framing
    // error (no sync or an unknown identifier, a short read) or when the
    // record does not fit the import definition (reported).
    int ReadNextRecord(CImportRecordContext& context);

    // The checksum word a record of nBytes (checksum included) should end in.
    static WORD RecordChecksum(const BYTE* record, int nBytes);

private:
    // Decodes one checked record; see ReadNextRecord.
    int DecodeRecord(CImportRecordContext& context, const BYTE* record, int nRecordBytes, LONG lTime);
    BOOL ReadFully(BYTE* dest, UINT nCount);
    BOOL SkipFully(UINT nCount);
};
