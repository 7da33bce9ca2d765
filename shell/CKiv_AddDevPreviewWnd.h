#pragma once
// The preview window of the add-device screens: a child of a dialog that
// paints a blue ellipse filling its client area on the dialog's own
// background colour, at any size.

#include "platform/ui/CWnd.h"

#include <memory>

class QObject;
class QPainter;
class QRect;
class QColor;

class CKiv_AddDevPreviewWnd : public CWnd {
    DECLARE_DYNAMIC(CKiv_AddDevPreviewWnd)
public:
    CKiv_AddDevPreviewWnd();
    ~CKiv_AddDevPreviewWnd() override;

    // A visible child of the dialog, painting itself from then on.
    BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The background the parent dialog paints itself with.
    QColor GetDialogBackground() const;

    // Erases the client rectangle with the background, then draws the blue
    // ellipse inscribed in it with the painter's pen.
    static void Paint(QPainter& painter, const QRect& client, const QColor& background);

private:
    std::unique_ptr<QObject> m_painter;
};
