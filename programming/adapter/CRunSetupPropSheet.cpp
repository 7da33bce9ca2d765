#include "programming/adapter/CRunSetupPropSheet.h"

IMPLEMENT_DYNCREATE(CRunSetupGenPage, CPropertyPage)

CRunSetupGenPage::CRunSetupGenPage() : CPropertyPage(IDD, 0)
{
}

IMPLEMENT_DYNCREATE(CRunSetupThaliPage, CPropertyPage)

CRunSetupThaliPage::CRunSetupThaliPage() : CPropertyPage(IDD, 0)
{
}

IMPLEMENT_DYNAMIC(CRunSetupPropSheet, CPropertySheet)

CRunSetupPropSheet::CRunSetupPropSheet(CWnd* pParentWnd) : CPropertySheet("Device Setup", pParentWnd, 0)
{
    AddPage(&m_genPage);
    AddPage(&m_thaliPage);
}

CRunSetupPropSheet::~CRunSetupPropSheet() = default;
