#pragma once
// The line-style list of the draw object sheet: an owner-drawn list whose
// items carry pen styles (solid to null) and show each as a line.

#include "platform/ui/CComboBox.h"

#include <memory>

class QObject;
class QPainter;
class QRect;

class CPenStyleListBox : public CListBox {
    DECLARE_DYNAMIC(CPenStyleListBox)
public:
    static constexpr int kStyleCount = 6;

    CPenStyleListBox();
    ~CPenStyleListBox() override;

    // Takes over the dialog's list box: items are painted by DrawItem.
    BOOL AttachToDialog(UINT nID, CWnd* pParent);
    // A sixth of the list's client height, so that the six styles fill it
    // whatever size the layout gives the list.
    int GetItemHeightPixels() const;
    // Adds an item whose data is the pen style.
    int AddStyle(int nStyle);
    // A black line of width 1 in the item's style across its middle, 5
    // pixels in from each side; a selected item is shown inverted.
    void DrawItem(QPainter& painter, int nIndex, const QRect& item, BOOL bSelected) const;

private:
    std::unique_ptr<QObject> m_delegate;
};
