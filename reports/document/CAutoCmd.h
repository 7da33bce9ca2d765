#pragma once
// One queued automatic output of a report: which destination it is for and
// when it may run. It is a delay schedule (kind 7) armed when queued, so it
// runs on the first timer tick at least its delay later, after the refresh
// that queued it has updated the views. The report document owns its queue;
// a command is never stored in a file.

#include "datasrc/CScheduler.h"
#include "platform/afx/AfxTypes.h"
#include "platform/ui/UiTypes.h"

class CAutoCmd : public CScheduler {
public:
    // The command types are the schedule's destinations 1 to 5.
    enum : int {
        kCmdPrint = 1,
        kCmdEmail = 2,
        kCmdFtp = 3,
        kCmdFolder = 4,
        kCmdZarvo = 5,
    };

    // Armed at now + nDelaySec.
    CAutoCmd(int nCmdType, int nDelaySec, CTime now);
    ~CAutoCmd() override = default;

    int GetCmdType() const { return m_nCmdType; }

private:
    int m_nCmdType;
};

// The private messages the report document posts to its report view, one
// per destination that the view delivers to (printing goes as the print
// command).
constexpr UINT WM_REPORT_AUTO_EMAIL = WM_USER + 301;
constexpr UINT WM_REPORT_AUTO_FTP = WM_USER + 302;
constexpr UINT WM_REPORT_AUTO_FOLDER = WM_USER + 303;
constexpr UINT WM_REPORT_AUTO_ZARVO = WM_USER + 304;
