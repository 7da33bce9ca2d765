#pragma once
// The base of every drawing component of custom display pages and basemaps:
// pen, brush, font, a point list in normalised coordinates, the bounds in
// view pixels and a type code. A component draws itself, shows and hides
// its eight selection handles, draws rubber-band feedback in XOR mode while
// it is created, moved and resized, rotates and mirrors itself, and reads
// and writes itself in an archive. Components are owned and driven by a
// group (CDrawingObj).
//
// Archive (version 5): WORD version; LONG transparent flag (version > 2);
// LONG visible flag; bounds as one 16-byte block; WORD type code (before
// version 4 the drawing tool's command id, mapped to a code); WORD pen
// style; WORD pen width; DWORD pen colour; WORD brush style; DWORD brush
// colour; WORD brush hatch; the point list; the font (version > 4).

#include "graphics/drawing/CNormCoordArray.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CGeometry.h"
#include "platform/afx/CObject.h"
#include "platform/ui/CGdiObject.h"
#include "settings/CFontStruct.h"

#include <vector>

class CDC;

// The type codes of drawing components, stored before and inside every
// component archive. 10 is not used.
enum EDrawingCompType : WORD {
    DC_NONE = 0,
    DC_LINE = 1,
    DC_POLYLINE = 2,
    DC_RECTANGLE = 3,
    DC_ROUNDRECT = 4,
    DC_ELLIPSE = 5,
    DC_POLYGON = 6,
    DC_FREEHAND = 7,
    DC_DATACOMP = 8,
    DC_TEXT = 9,
    DC_READOUT = 11,
    DC_THERMOMETER = 12,
    DC_PERCENTBAR = 13,
    DC_TANK = 14,
    DC_FULLGAUGE = 15,
    DC_HALFGAUGE = 16,
    DC_WINDGAUGE = 17,
    DC_DIGITALREADOUT = 18,
    DC_WEBLINK = 19,
};

// Selection handles: squares of this size around the bounds.
constexpr int DRAWING_HANDLE_SIZE = 10;
// The square of handle 1 to 8 of a rectangle (clockwise from top-left).
CRect HandleSquare(const CRect& bounds, int nHandle);

class CDrawingComp : public CObject {
    DECLARE_SERIAL(CDrawingComp)
public:
    static constexpr WORD Version = 5;
    static constexpr UINT MsgUnknownCompId = 61539;

    // An empty component for reading from an archive.
    CDrawingComp();
    // One point (x, y) against the extent (cx, cy); no brush.
    CDrawingComp(WORD wType, const LOGPEN& pen, int x, int y, int cx, int cy);
    ~CDrawingComp() override;

    void Serialize(CArchive& ar) override;

    virtual void SetVisible(BOOL bVisible);
    virtual BOOL IsVisible() const { return m_bVisible; }
    virtual void SetEditMode(BOOL bEditMode);
    virtual void SetUserData(int nValue);
    virtual void ToggleVisible();
    virtual void SetViewSize(int cx, int cy);
    virtual BOOL Draw(CDC* pDC);
    virtual BOOL TrackCreate(CDC* pDC, int x, int y);
    virtual BOOL EndCreate(CDC* pDC);
    virtual BOOL ToggleSelect(CDC* pDC);
    virtual BOOL BeginMove(CDC* pDC, int x, int y);
    virtual BOOL TrackMove(CDC* pDC, int x, int y);
    virtual BOOL EndMove(CDC* pDC);
    virtual BOOL Refresh(CDC* pDC);
    virtual BOOL BeginResize(CDC* pDC, int x, int y, int nHandle);
    virtual BOOL TrackResize(CDC* pDC, int x, int y);
    virtual BOOL EndResize(CDC* pDC);
    virtual void DrawHandles(CDC* pDC, BOOL bShow);
    virtual BOOL SetPen(const LOGPEN& pen);
    virtual BOOL SetBrush(const LOGBRUSH& brush);
    virtual BOOL SetFont(const CFontStruct& font);
    virtual BOOL Reserved26(int nValue);
    virtual BOOL SetZOrder(int nValue);
    virtual BOOL Reserved28();
    virtual BOOL CopyFrom(const CDrawingComp* pOther);

    void AddPoint(int x, int y) { m_Points.AddPoint(x, y); }
    CPoint GetPoint(int index) const { return m_Points.GetPoint(index); }
    int GetPointCount() const { return m_Points.GetSize(); }
    const CRect& GetBounds() const { return m_rcBounds; }
    void RecalcBounds();
    // The pen (and CCloseDrawingComp's brush) to draw with on this device:
    // on a palette device, with a display palette loaded, the colour becomes
    // the index of the palette's nearest entry.
    BOOL CreateCompPen(CPen& pen, const CDC* pDC) const;
    BOOL Mirror(int nDirection);
    BOOL Rotate(int nDirection);
    BOOL ToggleTransparent();
    void SetTransparent(BOOL bTransparent) { m_bTransparent = bTransparent; }

    WORD GetTypeCode() const { return m_wType; }
    BOOL IsSelected() const { return m_bSelected; }
    BOOL IsTransparent() const { return m_bTransparent; }
    BOOL GetEditMode() const { return m_bEditMode; }
    int GetUserData() const { return m_nUserData; }
    const LOGPEN& GetPen() const { return m_LogPen; }
    const LOGBRUSH& GetBrush() const { return m_LogBrush; }
    const CFontStruct& GetFont() const { return m_Font; }
    const CNormCoordArray& GetCoords() const { return m_Points; }

    // The type code that a stored field of an archive before version 4
    // stands for, or the field itself when it names no drawing tool.
    static WORD TypeFromCommandId(WORD wStored, BOOL* pbKnown);
    // The colour to draw with on this device (see CreateCompPen).
    static COLORREF DeviceColor(COLORREF color, const CDC* pDC);

protected:
    // Where the handle squares of this component lie.
    virtual std::vector<CRect> HandleSquares() const;
    // Inverts the squares (R2_NOT with the stock pen and brush of bShow).
    void InvertHandleSquares(CDC* pDC, BOOL bShow) const;
    // The points, each in pixels.
    std::vector<CPoint> PixelPoints() const;
    // The two-point reshape of a drag (handle, offset) and of a point list.
    std::vector<CPoint> ReshapeCorners(int dx, int dy) const;
    std::vector<CPoint> ReshapePointList(int dx, int dy) const;
    void SetPoints(const std::vector<CPoint>& points);

    LOGPEN m_LogPen;
    LOGBRUSH m_LogBrush;
    CFontStruct m_Font;
    CNormCoordArray m_Points;
    CRect m_rcBounds;
    BOOL m_bSelected = FALSE;
    CPoint m_ptTrack;
    CPoint m_ptOffset;
    int m_nHandle = 0;
    BOOL m_bVisible = TRUE;
    BOOL m_bEditMode = TRUE;
    int m_nUserData = 0;
    BOOL m_bTransparent = TRUE;
    WORD m_wType = DC_NONE;
};
