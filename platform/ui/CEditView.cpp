#include "platform/ui/CEditView.h"

#include "platform/ui/WndWidgets.h"

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

IMPLEMENT_DYNCREATE(CEditView, CView)

BEGIN_MESSAGE_MAP(CEditView, CView)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The mouse of a text control arrives on its viewport, inside the scroll
// area's handlers: the view hears it once the control has placed the caret.
class CEditViewWidget : public TAfxWindowWidget<QPlainTextEdit> {
public:
    using TAfxWindowWidget<QPlainTextEdit>::TAfxWindowWidget;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        QPlainTextEdit::mousePressEvent(event);
        ForwardToView(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QPlainTextEdit::mouseReleaseEvent(event);
        ForwardToView(event);
    }

private:
    void ForwardToView(QMouseEvent* event)
    {
        if (CWnd* view = afxui::PermanentWnd(this))
            view->OnQtEvent(event);
    }
};

} // namespace

QWidget* CEditView::CreateViewWidget(QWidget* parent)
{
    m_pEdit = new CEditViewWidget(parent);
    return m_pEdit;
}

void CEditView::OnDraw(CDC*) {}

void CEditView::OnDestroy()
{
    m_pEdit = nullptr;
}

int CEditView::CharFromPos(CPoint point) const
{
    if (m_pEdit == nullptr)
        return -1;
    return m_pEdit->cursorForPosition(QPoint(point.x, point.y)).position();
}
