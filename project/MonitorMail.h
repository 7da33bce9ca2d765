#pragma once
// One e-mail of the project monitor as the document composes it, the
// sender that the window layer hands in (the program's mail service), and
// the reported enabled states that the composition moves: they are kept
// only once the mail went out, so a change that could not be mailed is
// reported again by the next mail.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <functional>
#include <vector>

class CBaseDataSrc;

struct CMonitorMail {
    CString strAddress;
    CString strSubject;
    CString strBody;
    // Empty for none.
    CString strAttachment;
};

// Nonzero when the mail was handed to the mail server.
using MonitorMailSender = std::function<BOOL(const CMonitorMail& mail)>;

// The enabled states a composition reports, applied after the sending.
class CMonitorReportedStates {
public:
    void NoteStatus(CBaseDataSrc& dataSrc);
    void NoteAlert(CBaseDataSrc& dataSrc);
    void Apply() const;

private:
    struct Change {
        CBaseDataSrc* pDataSrc;
        bool bAlert;
    };
    std::vector<Change> m_changes;
};

namespace monitortext {
inline constexpr const char* kEmptyAddress = "SysMonitorAlert: Empty email address.";
inline constexpr const char* kMoveFailed = "Fail moving alert attachment file '%s' to '%s'";
// The maker's web address in the footers of both e-mails.
inline constexpr const char* kMakerWebAddress = "www.korvane.com";
inline constexpr int kStatusLineWidth = 47;
inline constexpr int kAlertLineWidth = 28;
} // namespace monitortext
