// The edit view: its control's keys reach the view before the control, a
// click reaches it as WM_LBUTTONDOWN once the control has moved its caret
// there, and CharFromPos names the character under a point.

#include "UiTest.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CEditView.h"
#include "platform/ui/CFrameWnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <string>
#include <vector>

namespace {

class CNoteDoc : public CDocument {
    DECLARE_DYNCREATE(CNoteDoc)
};

IMPLEMENT_DYNCREATE(CNoteDoc, CDocument)

// Keeps the letters typed to it; records where the caret stood and which
// character CharFromPos names at each click.
class CNoteView : public CEditView {
    DECLARE_DYNCREATE(CNoteView)
public:
    BOOL OnQtEvent(QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            typed += static_cast<QKeyEvent*>(event)->text().toStdString();
            return TRUE;
        }
        return CEditView::OnQtEvent(event);
    }

    afx_msg void OnLButtonDown(UINT, CPoint point)
    {
        carets.push_back(GetEditCtrl()->textCursor().position());
        clicked.push_back(CharFromPos(point));
    }

    std::string typed;
    std::vector<int> carets;
    std::vector<int> clicked;

    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CNoteView, CEditView)

BEGIN_MESSAGE_MAP(CNoteView, CEditView)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class EditViewTest : public UiTest {};

TEST_F(EditViewTest, KeysReachTheViewFirstAndClicksAfterTheCaretMoved)
{
    CNoteDoc doc;
    doc.m_bAutoDelete = FALSE;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CNoteView);
    context.m_pCurrentDoc = &doc;
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Notes", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 300), nullptr, nullptr, 0,
                              &context));
    POSITION pos = doc.GetFirstViewPosition();
    auto* view = dynamic_cast<CNoteView*>(doc.GetNextView(pos));
    ASSERT_NE(view, nullptr);
    QPlainTextEdit* edit = view->GetEditCtrl();
    ASSERT_NE(edit, nullptr);
    frame->ShowWindow(SW_SHOW);
    edit->resize(400, 200);
    edit->setPlainText("first line\nsecond line");

    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(edit, &press);
    EXPECT_EQ(view->typed, "x");
    EXPECT_EQ(edit->toPlainText().toStdString(), "first line\nsecond line");

    // A click just inside the "o" of "second": the caret is before it when
    // the view hears the click.
    QTextCursor cursor(edit->document());
    cursor.setPosition(14);
    const QPoint at = edit->cursorRect(cursor).center() + QPoint(2, 0);
    QMouseEvent click(QEvent::MouseButtonPress, at, edit->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(edit->viewport(), &click);
    ASSERT_EQ(view->clicked.size(), 1U);
    EXPECT_EQ(view->clicked.front(), 14);
    EXPECT_EQ(view->carets.front(), 14);
    EXPECT_EQ(view->CharFromPos(CPoint(at.x(), at.y())), 14);
    frame->DestroyWindow();
}

} // namespace
