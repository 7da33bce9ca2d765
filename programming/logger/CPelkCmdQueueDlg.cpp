#include "programming/logger/CPelkCmdQueueDlg.h"

#include "core/CDebugObj.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataSrcCmd.h"
#include "project/CQuorixDoc.h"

#include "platform/ui/DDX.h"

namespace {

constexpr DWORD kSecondsPerMinute = 60;

void QueueReport(const char* format, const CString& name)
{
    CString line;
    line.Format(format, name.GetString());
    GetDebugObj().DiagLine(line);
}

} // namespace

IMPLEMENT_DYNAMIC(CPelkCmdQueueDlg, CDialog)

BEGIN_MESSAGE_MAP(CPelkCmdQueueDlg, CDialog)
    ON_BN_CLICKED(CPelkCmdQueueDlg::IDC_OK, OnOKClicked)
    ON_BN_CLICKED(CPelkCmdQueueDlg::IDC_CANCEL, OnCancelClicked)
    ON_BN_CLICKED(CPelkCmdQueueDlg::IDC_SHOW_STATUS, OnShowStatus)
END_MESSAGE_MAP()

CPelkCmdQueueDlg::CPelkCmdQueueDlg(CQuorixDoc* pDoc, CWnd* pParent) : CDialog(IDD, pParent), m_pDoc(pDoc)
{
    SetCloseBoxButton(IDC_CANCEL);
}

BOOL CPelkCmdQueueDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_loggerCombo.SubclassDlgItem(IDC_LOGGERS, this);
    if (m_pDoc != nullptr)
        FillLoggerCombo();
    UpdateData(FALSE);
    return TRUE;
}

void CPelkCmdQueueDlg::FillLoggerCombo()
{
    m_loggerCombo.ResetContent();
    m_srcIndex.RemoveAll();
    for (int i = 0; i < m_pDoc->GetDataSrcCount(); ++i) {
        const CBaseDataSrc* pDataSrc = m_pDoc->GetDataSrc(i);
        if (pDataSrc == nullptr || !pDataSrc->IsEnabled() || pDataSrc->IsDeleted())
            continue;
        const int nItem = m_loggerCombo.AddString(pDataSrc->GetNameWithID());
        if (nItem < 0)
            continue;
        m_srcIndex.InsertAt(nItem, static_cast<DWORD>(i));
        const BOOL bMarked = pDataSrc->HasActiveCommand();
        m_loggerCombo.SetCheck(nItem, bMarked);
        const CDataSrcCmd* pCmd = bMarked ? pDataSrc->GetCommand(0) : nullptr;
        // The edits end up showing the last marked device's command.
        if (pCmd != nullptr && pCmd->IsLogIntvCmd()) {
            m_nRetry = pCmd->GetRetry();
            m_nRunWhen = pCmd->GetRunWhen();
            m_nLogIntv = static_cast<int>(pCmd->GetArg(0) / kSecondsPerMinute);
        }
    }
}

void CPelkCmdQueueDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_nLogIntv);
    DDV_MinMaxInt(pDX, m_nLogIntv, 0, kMaxLogIntervalMin);
    DDX_Text(pDX, IDC_RETRY, m_nRetry);
    DDV_MinMaxInt(pDX, m_nRetry, kMinRetry, kMaxRetry);
    DDX_Radio(pDX, IDC_BEFORE, m_nRunWhen);
}

void CPelkCmdQueueDlg::OnOK() {}

void CPelkCmdQueueDlg::OnCancel() {}

void CPelkCmdQueueDlg::OnOKClicked()
{
    if (!UpdateData(TRUE))
        return;
    for (int nItem = 0; nItem < m_loggerCombo.GetCount() && nItem < m_srcIndex.GetSize(); ++nItem) {
        CBaseDataSrc* pDataSrc = m_pDoc != nullptr ? m_pDoc->GetDataSrc(static_cast<int>(m_srcIndex[nItem])) : nullptr;
        if (pDataSrc != nullptr)
            ApplyToDataSrc(*pDataSrc, m_loggerCombo.GetCheck(nItem), m_nLogIntv, m_nRetry, m_nRunWhen);
    }
    EndDialog(IDOK);
}

void CPelkCmdQueueDlg::OnCancelClicked()
{
    EndDialog(IDCANCEL);
}

void CPelkCmdQueueDlg::OnShowStatus()
{
    GetDebugObj().DiagLine("Command Queue Status:");
}

void CPelkCmdQueueDlg::ApplyToDataSrc(CBaseDataSrc& dataSrc, BOOL bMarked, int nLogIntvMin, int nRetry, int nRunWhen)
{
    const BOOL bActive = dataSrc.HasActiveCommand();
    if ((bMarked != 0) != (bActive != 0)) {
        ReplaceCommands(dataSrc, bMarked, nLogIntvMin, nRetry, nRunWhen);
        return;
    }
    if (bMarked)
        ModifyFirstCommand(dataSrc, nLogIntvMin, nRetry, nRunWhen);
}

void CPelkCmdQueueDlg::ModifyFirstCommand(CBaseDataSrc& dataSrc, int nLogIntvMin, int nRetry, int nRunWhen)
{
    CDataSrcCmd* pCmd = dataSrc.GetCommand(0);
    if (pCmd == nullptr)
        return;
    const DWORD dwIntervalSec = static_cast<DWORD>(nLogIntvMin) * kSecondsPerMinute;
    if (pCmd->GetRetry() == nRetry && pCmd->GetRunWhen() == nRunWhen &&
        pCmd->GetArg(0) / kSecondsPerMinute == static_cast<DWORD>(nLogIntvMin))
        return;
    pCmd->SetRetry(nRetry);
    pCmd->SetRunWhen(nRunWhen);
    QueueReport(pCmd->SetArg(0, dwIntervalSec) ? "Successfully modified command for device '%s'."
                                               : "Fail to modify command for device '%s'.",
                dataSrc.GetNameWithID());
}

void CPelkCmdQueueDlg::ReplaceCommands(CBaseDataSrc& dataSrc, BOOL bMarked, int nLogIntvMin, int nRetry, int nRunWhen)
{
    dataSrc.ClearCommands();
    BOOL bDone = TRUE;
    if (bMarked) {
        CDWordArray list;
        list.Add(static_cast<DWORD>(nRunWhen));
        list.Add(static_cast<DWORD>(nRetry));
        list.Add(static_cast<DWORD>(nLogIntvMin) * kSecondsPerMinute);
        bDone = dataSrc.AddCommand(CDataSrcCmd::kKindSetLogInterval, list);
    }
    CString line;
    line.Format(bDone ? "Successfully '%s' command for device '%s'." : "Fail to '%s' command for device '%s'.",
                bMarked ? "ADD" : "REMOVE", dataSrc.GetNameWithID().GetString());
    GetDebugObj().DiagLine(line);
}
