#include "core/ui/CStatOptionDlg.h"

namespace {

// Each check box and the statistics flag it shows.
struct StatCheck {
    int nID;
    int nIndex;
};

constexpr StatCheck kStatChecks[] = {
    {1226, CStatOptionFlags::Sum},     {1228, CStatOptionFlags::Minimum}, {1231, CStatOptionFlags::Maximum},
    {1232, CStatOptionFlags::Average}, {1233, CStatOptionFlags::StdDev},  {1225, CStatOptionFlags::NumSamples},
};

} // namespace

BEGIN_MESSAGE_MAP(CStatOptionDlg, CBaseDlg)
    ON_BN_CLICKED(977, OnGuardedOK)
    ON_BN_CLICKED(1000, OnGuardedCancel)
END_MESSAGE_MAP()

CStatOptionDlg::CStatOptionDlg(CWnd* pParentWnd) : CBaseDlg(IDD, pParentWnd) {}

BOOL CStatOptionDlg::OnInitDialog()
{
    const BOOL result = CBaseDlg::OnInitDialog();
    for (const StatCheck& check : kStatChecks)
        CheckDlgButton(check.nID, m_statOpt.GetAt(check.nIndex) ? BST_CHECKED : BST_UNCHECKED);
    return result;
}

void CStatOptionDlg::OnGuardedOK()
{
    for (const StatCheck& check : kStatChecks)
        m_statOpt.SetAt(check.nIndex, IsDlgButtonChecked(check.nID) == BST_CHECKED ? 1 : 0);
    EndOK();
}

void CStatOptionDlg::OnGuardedCancel()
{
    EndCancel();
}
