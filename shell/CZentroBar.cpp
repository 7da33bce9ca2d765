#include "shell/CZentroBar.h"

#include "project/CQuorixDoc.h"

IMPLEMENT_DYNAMIC(CZentroBar, COXSizeControlBar)

BEGIN_MESSAGE_MAP(CZentroBar, COXSizeControlBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

constexpr DWORD kZentroPageStyle = CBRS_ALIGN_RIGHT | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;

} // namespace

CZentroBar::CZentroBar() : COXSizeControlBar(SZBARF_STDMOUSECLICKS)
{
}

int CZentroBar::OnCreate(LPCREATESTRUCT)
{
    if (!m_genPage.Create(this, CZentroGenDlgBar::IDD, kZentroPageStyle, CZentroGenDlgBar::IDD, TRUE))
        return -1;
    // The page keeps the size of its template in the program's font, which
    // can be wider than the bar's first width: the bar starts wide enough.
    EnsureClientWidth(m_genPage.m_hWnd->width());
    LayoutPage();
    return 0;
}

void CZentroBar::OnSizedOrDocked(int cx, int cy, BOOL bFloating, int flags)
{
    COXSizeControlBar::OnSizedOrDocked(cx, cy, bFloating, flags);
    LayoutPage();
}

void CZentroBar::ShowPage(int nPage)
{
    if (m_genPage.m_hWnd != nullptr)
        m_genPage.ShowWindow(SW_HIDE);
    m_nCurrentPage = nPage;
    if (nPage == kPageGeneral && m_genPage.m_hWnd != nullptr)
        m_genPage.ShowWindow(SW_SHOW);
    LayoutPage();
    if (m_hWnd != nullptr)
        Invalidate();
}

void CZentroBar::SetDocument(CQuorixDoc* pDoc)
{
    m_pDoc = pDoc;
    m_genPage.Refresh();
}

void CZentroBar::LayoutPage()
{
    if (m_nCurrentPage != kPageGeneral || m_hWnd == nullptr || m_genPage.m_hWnd == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    m_genPage.MoveWindow(0, 0, client.Width(), client.Height(), TRUE);
}
