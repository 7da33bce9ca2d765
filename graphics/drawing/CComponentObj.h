#pragma once
// A data component: an object of a custom page or basemap that stands for a
// device of the project (type code 8) or links to an area or site of the
// web data service (19). It is a rectangle of the drawing model over which
// a picture window (CMetaWnd) shows the object's picture; the window
// follows every move, resize and rescale of the component.
//
// Archive, after the drawing component's: LONG version (2); the window
// rectangle as one 16-byte block; LONG window id; the property object
// (version 1: one LONG, the linked device).

#include "graphics/drawing/CCompObjProp.h"
#include "graphics/drawing/CRectDrawingComp.h"

#include <memory>

class CMetaWnd;
class CWnd;

class CComponentObj : public CRoundRectangle {
    DECLARE_SERIAL(CComponentObj)
public:
    static constexpr LONG Version = 2;

    // For reading: no window, no parent, id 0, default properties.
    CComponentObj();
    CComponentObj(WORD wType, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y, int cx, int cy,
                  CWnd* pParent, int nWndId, const CCompObjProp& prop, BOOL bEditMode);
    ~CComponentObj() override;

    void Serialize(CArchive& ar) override;

    void SetVisible(BOOL bVisible) override;
    void SetEditMode(BOOL bEditMode) override;
    void ToggleVisible() override;
    void SetViewSize(int cx, int cy) override;
    // Takes the last rubber-band point as the second corner and creates the
    // picture window over the bounds; draws nothing.
    BOOL EndCreate(CDC* pDC) override;
    BOOL EndMove(CDC* pDC) override;
    BOOL EndResize(CDC* pDC) override;
    // A plain rectangle, not rounded.
    void DrawShape(CDC* pDC, const CRect& rect) override;
    // CopyFrom, then the parent, edit mode, window rectangle and id and a
    // copy of the property object; the copy has no window of its own.
    virtual BOOL CopyCompFrom(const CComponentObj* pOther);

    BOOL CreatePictureWnd(const CRect& rect, int cx, int cy, CWnd* pParent, int nWndId, const CCompObjProp& prop);
    // The window of a component read from a file, in the view.
    BOOL CreateWnd(CWnd* pParent);
    void SetCompWndId(int nWndId);
    // The id, or -1 without a picture window.
    int GetCompWndId() const;
    // The property object, or null without a picture window.
    CCompObjProp* GetCompObjProp();
    void SetCompObjProp(const CCompObjProp& prop);
    void CopyPictureFrom(const CComponentObj* pOther);
    void SetWndState(int nState);

    CMetaWnd* GetPictureWnd() const { return m_pWnd.get(); }
    CWnd* GetParentWnd() const { return m_pParent; }
    const CRect& GetWndRect() const { return m_rcWnd; }
    int GetWndId() const { return m_nWndId; }
    const CCompObjProp& GetProp() const { return m_prop; }

private:
    // The window to the bounds after a move or resize, then the outline
    // once more in XOR, which takes the last feedback figure away.
    void FollowBounds(CDC* pDC, BOOL bResize);

    CWnd* m_pParent = nullptr;
    std::unique_ptr<CMetaWnd> m_pWnd;
    CRect m_rcWnd;
    int m_nWndId = 0;
    CCompObjProp m_prop;
};
