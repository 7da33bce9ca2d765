#pragma once
// The link of a Vaisala WXT510 or WXT520 weather transmitter. The
// transmitter answers ASCII commands that begin with its one-digit address,
// either in its polled RS-232 mode (19200 8N1, commands end with CR LF) or
// in SDI-12 mode (1200 7E1, commands end with '!'). Every exchange waits for
// one reply line (CR ends it) for timing value 2 of the transmitter's
// timing record, and is logged as "Send: '...'; Recv: '...'".
//
// The port search (FindWXT510Port) looks for a transmitter on every COM
// port of the machine, first in RS-232 mode and then in SDI-12 mode, and
// can switch one it found in SDI-12 mode to RS-232.

#include "comm/CCommOrra.h"

#include "platform/afx/AfxTypes.h"

#include <string>

class CCommPortInfo;
class CProgressDisplay;

class CCommWXT510 : public CCommOrra {
    DECLARE_DYNCREATE(CCommWXT510)
public:
    // The room a caller's reply buffer must have, its NUL included.
    static constexpr int ReplyBufferSize = 255;
    // The pause after the wake-up text, which the transmitter needs before
    // it takes the address query.
    static constexpr DWORD WakeUpPauseMs = 1100;

    explicit CCommWXT510(void* pOwner = nullptr);
    ~CCommWXT510() override;

    // The base's timing, then the transmitter's record (device index 16).
    void LoadCommTiming() override;

    // The address query of the mode (bSDI12 nonzero: SDI-12). 1 and the
    // address when the reply begins with a digit, else 0.
    int QueryAddress(char& cAddress, int bSDI12);
    // Sends address + command + CR LF and reads one reply. With a reply
    // buffer (ReplyBufferSize characters) the reply is copied into it (cut
    // to fit) and the result is 1; without one the reply must repeat the
    // command exactly (with the '&' of a selection reply dropped when the
    // command holds ",R="). 0 when no reply came or the echo differs.
    int SendCommand(LPCTSTR command, char cAddress, char* reply);
    // The switch of the transmitter's mode, followed by its reset; 1 when
    // the transmitter answered the switch with its address.
    int SwitchToRS232(char cAddress);
    int SwitchToSDI12(char cAddress);

    // The reply's time-out: timing value 2.
    DWORD ReplyTimeoutMs() const;

private:
    // One reply line within the time-out after the last byte (and an
    // overall limit); null when nothing came or the user cancelled.
    const char* ReadReply(DWORD nTimeoutMs);
    // ReadReply, once more when nothing came.
    const char* ReadReplyTwice(DWORD nTimeoutMs);
    // The exchange log lines of Send and the reply (or <NUL>).
    static void LogExchange(const std::string& sent, const char* reply);
    int SwitchMode(char cAddress, LPCTSTR switchFormat, LPCTSTR resetFormat, LPCTSTR mismatchText);

    std::string m_reply;
};

// Looks for a transmitter on every detected COM port: first at the RS-232
// preset, then at the SDI-12 preset. The port settings name the last port
// tried (with its preset); bSwitch in: switch a transmitter found in SDI-12
// mode to RS-232, out: 0 when it was found in RS-232 mode or switched. The
// dialog (or null) shows the progress on its line 2. 1 when found.
int FindWXT510Port(CCommPortInfo& portInfo, int& bSwitch, CProgressDisplay* pMsgDlg);
// What device creation falls back to when the search found nothing: 0.
int FindWXT510Fallback(CCommPortInfo& portInfo);
