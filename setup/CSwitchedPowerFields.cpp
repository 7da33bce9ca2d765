#include "setup/CSwitchedPowerFields.h"

#include "model/CKiv_DevLibNode.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/DDX.h"

void CSwitchedPowerFields::Show(CWnd& page, bool bShow)
{
    static constexpr int kControlIDs[] = {IDC_POWER_GROUP, IDC_POWER_TYPE_LABEL, IDC_POWER_TYPE,
                                          IDC_POWER_DURATION_LABEL, IDC_POWER_DURATION};
    for (int nID : kControlIDs) {
        if (CWnd* pItem = page.GetDlgItem(nID))
            pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    }
}

void CSwitchedPowerFields::Exchange(CDataExchange* pDX, bool bRangeCheck)
{
    DDX_CBIndex(pDX, IDC_POWER_TYPE, m_nChannel);
    DDX_Text(pDX, IDC_POWER_DURATION, m_nDuration);
    if (bRangeCheck)
        DDV_MinMaxInt(pDX, m_nDuration, 0, MaxDuration);
}

BOOL CSwitchedPowerFields::Load(const CKiv_DevLibNode& entry, CWnd& page)
{
    const int nChannel = entry.m_nPwrChannel;
    m_nKeptChannel = -1;
    m_nChannelAtLoad = m_nChannel;
    if (nChannel < 0 || nChannel > MaxChannel) {
        if (nChannel >= FirstContinuousChannel && nChannel <= LastContinuousChannel) {
            m_nKeptChannel = nChannel;
            m_nKeptDuration = entry.m_nPwrDuration;
        }
        AfxMessageBox("Bad SW Pwr channel.", MB_OK);
        return FALSE;
    }
    if (entry.m_nPwrDuration < 0 || entry.m_nPwrDuration > MaxDuration) {
        AfxMessageBox("Bad SW Pwr duration.", MB_OK);
        return FALSE;
    }
    m_nChannel = nChannel;
    m_nDuration = entry.m_nPwrDuration;
    m_nChannelAtLoad = m_nChannel;
    const BOOL bEditable = entry.m_bPwrEditable != 0;
    for (int nID : {IDC_POWER_TYPE, IDC_POWER_DURATION}) {
        if (CWnd* pItem = page.GetDlgItem(nID))
            pItem->EnableWindow(bEditable);
    }
    return TRUE;
}

BOOL CSwitchedPowerFields::Store(CKiv_DevLibNode& entry, const StoreTexts& texts)
{
    if (m_nKeptChannel >= 0 && m_nChannel == m_nChannelAtLoad) {
        entry.m_nPwrChannel = m_nKeptChannel;
        entry.m_nPwrDuration = m_nKeptDuration;
        return TRUE;
    }
    if (m_nChannel < 0 || m_nChannel > MaxChannel) {
        AfxMessageBox(texts.badChannel, MB_OK);
        return FALSE;
    }
    entry.m_nPwrChannel = m_nChannel;
    if (m_nDuration < 0 || m_nDuration > MaxDuration) {
        AfxMessageBox(texts.badDuration, MB_OK);
        return FALSE;
    }
    if (texts.zeroDuration != nullptr && m_nChannel > 0 && m_nDuration == 0) {
        AfxMessageBox(texts.zeroDuration, MB_OK);
        return FALSE;
    }
    entry.m_nPwrDuration = m_nDuration;
    return TRUE;
}
