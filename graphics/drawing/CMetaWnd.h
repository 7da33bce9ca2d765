#pragma once
// The picture window of a data component: a plain child window over the
// component's rectangle that keeps the component's visible and edit-mode
// flags, its control id and its property record. It paints no picture and
// offers no menu yet; the data component drives it through this interface.

#include "graphics/drawing/CCompObjProp.h"

#include "platform/afx/CGeometry.h"
#include "platform/ui/CWnd.h"

class CMetaWnd : public CWnd {
    DECLARE_DYNCREATE(CMetaWnd)
public:
    CMetaWnd() = default;

    // A visible child window of the parent over rect; FALSE when the
    // window cannot be created.
    BOOL CreateMetaWnd(const CRect& rect, CWnd* pParent, UINT nID);
    // Builds the context menu from the property record.
    void BuildContextMenu() {}
    // Takes the value and the property object of another window's record.
    void SetProp(const CMetaWnd& other) { m_prop.CopyFrom(other.m_prop); }
    void MoveComp(const CRect& rect);
    void ResizeComp(const CRect& rect);
    // The display state; the window repaints.
    void SetState(int nState);

    BOOL m_bVisible = TRUE;
    BOOL m_bEditMode = FALSE;
    UINT m_nID = 0;
    int m_nState = 0;
    CRect m_rect;
    CComponentProp m_prop;
};
