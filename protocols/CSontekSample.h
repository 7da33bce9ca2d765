#pragma once
// One decoded sample of a SonTek current meter, whatever brought it: a
// record of an Argonaut recorder file, a record polled live, or a record of
// an ADCM file with its CTD and flow blocks. Callers take one value per
// parameter, by position in the Argonaut parameter list or by the
// parameter's group index; the value handed out is the sample's own result
// field, overwritten by the next getter call.
//
// The Argonaut sample record (little-endian; the 39-byte kind has one more
// byte at the end):
//
//   0 sync 0xB0         1 record size (38 or 39)   2-5 time, s since 1980
//   6-11 velocity X, Y, Z (int16, tenths)          12-14 values (x 0.1)
//   15-17 counts        18 value G                 19-20 value H (tenths)
//   21 value P (int8 x 0.4)  22 value R (int8 x 0.4)  23-24 value T (x 0.01)
//   25-28 raw count     29-30 not decoded          31 value V (x 0.2)
//   32-36 values (x 0.1)                           37 (and 38) checksum
//
// Record times count from 1980-01-01 00:00 in the meter's clock, which is
// the local time of the PC that set it.

#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

#include <climits>

class CSontekSample {
public:
    static constexpr BYTE kSyncChar = 0xB0;
    static constexpr int kShortRecordSize = 38; // file type 1, "MD"
    static constexpr int kLongRecordSize = 39;  // file type 2, "ADV"
    // The bytes DecodeLongRecord reads: everything but the checksum.
    static constexpr int kDecodedBytes = 37;
    static constexpr int kDefaultBeams = 3;

    CSontekSample() = default;

    CTime GetTime() const { return m_time; }

    // The value at a position of the Argonaut parameter list: 0 velocity X,
    // 1 velocity Y, 2 velocity Z, 3 speed, 4 value H, 5 value P, 6 value R,
    // 7 value G, 8 value V. Any other position gives a no-data value.
    CTimeStampData* GetValue(UINT nPosition);
    // The value of the parameter whose group index (high 16 bits of the id)
    // is one the meter measures; any other gives a no-data value.
    CTimeStampData* GetParmValue(DWORD dwParmId);

    // Decodes a sample record of nExpectedSize bytes (38 or 39) into the
    // sample; 1 on success. A record with the wrong sync or size byte, or an
    // expected size of neither kind, is refused (0) with a diagnostic line
    // and leaves the sample unchanged. With 2 beams the speed leaves out Z.
    int DecodeLongRecord(const BYTE* pRecord, int nExpectedSize, int nBeams = kDefaultBeams);

    // The ADCM file's extra blocks: four int32 CTD values (the first
    // replaces value T) and two int32 flow values.
    static constexpr int kCtdBlockSize = 16;
    static constexpr int kFlowBlockSize = 8;
    void DecodeCtdBlock(const BYTE* pBlock);
    void DecodeFlowBlock(const BYTE* pBlock);

    // Seconds since 1980-01-01 00:00 as local time (daylight saving chosen
    // by the date), by four-year cycles that begin with a leap year.
    static CTime TimeFromSontekSeconds(LONG nSeconds);

    // The fields, in record order.
    int m_nRecordKind = 0; // 0 for a decoded 0xB0 record
    CTime m_time;
    double m_dVelocityX = 0, m_dVelocityY = 0, m_dVelocityZ = 0, m_dSpeed = 0;
    double m_dValue12 = 0, m_dValue13 = 0, m_dValue14 = 0;
    int m_nCount15 = 0, m_nCount16 = 0, m_nCount17 = 0;
    double m_dValueG = 0, m_dValueH = 0, m_dValueP = 0, m_dValueR = 0;
    double m_dValue34 = 0, m_dValue35 = 0, m_dValue36 = 0;
    double m_dValueT = 0; // or CTD value 1
    double m_dCtdValue2 = 0, m_dCtdValue3 = 0, m_dCtdValue4 = 0;
    double m_dFlowValue1 = 0, m_dFlowValue2 = 0;
    int m_nRawCount = 0;
    double m_dValueV = 0;
    double m_dValue32 = 0, m_dValue33 = 0;
    double m_dShortKindValue1 = 0, m_dShortKindValue2 = 0; // never filled
    CTimeStampData m_result;

private:
    CTimeStampData* Deliver(const double* pField);
    // TimeFromSontekSeconds, through the day last converted.
    CTime LocalTimeOf(LONG nSeconds);

    // The day of the last record: its local midnight when the day runs 24
    // even hours, else -1.
    struct LocalDay {
        long long nDay = LLONG_MIN;
        __time64_t midnight = -1;
    };
    LocalDay m_localDay;
};
