#include "programming/older/CPelkProgPage2.h"

#include "comm/CCommOrra.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "programming/older/OlderPageLink.h"

#include <cstring>

namespace {

// The sampler itself is the record's source device.
constexpr BYTE kSamplerSource = 1;
constexpr int kMaxIndex = 2;

int IndexOrNone(BYTE value)
{
    return value <= kMaxIndex ? value : -1;
}

} // namespace

using olderpages::Message;
using olderpages::ShowGroup;

IMPLEMENT_DYNCREATE(CPelkProgPage2, CPropertyPage)

BEGIN_MESSAGE_MAP(CPelkProgPage2, CPropertyPage)
    ON_BN_CLICKED(1767, OnEventCheck)
    ON_BN_CLICKED(1666, OnEventCheck)
    ON_BN_CLICKED(1672, OnEventCheck)
    ON_BN_CLICKED(1678, OnEventCheck)
    ON_BN_CLICKED(CPelkProgPage2::IDC_REFRESH, OnRefresh)
END_MESSAGE_MAP()

CPelkProgPage2::CPelkProgPage2() : CPropertyPage(IDD, 0)
{
}

void CPelkProgPage2::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    for (int i = 0; i < kEventCount; ++i) {
        DDX_Check(pDX, kRows[i].nCheck, m_bUseEvent[i]);
        DDX_CBIndex(pDX, kRows[i].nCompare, m_nCompare[i]);
        DDX_CBIndex(pDX, kRows[i].nCombine, m_nCombine[i]);
        DDX_Text(pDX, kRows[i].nThreshold, m_fThreshold[i]);
    }
}

BOOL CPelkProgPage2::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    OnEventCheck();
    return TRUE;
}

void CPelkProgPage2::FollowChecks()
{
    for (const Row& row : kRows) {
        const BOOL bOn = IsDlgButtonChecked(row.nCheck) == BST_CHECKED;
        for (int nID : {row.nParm, row.nCompare, row.nThreshold, row.nCombine})
            GetDlgItem(nID)->EnableWindow(bOn);
    }
}

void CPelkProgPage2::OnEventCheck()
{
    UpdateData(TRUE);
    FollowChecks();
    BOOL bAny = FALSE;
    for (int bUse : m_bUseEvent)
        bAny = bAny || bUse;
    SetModified(olderpages::IsConnected(this) && bAny);
    UpdateData(FALSE);
}

BOOL CPelkProgPage2::OnSetActive()
{
    UpdateData(TRUE);
    GetDlgItem(IDC_REFRESH)->EnableWindow(olderpages::IsConnected(this));
    return CPropertyPage::OnSetActive();
}

BOOL CPelkProgPage2::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    if (m_bUseEvent[1] || m_bUseEvent[2] || m_bUseEvent[3]) {
        Message("Unsupported event.", MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Nothing ticked: nothing to send, and the sheet may close.
    if (!m_bUseEvent[0])
        return CPropertyPage::OnApply();
    if (!olderpages::RequireParmSrc(this))
        return FALSE;
    BOOL bSent = FALSE;
    EnableWindow(FALSE);
    if (m_bUseEvent[0]) {
        const int nParm = static_cast<CComboBox*>(GetDlgItem(kRows[0].nParm))->GetCurSel();
        BYTE record[kRecordSize] = {static_cast<BYTE>(m_nCombine[0]), static_cast<BYTE>(m_nCompare[0]),
                                    kSamplerSource, static_cast<BYTE>(nParm)};
        std::memcpy(&record[4], &m_fThreshold[0], sizeof(float));
        bSent = olderpages::RunTwice(this, [&](CCommOrra& comm, int nAddr) { return comm.WrSamplerEvent(record, nAddr); });
        Message(bSent ? "Success!" : "Fail to program ISCO sampler event.",
                bSent ? MB_ICONINFORMATION : MB_ICONEXCLAMATION);
    }
    EnableWindow(TRUE);
    return bSent ? CPropertyPage::OnApply() : FALSE;
}

void CPelkProgPage2::OnRefresh()
{
    UpdateData(TRUE);
    if (!olderpages::RequireParmSrc(this))
        return;
    BYTE record[kRecordSize] = {};
    if (!olderpages::RunTwice(this, [&](CCommOrra& comm, int nAddr) { return comm.RdSamplerEvent(record, nAddr); })) {
        Message("Fail to read ISCO sampler event.", MB_ICONEXCLAMATION);
        return;
    }
    m_nCombine[0] = IndexOrNone(record[0]);
    m_nCompare[0] = IndexOrNone(record[1]);
    auto* pParm = static_cast<CComboBox*>(GetDlgItem(kRows[0].nParm));
    if (record[3] < pParm->GetCount())
        pParm->SetCurSel(record[3]);
    std::memcpy(&m_fThreshold[0], &record[4], sizeof(float));
    if (record[2] != kSamplerSource)
        Message("Bad source device.", MB_ICONEXCLAMATION);
    UpdateData(FALSE);
}
