#pragma once
// Reads the parameter list a smart sensor on a Pelk logger reports, over
// the logger's link: a sonde on the logger's SDI-12 bus (switched power on
// for its warm-up, the paged parameter query, power off again) or on one of
// its RS-232 ports (its command line, then its report set-up). Windowless:
// what goes wrong is told through the caller's teller, and a progress
// display, when given, shows the steps and offers Cancel.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <functional>

class CCommKorvane;
class CCommOption;
class CCommPortInfo;
class CCommSonde;
class CDWordArray;
class CKiv_DevLibNode;
class CProgressDisplay;

class CSmartSensorDetector {
public:
    // The device NIDs of the sondes: their parameters can be detected.
    static constexpr DWORD kFirstSondeNID = 0x00140000;
    static constexpr DWORD kLastSondeNID = 0x0014007F;
    // The warm-up counts down on the display in steps of this length.
    static constexpr DWORD kWarmupStepMs = 1000;

    enum class Procedure { None, SondeSDI12, SondeRS232 };
    // How the entry's parameters are found; None when they are not.
    static Procedure ProcedureFor(const CKiv_DevLibNode& entry);
    static bool IsSonde(DWORD dwNID);

    using Teller = std::function<void(LPCTSTR)>;
    CSmartSensorDetector(const CKiv_DevLibNode& entry, Teller tell);

    // Opens the link on the logger's port and its chain; nRelay becomes
    // the address the commands that follow go to (the first hop's logger,
    // or the one the last route switches through). FALSE, with the link
    // closed, after telling which step failed.
    static BOOL OpenLoggerLink(CCommKorvane& link, CCommOption& option, CCommPortInfo& portInfo, int& nRelay,
                               const Teller& tell);
    static void CloseLoggerLink(CCommKorvane& link, CCommOption& option);

    // The parameters of an SDI-12 sonde into nids; onOpened runs once the
    // link is open and the user has not cancelled. FALSE when the link does
    // not open, the user cancels, the power does not switch or the query
    // fails (that one told as "Fail to query sonde SDI-12 parameter
    // settings."). Power switched on is always switched off again.
    BOOL DetectSondeSDI12(CCommOption& option, CCommPortInfo& portInfo, CProgressDisplay* pBox, CDWordArray& nids,
                          const std::function<void()>& onOpened);
    // The parameters of an RS-232 sonde into nids.
    BOOL DetectSondeRS232(CCommOption& option, CCommPortInfo& portInfo, CDWordArray& nids);

private:
    // Switches the entry's power channel (none: nothing to do) on or off;
    // on waits out the warm-up, which only the display's Cancel ends early
    // (FALSE).
    BOOL SwitchSensorPower(CCommSonde& link, int nRelay, bool bOn, CProgressDisplay* pBox);
    void SetStep(CProgressDisplay* pBox, LPCTSTR text) const;

    const CKiv_DevLibNode& m_entry;
    Teller m_tell;
    // The switched power was turned on and not yet off.
    bool m_bSensorPowered = false;
};
