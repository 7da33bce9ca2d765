#include "graphics/charts/ui/CGraphMarkerDlg.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "widgets/DateTimeCtrlAt.h"

IMPLEMENT_DYNAMIC(CGraphMarkerDlg, CDialog)

BEGIN_MESSAGE_MAP(CGraphMarkerDlg, CDialog)
    ON_BN_CLICKED(IDC_MARKER_OK, OnMarkerOK)
    ON_BN_CLICKED(IDC_MARKER_CANCEL, OnMarkerCancel)
END_MESSAGE_MAP()

CGraphMarkerDlg::CGraphMarkerDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

BOOL CGraphMarkerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < kMarkers; ++i) {
        if (GetDlgItem(kTimeIds[i]) == nullptr)
            break;
        if (CreateDateTimeCtrlAt(this, kTimeIds[i], m_Picker[i], m_Time[i], 0))
            m_Picker[i].SetFormat("MM/dd/yy h:mm tt");
    }
    UpdateData(FALSE);
    return TRUE;
}

void CGraphMarkerDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < kMarkers; ++i)
        DDX_Text(pDX, static_cast<int>(kTextIds[i]), m_strText[i]);
}

void CGraphMarkerDlg::OnMarkerOK()
{
    UpdateData(TRUE);
    // The times go back only when every one is valid, so that a refused OK
    // leaves the caller's times whole.
    CTime times[kMarkers];
    for (int i = 0; i < kMarkers; ++i) {
        times[i] = m_Time[i];
        if (m_Picker[i].GetSafeHwnd() == nullptr)
            continue;
        if (m_Picker[i].GetTime(times[i]) != GDT_VALID) {
            AfxMessageBox(IDS_INVALID_TIME, MB_OK);
            return;
        }
    }
    for (int i = 0; i < kMarkers; ++i)
        m_Time[i] = times[i];
    EndDialog(IDOK);
}

void CGraphMarkerDlg::OnMarkerCancel()
{
    EndDialog(IDCANCEL);
}
