#pragma once
// The link of a ZAPS LiquID water-quality station. The station answers the
// single character "D" with one CR-ended line: its date and time
// ("%d/%d/%d %d:%d:%d"), then its latest values, comma-separated, in the
// station's parameter order. Values are handed on as the bit patterns of
// 32-bit floats, one DWORD each.

#include "comm/CCommKorvane.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"

class CCommZAPS : public CCommKorvane {
    DECLARE_DYNCREATE(CCommZAPS)
public:
    explicit CCommZAPS(void* pOwner = nullptr);
    ~CCommZAPS() override;

    // The base's timing raised to the station's record (device index 14).
    void LoadCommTiming() override;

    // Asks for the current record: up to timing value 0 tries, each waiting
    // timing values 2 + 5 for the line, timing value 1 between tries. TRUE
    // only when a whole line came and held exactly nCount values; values
    // then hold them (on failure, what was parsed).
    BOOL RdData(CDWordArray& values, int nCount);
    // The station source's name for the same read.
    BOOL PollData(CDWordArray& values, int nCount) { return RdData(values, nCount); }

    // The values of one reply line, at most nCount of them, up to the first
    // missing or empty field or the first field that does not begin with a
    // decimal number; 0 (and no value) when the first field is not a date
    // and time. Returns the number of values read.
    static int ParseRecord(CDWordArray& values, LPCTSTR line, int nCount);

private:
    // One request and the wait for its reply line; null when no whole line
    // came in time.
    const char* RequestRecord(DWORD nWaitMs);
};
