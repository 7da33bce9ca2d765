#pragma once
// A group of drawing components that the user handles as one object on a
// custom display page or a basemap: created, selected, moved, resized,
// rotated, mirrored, restyled, copied and stored as a whole. The group
// creates its components by type code, owns them, keeps the rectangle that
// encloses them and forwards every operation to them in index order (index
// 0 is drawn first). It also lists the parameters that its read-outs and
// gauges show, which it neither owns nor uses.
//
// Archive (version 1): LONG version (read and ignored); the group rectangle
// as one 16-byte block; LONG component count; then for each component its
// WORD type code followed by the component's own archive. The selected flag
// and the parameter references are not stored.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CGeometry.h"
#include "platform/afx/CObject.h"
#include "platform/ui/CGdiObject.h"

#include <memory>
#include <vector>

class CColorProp;
class CCompObjProp;
class CDC;
class CDrawingComp;
class CFontStruct;
class CParmObj;
class CWnd;

class CDrawingObj : public CObject {
    DECLARE_SERIAL(CDrawingObj)
public:
    static constexpr LONG Version = 1;

    CDrawingObj();
    ~CDrawingObj() override;
    CDrawingObj(const CDrawingObj&) = delete;
    CDrawingObj& operator=(const CDrawingObj&) = delete;

    // Unknown leading type codes raise CArchiveException (the component
    // archives carry no length, so the rest of the group cannot be found).
    void Serialize(CArchive& ar) override;

    // Creation by type code: each appends one component made with its
    // creating constructor; FALSE, appending nothing, for a type code the
    // operation does not create.
    BOOL AddOpenComp(WORD wType, const LOGPEN& pen, int x, int y, int cx, int cy);
    BOOL AddCloseComp(WORD wType, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y, int cx, int cy);
    BOOL AddComponentObj(WORD wType, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y, int cx, int cy,
                         CWnd* pParent, int nWndId, const CCompObjProp& prop);
    BOOL AddTextObj(WORD wType, const CFontStruct& font, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y,
                    int cx, int cy, LPCTSTR lpszText, CWnd* pParent, int nWndId);
    BOOL AddReadout(WORD wType, CParmObj* pParm, const CFontStruct& font, const LOGPEN& pen, const LOGBRUSH& brush,
                    int x, int y, int cx, int cy, LPCTSTR lpszText1, LPCTSTR lpszText2, LPCTSTR lpszText3,
                    CWnd* pParent, int nWndId);
    BOOL AddGauge(WORD wType, CParmObj* pParm, const CFontStruct& font, const LOGPEN& pen, const LOGBRUSH& brush,
                  int x, int y, int cx, int cy, LPCTSTR lpszText1, LPCTSTR lpszText2, LPCTSTR lpszText3,
                  CWnd* pParent, double dScaleMax, double dScaleMin, int nWndId);
    // Lists pParm2 before pParm1.
    BOOL AddWindGauge(WORD wType, CParmObj* pParm1, CParmObj* pParm2, const CFontStruct& font, const LOGPEN& pen,
                      const LOGBRUSH& brush, int x, int y, int cx, int cy, LPCTSTR lpszText1, LPCTSTR lpszText2,
                      LPCTSTR lpszText3, LPCTSTR lpszText4, LPCTSTR lpszFurther, CWnd* pParent, int nWndId);

    // Forwarding to every component in index order.
    BOOL DrawAll(CDC* pDC);
    // FALSE when (x, y) lies outside the group rectangle.
    BOOL ToggleSelectAt(CDC* pDC, int x, int y);
    // Inverts each component's selection (callers use it on selected groups).
    BOOL DeselectAll(CDC* pDC);
    BOOL RefreshAll(CDC* pDC);
    BOOL BeginMoveAll(CDC* pDC, int x, int y);
    BOOL TrackMoveAll(CDC* pDC, int x, int y);
    BOOL EndMoveAll(CDC* pDC);
    BOOL BeginResizeAll(CDC* pDC, int x, int y, int nHandle);
    BOOL TrackResizeAll(CDC* pDC, int x, int y);
    BOOL EndResizeAll(CDC* pDC);
    BOOL SetViewSizeAll(int cx, int cy);
    BOOL RotateAll(int nDirection);
    // Keeps the group rectangle.
    BOOL MirrorAll(int nDirection);
    BOOL SetPenAll(const LOGPEN& pen);
    BOOL SetBrushAll(const LOGBRUSH& brush);
    BOOL SetFontAll(const CFontStruct& font);
    BOOL SetEditModeAll(BOOL bEditMode);
    BOOL SetTransparentAll(BOOL bTransparent);

    void RecalcBounds();
    // 1 to 8: the first handle square of the group rectangle holding the
    // point; 0 for none. The DC is not used.
    int HitTestHandle(CDC* pDC, int x, int y) const;

    // The last component, while a new shape is drawn.
    BOOL AddPointToLast(int x, int y);
    BOOL TrackCreateLast(CDC* pDC, int x, int y);
    BOOL EndCreateLast(CDC* pDC);

    // Data components (type codes 8 and 19); the "first one" operations
    // ask only the first of them.
    BOOL ShowDataComps(BOOL bShow);
    BOOL ToggleVisibleDataComps();
    BOOL IsDataCompVisible() const;
    BOOL ToggleTransparentDataComps();
    int SetDataCompState(int nState);
    int SetCompWndIdAll(int nWndId);
    CCompObjProp* GetCompObjProp() const;
    void SetCompObjProp(const CCompObjProp& prop);
    int GetCompWndId() const;

    // Child windows of a group read from a file; FALSE at the first failure.
    BOOL CreateCompWindows(CWnd* pParent);
    BOOL CreateTextWindows(CWnd* pParent);
    // FALSE also when the group holds a component that is no read-out or
    // gauge (the others still get their windows).
    BOOL CreateWindows(CWnd* pParent);

    // A group made by AddReadout: component 0 is the read-out.
    void SetReadoutValueText(int nIndex, LPCTSTR lpszText);
    void SetReadoutValueAndState(int nIndex, LPCTSTR lpszText, int nState);
    void SetReadoutState(int nState);
    void SetReadoutColors(const CColorProp& colors);
    void SetReadoutBrushColor(const CColorProp& colors);

    // Copies the rectangle, the selected flag and the data components;
    // raises CMemoryException at any other component, keeping those copied
    // before it. The parameter references are not copied.
    void CopyFrom(const CDrawingObj& other);

    const CRect& GetRect() const { return m_rcGroup; }
    BOOL IsSelected() const { return m_bSelected; }
    int GetCompCount() const { return static_cast<int>(m_Comps.size()); }
    CDrawingComp* GetComp(int index) const { return m_Comps[static_cast<size_t>(index)].get(); }
    const std::vector<CParmObj*>& GetParmRefs() const { return m_ParmRefs; }
    void AddParmRef(CParmObj* pParm) { m_ParmRefs.push_back(pParm); }

private:
    BOOL Append(std::unique_ptr<CDrawingComp> pComp);
    CDrawingComp* FirstDataComp() const;

    CRect m_rcGroup;
    std::vector<std::unique_ptr<CDrawingComp>> m_Comps;
    BOOL m_bSelected = FALSE;
    std::vector<CParmObj*> m_ParmRefs;
};
