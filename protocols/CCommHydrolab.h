#pragma once
// The link of the Hydrolab multi-parameter sondes (DataSonde, H2O). The
// sonde's menu is woken with ESC and a blank until it shows "HM?: "; the
// 'M' command then answers with its echo and one line of current readings.
// A sonde can also print data lines by itself, which the link waits for.
//
// A reading line is blank-separated: a leading token (the sonde's own
// stamp), then one token per reading. A token may end in a flag letter
// ("12.5G"); a token starting with '#' or '*' is a reading the sonde could
// not take. Values are handed on as 32-bit floats stored bit for bit in a
// DWORD array, with one flag byte each (a blank for a clean reading).

#include "comm/CCommKorvane.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

class CCommHydrolab : public CCommKorvane {
    DECLARE_DYNCREATE(CCommHydrolab)
public:
    // A reading the sonde could not take.
    static constexpr float kInvalidValue = -9999999.0F;
    static constexpr BYTE kInvalidFlag = '#';
    static constexpr BYTE kCleanFlag = ' ';

    explicit CCommHydrolab(void* pOwner = nullptr);
    ~CCommHydrolab() override;

    // The base record of the chain, each value raised to the Hydrolab
    // record where that one is larger.
    void LoadCommTiming() override;

    // Wakes the menu, sends 'M' and splits the reply; FALSE when either
    // fails.
    BOOL RdHydrolabMData(CDWordArray& values, CByteArray& flags);
    // The menu dialogue up to the reply line of the 'M' command.
    BOOL RequestMLine(CString& line);
    // Splits a reading line into values and flags (both emptied first);
    // TRUE when at least one value was found.
    static BOOL ParseHydrolabLine(CDWordArray& values, CByteArray& flags, const CString& line);
    // Waits for a data line the sonde prints by itself: the first line
    // whose leading token is a number.
    BOOL RdHydrolabDataLine(CString& line);

private:
    // Up to two wake-ups of the menu; TRUE when "HM?: " came.
    BOOL WakeMenu();
    // Empties the line buffer and reads one line within the time-out,
    // ending early when the user cancels; null when no whole, non-empty
    // line came.
    const char* ReadHydrolabLine(DWORD nTimeoutMs);
};
