#include "setup/device/CKiv2_CopyDataSrcSettingDlg.h"

#include "alarms/CAlarmObjArray.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CInterrogateSch.h"
#include "datasrc/CParmFlgArray.h"
#include "datasrc/CParmObj.h"
#include "drivers/base/sampledb/CParmData.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "project/CQuorixDoc.h"

IMPLEMENT_DYNAMIC(CKiv2_CopyDataSrcSettingDlg, CDialog)

BEGIN_MESSAGE_MAP(CKiv2_CopyDataSrcSettingDlg, CDialog)
    ON_BN_CLICKED(CKiv2_CopyDataSrcSettingDlg::IDC_COPY, OnCopy)
    ON_BN_CLICKED(CKiv2_CopyDataSrcSettingDlg::IDC_CLOSE, OnClose)
END_MESSAGE_MAP()

namespace {

CAlarmObjArray* CopySettingsAlarmsOf(CParmObj& parm)
{
    CParmData* pData = parm.GetParmData();
    return pData != nullptr ? dynamic_cast<CAlarmObjArray*>(pData->GetAlarmList()) : nullptr;
}

// Calls copy(source parameter, target parameter) for every pair the two
// devices report under the same NID; TRUE when a pair matched.
template <typename Copy>
BOOL ForEachMatchingParm(CBaseDataSrc& source, CBaseDataSrc& target, Copy copy)
{
    BOOL bMatched = FALSE;
    for (int i = 0; i < source.GetParmObjCount(); ++i) {
        CParmObj* pFrom = source.GetParmObj(i);
        if (pFrom == nullptr)
            continue;
        for (int j = 0; j < target.GetParmObjCount(); ++j) {
            CParmObj* pTo = target.GetParmObj(j);
            if (pTo == nullptr || pTo->GetDevParmNID() != pFrom->GetDevParmNID())
                continue;
            copy(*pFrom, *pTo);
            bMatched = TRUE;
        }
    }
    return bMatched;
}

} // namespace

CKiv2_CopyDataSrcSettingDlg::CKiv2_CopyDataSrcSettingDlg(CBaseDataSrc* pSource, CQuorixDoc* pDoc, CWnd* pParent)
    : CDialog(IDD, pParent), m_pSource(pSource), m_pDoc(pDoc)
{
}

BOOL CKiv2_CopyDataSrcSettingDlg::CopyAlarms(CBaseDataSrc& source, CBaseDataSrc& target)
{
    return ForEachMatchingParm(source, target, [](CParmObj& from, CParmObj& to) {
        CAlarmObjArray* pFrom = CopySettingsAlarmsOf(from);
        CAlarmObjArray* pTo = CopySettingsAlarmsOf(to);
        if (pFrom == nullptr || pTo == nullptr)
            return;
        pTo->Copy(*pFrom);
        pTo->SetNamesAll(&to);
    });
}

BOOL CKiv2_CopyDataSrcSettingDlg::CopyDataFlags(CBaseDataSrc& source, CBaseDataSrc& target)
{
    return ForEachMatchingParm(source, target, [](CParmObj& from, CParmObj& to) {
        if (&from == &to)
            return;
        CParmFlgArray& flags = to.GetParmFlgArray();
        flags.DeleteAll();
        const CParmFlgArray& rules = from.GetParmFlgArray();
        for (int i = 0; i < rules.GetSize(); ++i) {
            auto* pRule = new CParmFlg;
            pRule->Copy(*rules.GetAt(i));
            flags.Add(pRule);
        }
    });
}

BOOL CKiv2_CopyDataSrcSettingDlg::CopyInterrogationSchedule(CBaseDataSrc& source, CBaseDataSrc& target)
{
    auto* pFrom = dynamic_cast<CInterrogateSch*>(source.GetInterrogateSch());
    auto* pTo = dynamic_cast<CInterrogateSch*>(target.GetInterrogateSch());
    if (pFrom != nullptr && pTo != nullptr && pFrom != pTo)
        pTo->Copy(*pFrom);
    return TRUE;
}

BOOL CKiv2_CopyDataSrcSettingDlg::CopySyncRTCSchedule(CBaseDataSrc& source, CBaseDataSrc& target)
{
    auto* pFrom = dynamic_cast<CInterrogateSch*>(source.GetSyncRTCSch());
    auto* pTo = dynamic_cast<CInterrogateSch*>(target.GetSyncRTCSch());
    if (pFrom != nullptr && pTo != nullptr && pFrom != pTo)
        pTo->Copy(*pFrom);
    return TRUE;
}

void CKiv2_CopyDataSrcSettingDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TARGETS, m_Targets);
    DDX_Text(pDX, IDC_SOURCE, m_strSource);
    DDX_Check(pDX, IDC_ALARM, m_bAlarm);
    DDX_Check(pDX, IDC_INTERROGATION, m_bInterrogation);
    DDX_Check(pDX, IDC_DATA_FLAG, m_bDataFlag);
    DDX_Check(pDX, IDC_SYNC_RTC, m_bSyncRTC);
}

void CKiv2_CopyDataSrcSettingDlg::AddDeviceRow(const CString& siteName, int nDataSrcIdx, const CString& nodeName)
{
    CBaseDataSrc* pDataSrc = m_pDoc->GetDataSrc(nDataSrcIdx);
    if (pDataSrc == nullptr)
        return;
    CString text;
    text.Format("%s.%s [%d]", siteName.GetString(), nodeName.GetString(), static_cast<int>(pDataSrc->GetDeviceID()));
    if (pDataSrc == m_pSource) {
        m_strSource = text;
        return;
    }
    const int nRow = m_Targets.InsertItem(m_Targets.GetItemCount(), text);
    if (nRow >= 0)
        m_Targets.SetItemData(nRow, static_cast<DWORD_PTR>(nDataSrcIdx));
}

BOOL CKiv2_CopyDataSrcSettingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_Targets.InsertColumn(0, "Logger", LVCFMT_LEFT, 280);
    m_Targets.SetExtendedStyle(LVS_EX_CHECKBOXES);
    if (m_pDoc != nullptr) {
        const CKiv2_SiteArray& sites = m_pDoc->m_SiteArray;
        for (int s = 0; s < sites.GetSize(); ++s) {
            const CKiv2_SiteObj* pSite = sites.GetSiteAt(s);
            if (pSite == nullptr)
                continue;
            for (int d = 0; d < pSite->GetDevCount(); ++d) {
                const CKiv_DevNode* pNode = pSite->GetDev(d);
                if (pNode == nullptr)
                    continue;
                // A node of its own has a data source; a node without one
                // stands for the devices under it.
                if (pNode->GetDataSrcIdx() >= 0) {
                    AddDeviceRow(pSite->GetName(), pNode->GetDataSrcIdx(), pNode->GetDisplayName());
                    continue;
                }
                for (int c = 0; c < pNode->GetChildCount(); ++c) {
                    const CKiv_DevNode* pChild = pNode->GetChild(c);
                    if (pChild != nullptr && pChild->GetDataSrcIdx() >= 0)
                        AddDeviceRow(pSite->GetName(), pChild->GetDataSrcIdx(), pChild->GetDisplayName());
                }
            }
        }
    }
    UpdateData(FALSE);
    return TRUE;
}

void CKiv2_CopyDataSrcSettingDlg::OnOK() {}

void CKiv2_CopyDataSrcSettingDlg::OnClose()
{
    EndDialog(IDOK);
}

void CKiv2_CopyDataSrcSettingDlg::OnCopy()
{
    UpdateData(TRUE);
    if (!m_bAlarm && !m_bInterrogation && !m_bDataFlag && !m_bSyncRTC) {
        AfxMessageBox("Please check the settings that you want to copy.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (AfxMessageBox("Copying settings are irreversible.  Are you sure you want to copy the settings?",
                      MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    BOOL bCopied = FALSE;
    for (int i = 0; i < m_Targets.GetItemCount() && m_pSource != nullptr; ++i) {
        if (!m_Targets.GetCheck(i))
            continue;
        CBaseDataSrc* pTarget = m_pDoc->GetDataSrc(static_cast<int>(m_Targets.GetItemData(i)));
        if (pTarget == nullptr || pTarget == m_pSource)
            continue;
        if (m_bAlarm && CopyAlarms(*m_pSource, *pTarget))
            bCopied = TRUE;
        if (m_bDataFlag && CopyDataFlags(*m_pSource, *pTarget))
            bCopied = TRUE;
        if (m_bInterrogation && CopyInterrogationSchedule(*m_pSource, *pTarget))
            bCopied = TRUE;
        if (m_bSyncRTC && CopySyncRTCSchedule(*m_pSource, *pTarget))
            bCopied = TRUE;
    }
    if (bCopied)
        AfxMessageBox("Done copying selected settings.", MB_OK | MB_ICONINFORMATION);
    else
        AfxMessageBox("No settings were copied!", MB_OK | MB_ICONEXCLAMATION);
}
