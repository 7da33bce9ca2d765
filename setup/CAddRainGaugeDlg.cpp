#include "setup/CAddRainGaugeDlg.h"

#include "model/BuiltinSensorTables.h"
#include "model/CDevLibDB.h"
#include "model/DevLibServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"

IMPLEMENT_DYNAMIC(CAddRainGaugeDlg, CDialog)

BEGIN_MESSAGE_MAP(CAddRainGaugeDlg, CDialog)
    ON_BN_CLICKED(CAddRainGaugeDlg::IDC_OK, OnOKButton)
    ON_BN_CLICKED(CAddRainGaugeDlg::IDC_CANCEL, OnCancelButton)
    ON_CBN_SELCHANGE(CAddRainGaugeDlg::IDC_TYPE, OnSelChangeType)
END_MESSAGE_MAP()

namespace add_rain_gauge_dlg {

const CRainGaugeDev* GaugeOfItem(const CComboBox& combo, int nItem)
{
    if (nItem < 0)
        return nullptr;
    return GetAppDevLibDB().GetRainGaugeAt(static_cast<int>(combo.GetItemData(nItem)));
}

} // namespace add_rain_gauge_dlg

using namespace add_rain_gauge_dlg;

CAddRainGaugeDlg::CAddRainGaugeDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CComboBox& CAddRainGaugeDlg::TypeCombo() const
{
    return *static_cast<CComboBox*>(GetDlgItem(IDC_TYPE));
}

BOOL CAddRainGaugeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CComboBox& combo = TypeCombo();
    GetAppDevLibDB().FillRainGaugeCombo(combo);
    combo.SetCurSel(0);
    for (int i = 0; i < combo.GetCount(); ++i) {
        const CRainGaugeDev* pGauge = GaugeOfItem(combo, i);
        if (pGauge != nullptr && pGauge->m_nID == m_nTypeID) {
            combo.SetCurSel(i);
            break;
        }
    }
    ShowDescription();
    return TRUE;
}

int CAddRainGaugeDlg::SelectedTypeID() const
{
    const CComboBox& combo = TypeCombo();
    const CRainGaugeDev* pGauge = GaugeOfItem(combo, combo.GetCurSel());
    return pGauge != nullptr ? pGauge->m_nID : 0;
}

void CAddRainGaugeDlg::ShowDescription()
{
    const CComboBox& combo = TypeCombo();
    const CRainGaugeDev* pGauge = GaugeOfItem(combo, combo.GetCurSel());
    SetDlgItemText(IDC_DESC, pGauge != nullptr ? static_cast<LPCTSTR>(pGauge->m_strDesc) : "");
}

void CAddRainGaugeDlg::OnSelChangeType()
{
    ShowDescription();
}

void CAddRainGaugeDlg::OnOKButton()
{
    const int nTypeID = SelectedTypeID();
    if (nTypeID == 0) {
        AfxMessageBox(kNoGaugeMessage, MB_OK);
        return;
    }
    m_nTypeID = nTypeID;
    EndDialog(IDOK);
}

void CAddRainGaugeDlg::OnCancelButton()
{
    EndDialog(IDCANCEL);
}
