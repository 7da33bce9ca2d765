#include "alarms/ui/CCopyMultiAlarmDlg.h"

#include "alarms/CParmAlarmSet.h"
#include "datasrc/CBaseDataSrc.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "platform/ui/AfxMessageBox.h"
#include "project/CQuorixDoc.h"

#include <vector>

IMPLEMENT_DYNAMIC(CCopyMultiAlarmDlg, CCopyAlarmBaseDlg)

CCopyMultiAlarmDlg::CCopyMultiAlarmDlg(CBaseDataSrc* pDataSrc, CQuorixDoc* pDoc, CParmAlarmSet* pSet,
                                       CWnd* pParent)
    : CCopyAlarmBaseDlg(IDD, pDataSrc, pSet, pParent), m_pDoc(pDoc)
{
}

BOOL CCopyMultiAlarmDlg::OnInitDialog()
{
    CCopyAlarmBaseDlg::OnInitDialog();
    InitCheckList(m_parms, IDC_PARMS, "Parm");
    InitCheckList(m_dataSrcs, IDC_DATASRCS, "DataSrc");
    for (int i = 0; i < m_pSet->m_ParmNames.GetSize(); ++i)
        AddRow(m_parms, m_pSet->m_ParmNames.GetAt(i), i);
    FillDataSources();
    return TRUE;
}

void CCopyMultiAlarmDlg::FillDataSources()
{
    if (m_pDoc == nullptr)
        return;
    const CKiv2_SiteArray& sites = m_pDoc->m_SiteArray;
    for (int s = 0; s < sites.GetSize(); ++s) {
        const CKiv2_SiteObj* pSite = sites.GetSiteAt(s);
        if (pSite == nullptr)
            continue;
        for (int d = 0; d < pSite->GetDevCount(); ++d) {
            const CKiv_DevNode* pNode = pSite->GetDev(d);
            if (pNode == nullptr)
                continue;
            // A group stands for its members.
            std::vector<const CKiv_DevNode*> nodes;
            if (pNode->GetDataSrcIdx() == -1) {
                for (int c = 0; c < pNode->GetChildCount(); ++c)
                    nodes.push_back(pNode->GetChild(c));
            } else {
                nodes.push_back(pNode);
            }
            for (const CKiv_DevNode* pTaken : nodes) {
                const int nIndex = pTaken != nullptr ? pTaken->GetDataSrcIdx() : -1;
                const CBaseDataSrc* pDataSrc = m_pDoc->GetDataSrc(nIndex);
                if (pDataSrc == nullptr)
                    continue;
                CString text;
                text.Format("%s.%s [%d]", pSite->GetName().GetString(), pTaken->GetName().GetString(),
                            static_cast<int>(pDataSrc->GetDeviceID() & 0xFFFF));
                if (pDataSrc == m_pDataSrc)
                    SetDlgItemText(IDC_FROM, text);
                else
                    AddRow(m_dataSrcs, text, nIndex);
            }
        }
    }
}

void CCopyMultiAlarmDlg::OnCopy()
{
    const std::vector<int> parms = CheckedRows(m_parms);
    const std::vector<int> targets = CheckedRows(m_dataSrcs);
    int nCopies = 0;
    for (int nParm : parms) {
        const CAlarmObjArray* pSource = m_pSet->GetAlarms(nParm);
        const CParmObj* pSourceParm = m_pDataSrc != nullptr ? m_pDataSrc->GetParmObj(nParm) : nullptr;
        if (pSource == nullptr || pSourceParm == nullptr)
            continue;
        for (int nDataSrc : targets) {
            CBaseDataSrc* pTarget = m_pDoc != nullptr ? m_pDoc->GetDataSrc(nDataSrc) : nullptr;
            if (pTarget == nullptr)
                continue;
            // Only the first parameter of the same id takes the alarms.
            for (int p = 0; p < pTarget->GetParmObjCount(); ++p) {
                CParmObj* pParm = pTarget->GetParmObj(p);
                if (pParm == nullptr || pParm->GetParmNID() != pSourceParm->GetParmNID())
                    continue;
                if (CAlarmObjArray* pAlarms = GetThresholdAlarms(pParm)) {
                    pAlarms->Copy(*pSource);
                    pAlarms->SetNamesAll(pParm);
                    ++nCopies;
                }
                break;
            }
        }
    }
    if (parms.empty()) {
        AfxMessageBox("No parameter is selected.", MB_OK);
        return;
    }
    if (nCopies == 0) {
        AfxMessageBox("No destination data source is selected.", MB_OK);
        return;
    }
    CString text;
    text.Format("Successfully copied alarm from %d parameters to %d data source.", static_cast<int>(parms.size()),
                nCopies);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}
