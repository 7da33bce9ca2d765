#pragma once
// A view that is a multi-line text control. The control's keys reach the
// view first, as its window's events (a key the view consumes does not
// change the text); a press of the mouse reaches the view as WM_LBUTTONDOWN
// and the like after the control has handled it, so the caret already
// stands where the user clicked.

#include "platform/ui/CView.h"

class QPlainTextEdit;

class CEditView : public CView {
    DECLARE_DYNCREATE(CEditView)
public:
    void OnDraw(CDC* pDC) override;

    // The control; null before the view's window exists and after it went.
    QPlainTextEdit* GetEditCtrl() const { return m_pEdit; }
    // The offset in the control's text of the character at a point of the
    // view's client area; -1 without a control.
    int CharFromPos(CPoint point) const;

protected:
    QWidget* CreateViewWidget(QWidget* parent) override;
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    QPlainTextEdit* m_pEdit = nullptr;
};
