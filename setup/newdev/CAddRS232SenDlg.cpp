#include "setup/newdev/CAddRS232SenDlg.h"

#include "model/CDevLibDB.h"
#include "model/DevLibServices.h"
#include "platform/ui/CComboBox.h"

namespace {
// The BIVALVE sensors answer only on the logger's first port.
constexpr int kBivalveKind = 2;
} // namespace

BEGIN_MESSAGE_MAP(CAddRS232SenDlg, CAddSerialSensorDlg)
    ON_CBN_SELCHANGE(CAddRS232SenDlg::IDC_SENSOR, OnSelChangeSensorList)
END_MESSAGE_MAP()

CAddRS232SenDlg::CAddRS232SenDlg(CWnd* pParentWnd) : CAddSerialSensorDlg(IDD, IDC_SENSOR, IDC_PORT, pParentWnd) {}

void CAddRS232SenDlg::FillSensorCombo(CComboBox& combo)
{
    GetAppDevLibDB().FillRS232Combo(combo);
}

bool CAddRS232SenDlg::GetEntry(int nIndex, Entry& entry) const
{
    const CRS232Dev* pDev = GetAppDevLibDB().GetRS232At(nIndex);
    if (pDev == nullptr)
        return false;
    entry = Entry{pDev->m_wID, pDev->m_nPwrChannel, pDev->m_nPwrDuration, &pDev->m_ParmNIDs};
    return true;
}

void CAddRS232SenDlg::TakeEntrySettings(int nIndex)
{
    const CRS232Dev* pDev = GetAppDevLibDB().GetRS232At(nIndex);
    if (pDev != nullptr && pDev->m_wID == kBivalveKind)
        m_nPort = 0;
}
