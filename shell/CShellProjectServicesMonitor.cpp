// The project monitor's hooks (the "System Monitor" sheet and the sending
// of its e-mails) and the alarm manager.

#include "shell/CShellProjectServices.h"

#include "project/CQuorixDoc.h"
#include "services/EmailSending.h"
#include "platform/ui/CWinApp.h"
#include "shell/CManageQuorixAlarmDlg.h"
#include "shell/CSysMonitorSheet.h"

namespace {

BOOL SendMonitorMail(const CMonitorMail& mail)
{
    const CString& attachment = mail.strAttachment;
    return SendEmail(mail.strAddress, mail.strSubject, mail.strBody, FALSE,
                     attachment.IsEmpty() ? nullptr : static_cast<LPCTSTR>(attachment));
}

} // namespace

INT_PTR CShellProjectServices::RunSysMonitorSheet(CQuorixDoc& doc, CSysMonSch& status, CSysMonSch& alert)
{
    CSysMonitorSheet sheet(&doc, AfxGetMainWnd());
    sheet.m_StatusPg.m_Setting.Copy(status);
    sheet.m_AlertPg.m_Setting.Copy(alert);
    const INT_PTR nResult = sheet.DoModal();
    if (nResult == IDOK) {
        status.Copy(sheet.m_StatusPg.m_Setting);
        alert.Copy(sheet.m_AlertPg.m_Setting);
    }
    return nResult;
}

int CShellProjectServices::SendMonitorStatusMail(CQuorixDoc& doc) { return doc.SendMonitorStatus(SendMonitorMail); }

int CShellProjectServices::SendMonitorAlertMail(CQuorixDoc& doc) { return doc.SendMonitorAlert(SendMonitorMail); }

void CShellProjectServices::RunAlarmManager(CQuorixDoc& doc)
{
    CManageQuorixAlarmDlg dialog(&doc, AfxGetMainWnd());
    dialog.DoModal();
}
