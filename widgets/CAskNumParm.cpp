#include "widgets/CAskNumParm.h"

#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CAskNumParm, CDialog)

CAskNumParm::CAskNumParm(CWnd* pParent) : CDialog(IDD, pParent) {}

void CAskNumParm::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NUM_PARM, m_nNumParm);
    DDV_MinMaxUInt(pDX, m_nNumParm, kMinParms, kMaxParms);
}
