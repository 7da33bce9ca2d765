#include "setup/orra/COrraReadingDisplay.h"

#include <QFont>
#include <QWidget>

namespace {

constexpr int kReadingPointSize = 20;
constexpr const char* kReadingFace = "MS San Serif";

} // namespace

BOOL COrraReadingDisplay::Attach(UINT nID, CWnd* pDialog)
{
    if (!SubclassDlgItem(nID, pDialog))
        return FALSE;
    m_crText = RGB(0, 0, 0);
    m_crBack = RGB(175, 226, 52);
    m_nBkMode = OPAQUE;
    if (m_hWnd != nullptr) {
        QFont font(kReadingFace, kReadingPointSize, QFont::Black);
        m_hWnd->setFont(font);
    }
    Invalidate();
    return TRUE;
}

void COrraReadingDisplay::Show(const CString& text)
{
    if (GetSafeHwnd() == nullptr)
        return;
    SetWindowText(text);
    Invalidate();
    UpdateWindow();
}
