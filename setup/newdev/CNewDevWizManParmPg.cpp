#include "setup/newdev/CNewDevWizManParmPg.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "setup/newdev/NewDevWizValues.h"
#include "setup/CSelParmPickerDlg.h"
#include "setup/newdev/NewDevWizParmList.h"

IMPLEMENT_DYNAMIC(CNewDevWizManParmPg, CNewDevWizDevPg)

BEGIN_MESSAGE_MAP(CNewDevWizManParmPg, CNewDevWizDevPg)
    ON_BN_CLICKED(CNewDevWizManParmPg::IDC_ADD_REMOVE, OnAddRemove)
END_MESSAGE_MAP()

CNewDevWizManParmPg::CNewDevWizManParmPg() : CNewDevWizDevPg(IDD) {}

void CNewDevWizManParmPg::DoDataExchange(CDataExchange* pDX)
{
    CNewDevWizDevPg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_nLogInterval);
    newdevwiz::DDV_IntervalMinutes(pDX, m_nLogInterval);
}

void CNewDevWizManParmPg::LoadPage()
{
    m_nLogInterval = SecondsToMinutes(m_Config.m_nLogInterval);
}

void CNewDevWizManParmPg::UpdateLayout()
{
    if (auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_PARM_LIST)))
        newdevwiz::FillParmList(*pList, m_Config.m_NIDs);
}

void CNewDevWizManParmPg::OnAddRemove()
{
    if (newdevwiz::ChooseParms(*this, m_Config.m_NIDs))
        UpdateLayout();
}

BOOL CNewDevWizManParmPg::CheckPage()
{
    if (m_Config.m_NIDs.GetSize() == 0)
        return Refuse(CSelParmPickerDlg::kEmptyListMessage);
    return TRUE;
}

void CNewDevWizManParmPg::StorePage()
{
    m_Config.m_nLogInterval = MinutesToSeconds(m_nLogInterval);
}
