#include "setup/newdev/CLevel2FlowPropDlg.h"

#include "platform/ui/DDX.h"

#include <iterator>

IMPLEMENT_DYNAMIC(CLevel2FlowPropDlg, CDialog)

BEGIN_MESSAGE_MAP(CLevel2FlowPropDlg, CDialog)
    ON_CBN_SELCHANGE(CLevel2FlowPropDlg::IDC_DEVICE, OnSelChangeDevice)
END_MESSAGE_MAP()

namespace {

constexpr const char* kRectangularNote = "Q = KLH^1.5\r\n   Q = Flow rate\r\n   H = Head on the weir\r\n"
                                         "   L = Crest length of weir\r\n   K = constant dependent upon unit";

// What each measuring device shows, in the order of the device list.
struct WeirLayout {
    int nConstants; // K, then L
    const char* note;
};

constexpr WeirLayout kWeirLayouts[] = {
    {0, "Input parameter is flow."},
    {2, "Q = K(L - 0.2H)H^1.5\r\n   Q = Flow rate\r\n   H = Head on the weir\r\n"
        "   L = Crest length of weir\r\n   K = constant dependent upon unit"},
    {2, kRectangularNote},
    {1, "Q = KH^2.5\r\n   Q = Flow rate\r\n   H = Head on the weir\r\n   K = constant dependent on the angle/unit"},
    {2, kRectangularNote},
};
constexpr WeirLayout kUnknownWeir = {0, "UNKNOWN measurement device."};

constexpr int kLabelIDs[] = {CLevel2FlowPropDlg::IDC_LABEL1, CLevel2FlowPropDlg::IDC_LABEL2,
                             CLevel2FlowPropDlg::IDC_LABEL3};
constexpr int kEditIDs[] = {CLevel2FlowPropDlg::IDC_CONST1, CLevel2FlowPropDlg::IDC_CONST2,
                            CLevel2FlowPropDlg::IDC_CONST3};
constexpr const char* kConstantNames[] = {"K", "L"};

void ShowControl(CWnd& dialog, int nID, bool bShow)
{
    if (CWnd* pItem = dialog.GetDlgItem(nID))
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

const WeirLayout& LayoutOf(int nKind)
{
    if (nKind < 0 || nKind >= static_cast<int>(std::size(kWeirLayouts)))
        return kUnknownWeir;
    return kWeirLayouts[nKind];
}

} // namespace

CLevel2FlowPropDlg::CLevel2FlowPropDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

void CLevel2FlowPropDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LABEL1, m_strLabel1);
    DDX_Text(pDX, IDC_LABEL2, m_strLabel2);
    DDX_Text(pDX, IDC_LABEL3, m_strLabel3);
    DDX_Text(pDX, IDC_CONST1, m_Level2Flow.m_dK);
    DDX_Text(pDX, IDC_CONST2, m_Level2Flow.m_dL);
    DDX_Text(pDX, IDC_CONST3, m_Level2Flow.m_dThird);
    DDX_CBIndex(pDX, IDC_DEVICE, m_Level2Flow.m_nKind);
}

BOOL CLevel2FlowPropDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    UpdateLabels();
    return TRUE;
}

void CLevel2FlowPropDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CLevel2FlowPropDlg::OnSelChangeDevice()
{
    if (!UpdateData(TRUE))
        return;
    UpdateLabels();
}

void CLevel2FlowPropDlg::UpdateLabels()
{
    for (int i = 0; i < 3; ++i) {
        ShowControl(*this, kLabelIDs[i], false);
        ShowControl(*this, kEditIDs[i], false);
    }
    const WeirLayout& layout = LayoutOf(m_Level2Flow.m_nKind);
    CString* const labels[] = {&m_strLabel1, &m_strLabel2};
    for (int i = 0; i < layout.nConstants; ++i) {
        *labels[i] = kConstantNames[i];
        SetDlgItemText(kLabelIDs[i], kConstantNames[i]);
        ShowControl(*this, kLabelIDs[i], true);
        ShowControl(*this, kEditIDs[i], true);
    }
    SetDlgItemText(IDC_NOTE, layout.note);
}
