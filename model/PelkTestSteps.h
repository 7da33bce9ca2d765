#pragma once
// The steps of the logger connection test that run once the chain to a Pelk
// logger is open: each exchanges a few logger commands, writes what it does
// and reads as lines of the test's output, and answers TRUE on success.
// Every command goes to the given logger address.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CCommHistory;
class CCommKorvane;
class CKiv_DevLibNode;

class CPelkTestSteps {
public:
    CPelkTestSteps(CCommKorvane& comm, int nAddress, CKiv_DevLibNode* pEntry, CCommHistory& output);

    BOOL RunLoggerInfo() { return RunIdentification(TRUE); }
    BOOL RunSerialSensor() { return RunIdentification(FALSE); }
    BOOL RunSdi12();
    BOOL RunAnalog();
    BOOL RunBattery();
    BOOL RunCounter(BOOL bRain);
    BOOL RunThermistor10K();
    BOOL RunGenericThermistor();

    // Number of parameters the sensor's measurement command reported; -1
    // until one was parsed or when its count was not a digit.
    int GetSdi12ParmCount() const { return m_nSdi12ParmCount; }

    // strftime format of the logger clock line.
    void SetTimeFormat(LPCTSTR format) { m_strTimeFormat = format; }

    // One SDI-12 command passed through the logger on the direct link. The
    // reply keeps every byte the sensor sent, its closing CR LF included; on
    // failure it is the reason.
    BOOL ExchangeSdi12(LPCTSTR command, CString& reply);

private:
    BOOL RunIdentification(BOOL bBatteryHint);
    BOOL SwitchExcitation(BOOL bOn);
    // The entry checked, then the sensor's excitation on around the step and
    // off after it; the step's result, or FALSE when a switch failed.
    BOOL RunExcited(BOOL (CPelkTestSteps::*step)());
    BOOL RunSdi12Exchanges();
    // One SDI-12 exchange whose reply must hold at least nMinLength
    // characters; a failure or a short reply is reported in the output.
    BOOL ExchangeSdi12Checked(LPCTSTR command, int nMinLength, CString& reply);
    BOOL ReadAnalogParameters();
    BOOL CheckEntry();
    // The entry's parameter list is not empty; otherwise the output says so.
    BOOL HasParameters();
    // One read, tried a second time when the first fails; the output tells
    // of the retry and of the failure.
    template <class Read>
    BOOL ReadWithRetry(Read read);
    void AddBatteryHint();
    void AddLine(LPCTSTR text);
    void Append(LPCTSTR text);
    template <class... Args>
    void AddLineF(const char* format, const Args&... args);

    CCommKorvane& m_comm;
    int m_nAddress;
    CKiv_DevLibNode* m_pEntry;
    CCommHistory& m_output;
    int m_nSdi12ParmCount = -1;
    CString m_strTimeFormat = "%m/%d/%y %H:%M:%S";
};
