#include "alarms/expression/ui/CDefQLVAlarmActionDlg.h"

#include "datasrc/CBaseDataSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "project/AlarmAction.h"
#include "project/CQuorixDoc.h"

IMPLEMENT_DYNAMIC(CDefQLVAlarmActionDlg, CDialog)

BEGIN_MESSAGE_MAP(CDefQLVAlarmActionDlg, CDialog)
    ON_CBN_SELCHANGE(CDefQLVAlarmActionDlg::IDC_TYPE, OnTypeChanged)
    ON_CBN_SELCHANGE(CDefQLVAlarmActionDlg::IDC_LOGGER, OnLoggerChanged)
END_MESSAGE_MAP()

namespace {

constexpr int kOptionalControls[] = {
    CDefQLVAlarmActionDlg::IDC_MESSAGE,      CDefQLVAlarmActionDlg::IDC_MESSAGE_LABEL,
    CDefQLVAlarmActionDlg::IDC_ADDRESS,      CDefQLVAlarmActionDlg::IDC_ADDRESS_LABEL,
    CDefQLVAlarmActionDlg::IDC_LOGGER,       CDefQLVAlarmActionDlg::IDC_LOGGER_LABEL,
};

bool IsLoggerType(int nType)
{
    return nType == AlarmAction::kSetPelkDIO || nType == AlarmAction::kClearPelkDIO;
}

} // namespace

CDefQLVAlarmActionDlg::CDefQLVAlarmActionDlg(CQuorixDoc* pDoc, AlarmAction* pAction, CWnd* pParent)
    : CDialog(IDD, pParent), m_pDoc(pDoc), m_pAction(pAction)
{
}

void CDefQLVAlarmActionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MESSAGE, m_strMessage);
    DDX_Text(pDX, IDC_ADDRESS, m_strAddress);
}

BOOL CDefQLVAlarmActionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int id : kOptionalControls)
        ShowControl(id, FALSE);
    FillLoggers();
    FillTypes();
    TakeAction();
    UpdateData(FALSE);
    ApplyLoggerSelection();
    ApplyTypeSelection();
    return TRUE;
}

void CDefQLVAlarmActionDlg::FillLoggers()
{
    auto* pLoggers = static_cast<CComboBox*>(GetDlgItem(IDC_LOGGER));
    if (pLoggers == nullptr || m_pDoc == nullptr)
        return;
    for (int i = 0; i < m_pDoc->GetDataSrcCount(); ++i) {
        const CBaseDataSrc* pDataSrc = m_pDoc->GetDataSrc(i);
        if (pDataSrc == nullptr)
            continue;
        CString text;
        text.Format("%s [%d]", pDataSrc->GetName().GetString(), pDataSrc->GetDeviceID());
        const int index = pLoggers->AddString(text);
        pLoggers->SetItemData(index, pDataSrc->GetDeviceID());
    }
    pLoggers->SetCurSel(-1);
}

void CDefQLVAlarmActionDlg::FillTypes()
{
    auto* pTypes = static_cast<CComboBox*>(GetDlgItem(IDC_TYPE));
    if (pTypes == nullptr)
        return;
    for (int nType = 0; nType < kTypeCount; ++nType) {
        const int index = pTypes->AddString(GetActionTypeName(nType));
        pTypes->SetItemData(index, static_cast<DWORD_PTR>(nType));
    }
}

// The given action's settings, with its logger chosen in the list.
void CDefQLVAlarmActionDlg::TakeAction()
{
    if (m_pAction == nullptr)
        return;
    m_nType = m_pAction->GetType();
    if (const auto* pEmail = dynamic_cast<const AlarmActionEmail*>(m_pAction)) {
        m_strMessage = pEmail->GetMessage().c_str();
        m_strAddress = pEmail->GetAddress().c_str();
    } else if (const auto* pOutput = dynamic_cast<const CAlarmActionPelkDIO*>(m_pAction)) {
        m_nLoggerID = pOutput->GetDeviceID();
        m_nChannel = pOutput->GetChannel();
        m_nState = pOutput->GetState();
        auto* pLoggers = static_cast<CComboBox*>(GetDlgItem(IDC_LOGGER));
        for (int i = 0; pLoggers != nullptr && i < pLoggers->GetCount(); ++i)
            if (static_cast<int>(pLoggers->GetItemData(i)) == m_nLoggerID)
                pLoggers->SetCurSel(i);
    }
    if (auto* pTypes = static_cast<CComboBox*>(GetDlgItem(IDC_TYPE)))
        pTypes->SetCurSel(m_nType >= 0 && m_nType < kTypeCount ? m_nType : -1);
}

void CDefQLVAlarmActionDlg::ShowControl(int nID, BOOL bShow)
{
    if (CWnd* pControl = GetDlgItem(nID))
        pControl->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDefQLVAlarmActionDlg::ApplyTypeSelection()
{
    const auto* pTypes = static_cast<CComboBox*>(GetDlgItem(IDC_TYPE));
    const int index = pTypes != nullptr ? pTypes->GetCurSel() : -1;
    if (index < 0)
        return;
    m_nType = static_cast<int>(pTypes->GetItemData(index));
    for (int id : kOptionalControls)
        ShowControl(id, FALSE);
    const BOOL bEmail = m_nType == AlarmAction::kEmail ? TRUE : FALSE;
    ShowControl(IDC_MESSAGE, bEmail);
    ShowControl(IDC_MESSAGE_LABEL, bEmail);
    ShowControl(IDC_ADDRESS, bEmail);
    ShowControl(IDC_ADDRESS_LABEL, bEmail);
    const BOOL bLogger = IsLoggerType(m_nType) ? TRUE : FALSE;
    ShowControl(IDC_LOGGER, bLogger);
    ShowControl(IDC_LOGGER_LABEL, bLogger);
}

void CDefQLVAlarmActionDlg::ApplyLoggerSelection()
{
    const auto* pLoggers = static_cast<CComboBox*>(GetDlgItem(IDC_LOGGER));
    const int index = pLoggers != nullptr ? pLoggers->GetCurSel() : -1;
    if (index < 0)
        return;
    m_nLoggerID = static_cast<int>(pLoggers->GetItemData(index));
    if (m_nType == AlarmAction::kSetPelkDIO) {
        m_nChannel = 0;
        m_nState = 1;
    } else if (m_nType == AlarmAction::kClearPelkDIO) {
        m_nChannel = 0;
        m_nState = 0;
    }
}

void CDefQLVAlarmActionDlg::OnTypeChanged()
{
    ApplyTypeSelection();
}

void CDefQLVAlarmActionDlg::OnLoggerChanged()
{
    ApplyLoggerSelection();
}

void CDefQLVAlarmActionDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    ApplyTypeSelection();
    ApplyLoggerSelection();
    if (IsLoggerType(m_nType) && m_nLoggerID < 0) {
        AfxMessageBox(kSelectLogger, MB_OK);
        return;
    }
    if (m_nType == AlarmAction::kEmail) {
        m_strMessage.Trim();
        if (m_strMessage.IsEmpty()) {
            AfxMessageBox(kEmptyMessage, MB_OK);
            return;
        }
        m_strAddress.Trim();
        if (m_strAddress.IsEmpty()) {
            AfxMessageBox(kEmptyAddress, MB_OK);
            return;
        }
    }
    EndDialog(IDOK);
}
