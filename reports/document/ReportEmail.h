#pragma once
// The report sender: a report's output file mailed to the address of its
// schedule, with up to five SMTP attempts, and the generated subject of a
// report e-mail.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <functional>
#include <vector>

class CReptProperty;
class CReptSchedule;

// What the report sender reads of a report document.
class CReportEmailSource {
public:
    virtual ~CReportEmailSource() = default;
    virtual const CReptSchedule& GetReptSchedule() const = 0;
    virtual const CReptProperty& GetReptProperty() const = 0;
    // The report property of each report item, in item order; empty when
    // the report has no items.
    virtual std::vector<const CReptProperty*> GetItemReptProperties() const = 0;
};

// Nonzero when the output file was mailed.
BOOL SendReportEmail(const CReportEmailSource& report, LPCTSTR lpszOutputPath, BOOL bInteractive);
BOOL SendReportEmailSMTP(const CReportEmailSource& report, LPCTSTR lpszOutputPath, BOOL bInteractive);
BOOL SendReportEmailMAPI(const CReportEmailSource& report, LPCTSTR lpszOutputPath, BOOL bInteractive);

CString MakeAutoReportSubject(const CReportEmailSource& report);

// The attempts and the pause between them.
inline constexpr int kReportEmailAttempts = 5;
inline constexpr DWORD kReportEmailRetryPauseMs = 10000;

// The wait between attempts: the message-pumping wait unless a test puts
// its own in (an empty one restores it).
using ReportEmailPause = std::function<int(DWORD nMs)>;
void SetReportEmailPause(ReportEmailPause pause);
