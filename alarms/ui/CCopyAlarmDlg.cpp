#include "alarms/ui/CCopyAlarmDlg.h"

#include "alarms/CParmAlarmSet.h"
#include "platform/ui/AfxMessageBox.h"
#include "core/CWaitCursor.h"

IMPLEMENT_DYNAMIC(CCopyAlarmDlg, CCopyAlarmBaseDlg)

CCopyAlarmDlg::CCopyAlarmDlg(int nParm, int nAlarm, CBaseDataSrc* pDataSrc, CParmAlarmSet* pSet, CWnd* pParent)
    : CCopyAlarmBaseDlg(IDD, pDataSrc, pSet, pParent), m_nParm(nParm), m_nAlarm(nAlarm)
{
}

BOOL CCopyAlarmDlg::OnInitDialog()
{
    CCopyAlarmBaseDlg::OnInitDialog();
    CWaitCursor wait;
    InitCheckList(m_parms, IDC_PARMS, "Parm");
    const CAlarmObjArray* pSource = m_pSet->GetAlarms(m_nParm);
    for (int i = 0; i < m_pSet->m_ParmNames.GetSize(); ++i) {
        if (i != m_nParm) {
            AddRow(m_parms, m_pSet->m_ParmNames.GetAt(i), i);
            continue;
        }
        CString from = m_pSet->m_ParmNames.GetAt(i);
        if (pSource != nullptr && m_nAlarm >= 0 && m_nAlarm < pSource->GetSize())
            from += "\n" + pSource->GetAt(m_nAlarm)->Describe();
        SetDlgItemText(IDC_FROM, from);
    }
    return TRUE;
}

void CCopyAlarmDlg::OnCopy()
{
    const CAlarmObjArray* pSource = m_pSet->GetAlarms(m_nParm);
    if (pSource == nullptr || m_nAlarm < 0 || m_nAlarm >= pSource->GetSize())
        return;
    int nCopies = 0;
    for (int nParm : CheckedRows(m_parms)) {
        if (CAlarmObjArray* pTarget = m_pSet->GetAlarms(nParm)) {
            auto* pCopy = new CAlarmObj;
            pCopy->Copy(*pSource->GetAt(m_nAlarm));
            pTarget->Add(pCopy);
            ++nCopies;
        }
    }
    if (nCopies == 0) {
        AfxMessageBox("No parameter is selected.", MB_OK);
        return;
    }
    CString text;
    text.Format("Successfully copied alarm to %d parameters.", nCopies);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}
