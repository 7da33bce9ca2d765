#include "model/ui/CKiv2_SetupBaseDlg.h"

#include "platform/ui/DDX.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

IMPLEMENT_DYNAMIC(CKiv2_SetupBaseDlg, CDialog)

BEGIN_MESSAGE_MAP(CKiv2_SetupBaseDlg, CDialog)
    ON_BN_CLICKED(CKiv2_SetupBaseDlg::IDC_CLOSE, OnCloseButton)
    ON_BN_CLICKED(CKiv2_SetupBaseDlg::IDC_CANCEL_SETUP, OnCancelButton)
END_MESSAGE_MAP()

namespace {

// The desktop's work area, or the whole screen when it cannot be read.
CRect DesktopWorkArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return CRect(0, 0, 0, 0);
    QRect area = screen->availableGeometry();
    if (area.isEmpty())
        area = screen->geometry();
    return CRect(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
}

} // namespace

CKiv2_SetupBaseDlg::CKiv2_SetupBaseDlg(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd)
{
}

CRect CKiv2_SetupBaseDlg::PlaceBesideParent(const CRect& dialog, const CRect& parent, const CRect& workArea)
{
    const int width = dialog.Width();
    const int height = dialog.Height();
    int left = parent.left + OffsetX;
    int top = parent.top + OffsetY;
    if (!workArea.IsRectEmpty()) {
        left = std::max(static_cast<int>(workArea.left), std::min(left, static_cast<int>(workArea.right) - width));
        top = std::max(static_cast<int>(workArea.top), std::min(top, static_cast<int>(workArea.bottom) - height));
    }
    return CRect(left, top, left + width, top + height);
}

BOOL CKiv2_SetupBaseDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CWnd* pParent = GetParent() != nullptr ? GetParent() : m_pParentWnd;
    if (pParent == nullptr || pParent->GetSafeHwnd() == nullptr)
        return FALSE;
    CRect dialog;
    GetWindowRect(&dialog);
    CRect parent;
    pParent->GetWindowRect(&parent);
    MoveWindow(PlaceBesideParent(dialog, parent, DesktopWorkArea()));
    return TRUE;
}

void CKiv2_SetupBaseDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SEPARATOR, m_separator);
}

void CKiv2_SetupBaseDlg::OnCloseButton()
{
    EndDialog(IDOK);
}

void CKiv2_SetupBaseDlg::OnCancelButton()
{
    EndDialog(IDCANCEL);
}
