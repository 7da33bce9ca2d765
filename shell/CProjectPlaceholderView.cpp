#include "shell/CProjectPlaceholderView.h"

#include "platform/ui/CDC.h"
#include "platform/ui/CDocument.h"

IMPLEMENT_DYNCREATE(CProjectPlaceholderView, CView)

void CProjectPlaceholderView::OnDraw(CDC* pDC)
{
    constexpr int kMargin = 12;
    constexpr int kLineHeight = 22;
    const CDocument* doc = GetDocument();
    CString title = "Project: ";
    title += doc != nullptr ? doc->GetTitle() : CString();
    pDC->TextOut(kMargin, kMargin, title);
    pDC->TextOut(kMargin, kMargin + kLineHeight, kNotAvailableText);
}
