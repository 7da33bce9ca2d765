#include "graphics/drawing/CDrawingComp.h"

#include "platform/afx/CArchive.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CDC.h"
#include "settings/CAppProfile.h"
#include "settings/CMyPalette.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <climits>

IMPLEMENT_SERIAL(CDrawingComp, CObject, VERSIONABLE_SCHEMA | 5)

namespace {

// Handle n (1 to 8, clockwise from the top-left corner): which point of
// the bounds it sits on, as a fraction in halves (0 left/top, 1 centre,
// 2 right/bottom), and where its square starts from there.
struct SHandlePlace {
    int nAnchorX;
    int nAnchorY;
    int nOffsetX;
    int nOffsetY;
};
constexpr SHandlePlace HandlePlaces[8] = {
    {0, 0, -10, -10}, {1, 0, -5, -10}, {2, 0, 0, -10}, {2, 1, 0, -5},
    {2, 2, 0, 0},     {1, 2, -5, 0},   {0, 2, -10, 0}, {0, 1, -10, -5},
};

int Anchor(int nPlace, int nLow, int nHigh)
{
    if (nPlace == 0)
        return nLow;
    if (nPlace == 2)
        return nHigh;
    return (nLow + nHigh) / 2;
}

// The drawing tools' command ids that archives before version 4 stored in
// place of the type code.
struct SOldTypeCode {
    WORD wCommandId;
    WORD wType;
};
constexpr SOldTypeCode OldTypeCodes[] = {
    {32825, DC_TEXT},       {32832, DC_FREEHAND},    {32833, DC_LINE},       {32834, DC_POLYLINE},
    {32835, DC_RECTANGLE},  {32836, DC_ROUNDRECT},   {32837, DC_ELLIPSE},    {32838, DC_DATACOMP},
    {32839, DC_POLYGON},    {36115, DC_THERMOMETER}, {36116, DC_TANK},       {36117, DC_HALFGAUGE},
    {36118, DC_FULLGAUGE},  {36119, DC_PERCENTBAR},  {36120, DC_WINDGAUGE},  {36312, DC_DIGITALREADOUT},
    {36317, DC_WEBLINK},
};

WORD ReadWord(CArchive& ar)
{
    WORD w = 0;
    ar >> w;
    return w;
}

LONG ReadLong(CArchive& ar)
{
    LONG n = 0;
    ar >> n;
    return n;
}

int NearestPaletteIndex(const CMyPalette& palette, COLORREF color)
{
    const auto& entries = palette.GetEntries();
    int nBest = 0;
    long long nBestDistance = LLONG_MAX;
    for (size_t i = 0; i < entries.size(); ++i) {
        const long long dr = entries[i].peRed - GetRValue(color);
        const long long dg = entries[i].peGreen - GetGValue(color);
        const long long db = entries[i].peBlue - GetBValue(color);
        const long long distance = dr * dr + dg * dg + db * db;
        if (distance < nBestDistance) {
            nBestDistance = distance;
            nBest = static_cast<int>(i);
        }
    }
    return nBest;
}

LONG ClampPixel(long long value)
{
    return static_cast<LONG>(std::clamp<long long>(value, -CNormCoordArray::MaxPixel, CNormCoordArray::MaxPixel));
}

} // namespace

CRect HandleSquare(const CRect& bounds, int nHandle)
{
    if (nHandle < 1 || nHandle > 8)
        return CRect();
    const SHandlePlace& place = HandlePlaces[nHandle - 1];
    const int x = Anchor(place.nAnchorX, bounds.left, bounds.right) + place.nOffsetX;
    const int y = Anchor(place.nAnchorY, bounds.top, bounds.bottom) + place.nOffsetY;
    return CRect(x, y, x + DRAWING_HANDLE_SIZE, y + DRAWING_HANDLE_SIZE);
}

CXorFeedback::CXorFeedback(CDC* pDC, BOOL bNullBrush)
    : m_pDC(pDC), m_pOldPen(pDC->SelectStockObject(WHITE_PEN)), m_nOldRop(pDC->SetROP2(R2_XORPEN))
{
    if (bNullBrush)
        m_pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
}

CXorFeedback::~CXorFeedback()
{
    m_pDC->SetROP2(m_nOldRop);
    if (m_pOldBrush != nullptr)
        m_pDC->SelectObject(m_pOldBrush);
    m_pDC->SelectObject(m_pOldPen);
}

CDrawingComp::CDrawingComp()
{
    m_Font.Reset();
}

CDrawingComp::CDrawingComp(WORD wType, const LOGPEN& pen, int x, int y, int cx, int cy)
    : m_LogPen(pen), m_ptTrack(x, y), m_wType(wType)
{
    m_Font.Reset();
    m_Points.SetExtent(cx, cy);
    m_Points.AddPoint(x, y);
}

CDrawingComp::~CDrawingComp() = default;

void CDrawingComp::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Version;
        ar << static_cast<LONG>(m_bTransparent) << static_cast<LONG>(m_bVisible);
        ar << static_cast<LONG>(m_rcBounds.left) << static_cast<LONG>(m_rcBounds.top)
           << static_cast<LONG>(m_rcBounds.right) << static_cast<LONG>(m_rcBounds.bottom);
        ar << m_wType;
        ar << static_cast<WORD>(m_LogPen.lopnStyle) << static_cast<WORD>(m_LogPen.lopnWidth.x)
           << static_cast<DWORD>(m_LogPen.lopnColor);
        ar << static_cast<WORD>(m_LogBrush.lbStyle) << static_cast<DWORD>(m_LogBrush.lbColor)
           << static_cast<WORD>(m_LogBrush.lbHatch);
        m_Points.Serialize(ar);
        m_Font.Serialize(ar);
        return;
    }
    const WORD wVersion = ReadWord(ar);
    if (wVersion > 2)
        m_bTransparent = ReadLong(ar);
    m_bVisible = ReadLong(ar);
    m_rcBounds.left = ReadLong(ar);
    m_rcBounds.top = ReadLong(ar);
    m_rcBounds.right = ReadLong(ar);
    m_rcBounds.bottom = ReadLong(ar);
    m_wType = ReadWord(ar);
    if (wVersion < 4) {
        BOOL bKnown = FALSE;
        m_wType = TypeFromCommandId(m_wType, &bKnown);
        if (!bKnown)
            AfxMessageBox(MsgUnknownCompId, MB_OK);
    }
    m_LogPen.lopnStyle = ReadWord(ar);
    m_LogPen.lopnWidth = POINT{ReadWord(ar), 0};
    ar >> m_LogPen.lopnColor;
    m_LogBrush.lbStyle = ReadWord(ar);
    ar >> m_LogBrush.lbColor;
    m_LogBrush.lbHatch = ReadWord(ar);
    // Archives without the flag: a component drawn without outline or
    // fill counts as transparent, as ToggleTransparent would judge it.
    if (wVersion <= 2)
        m_bTransparent = (m_LogPen.lopnStyle == PS_NULL || m_LogBrush.lbStyle == BS_HOLLOW) ? TRUE : FALSE;
    m_Points.Serialize(ar);
    if (wVersion > 4)
        m_Font.Serialize(ar);
}

WORD CDrawingComp::TypeFromCommandId(WORD wStored, BOOL* pbKnown)
{
    const auto* it = std::find_if(std::begin(OldTypeCodes), std::end(OldTypeCodes),
                                  [wStored](const SOldTypeCode& code) { return code.wCommandId == wStored; });
    const BOOL bKnown = it != std::end(OldTypeCodes) ? TRUE : FALSE;
    if (pbKnown != nullptr)
        *pbKnown = bKnown;
    return bKnown ? it->wType : wStored;
}

void CDrawingComp::SetVisible(BOOL bVisible)
{
    m_bVisible = bVisible;
    const BOOL bHidden = (!bVisible || m_bTransparent) ? TRUE : FALSE;
    m_LogPen.lopnStyle = bHidden ? PS_NULL : PS_SOLID;
    m_LogBrush.lbStyle = bHidden ? BS_HOLLOW : BS_SOLID;
}

void CDrawingComp::SetEditMode(BOOL bEditMode)
{
    m_bEditMode = bEditMode;
}

void CDrawingComp::SetUserData(int nValue)
{
    m_nUserData = nValue;
}

void CDrawingComp::ToggleVisible()
{
    SetVisible(m_bVisible ? FALSE : TRUE);
}

void CDrawingComp::SetViewSize(int cx, int cy)
{
    m_Points.SetExtent(cx, cy);
    RecalcBounds();
}

BOOL CDrawingComp::Draw(CDC*)
{
    return TRUE;
}

BOOL CDrawingComp::TrackCreate(CDC*, int, int)
{
    return TRUE;
}

BOOL CDrawingComp::EndCreate(CDC*)
{
    RecalcBounds();
    return TRUE;
}

BOOL CDrawingComp::ToggleSelect(CDC*)
{
    return FALSE;
}

BOOL CDrawingComp::BeginMove(CDC*, int x, int y)
{
    m_ptTrack = CPoint(x, y);
    m_ptOffset = CPoint(0, 0);
    m_nHandle = 0;
    return TRUE;
}

BOOL CDrawingComp::TrackMove(CDC*, int, int)
{
    return FALSE;
}

BOOL CDrawingComp::EndMove(CDC*)
{
    std::vector<POINT> points = PixelPoints();
    for (POINT& point : points) {
        point.x += m_ptOffset.x;
        point.y += m_ptOffset.y;
    }
    SetPoints(points);
    RecalcBounds();
    return TRUE;
}

BOOL CDrawingComp::Refresh(CDC*)
{
    return TRUE;
}

BOOL CDrawingComp::BeginResize(CDC*, int x, int y, int nHandle)
{
    m_ptTrack = CPoint(x, y);
    m_ptOffset = CPoint(0, 0);
    m_nHandle = nHandle;
    return TRUE;
}

BOOL CDrawingComp::TrackResize(CDC*, int, int)
{
    return FALSE;
}

BOOL CDrawingComp::EndResize(CDC*)
{
    return FALSE;
}

void CDrawingComp::DrawHandles(CDC*, BOOL) {}

BOOL CDrawingComp::SetPen(const LOGPEN& pen)
{
    m_LogPen = pen;
    return TRUE;
}

BOOL CDrawingComp::SetBrush(const LOGBRUSH& brush)
{
    m_LogBrush = brush;
    return TRUE;
}

BOOL CDrawingComp::SetFont(const CFontStruct& font)
{
    m_Font = font;
    return TRUE;
}

BOOL CDrawingComp::Reserved26(int)
{
    return TRUE;
}

BOOL CDrawingComp::SetZOrder(int)
{
    return TRUE;
}

BOOL CDrawingComp::Reserved28()
{
    return TRUE;
}

BOOL CDrawingComp::CopyFrom(const CDrawingComp* pOther)
{
    if (pOther == nullptr)
        return FALSE;
    m_Points.CopyFrom(pOther->m_Points);
    m_LogPen = pOther->m_LogPen;
    m_LogBrush = pOther->m_LogBrush;
    m_wType = pOther->m_wType;
    m_ptTrack = pOther->m_ptTrack;
    m_ptOffset = pOther->m_ptOffset;
    m_bSelected = pOther->m_bSelected;
    m_rcBounds = pOther->m_rcBounds;
    m_bVisible = pOther->m_bVisible;
    m_bEditMode = pOther->m_bEditMode;
    m_nUserData = pOther->m_nUserData;
    m_bTransparent = pOther->m_bTransparent;
    m_Font = pOther->m_Font;
    return TRUE;
}

void CDrawingComp::RecalcBounds()
{
    const std::vector<POINT> points = PixelPoints();
    if (points.empty()) {
        m_rcBounds.SetRectEmpty();
        return;
    }
    CRect bounds(points.front().x, points.front().y, points.front().x, points.front().y);
    for (const POINT& point : points) {
        bounds.left = std::min(bounds.left, point.x);
        bounds.top = std::min(bounds.top, point.y);
        bounds.right = std::max(bounds.right, point.x);
        bounds.bottom = std::max(bounds.bottom, point.y);
    }
    // A shape without width or height still has a box to hit and to show.
    if (bounds.Width() == 0)
        bounds.right += 3;
    if (bounds.Height() == 0)
        bounds.bottom += 3;
    bounds.InflateRect(m_LogPen.lopnWidth.x, m_LogPen.lopnWidth.x);
    m_rcBounds = bounds;
}

COLORREF CDrawingComp::DeviceColor(COLORREF color, const CDC* pDC)
{
    if (pDC == nullptr || (pDC->GetDeviceCaps(RASTERCAPS) & RC_PALETTE) == 0 || !HasSettingsServices())
        return color;
    const CMyPalette* pPalette = GetAppProfile().GetPalette();
    if (pPalette == nullptr || !pPalette->IsCreated())
        return color;
    return PALETTEINDEX(static_cast<WORD>(NearestPaletteIndex(*pPalette, color)));
}

BOOL CDrawingComp::CreateCompPen(CPen& pen, const CDC* pDC) const
{
    LOGPEN logPen = m_LogPen;
    logPen.lopnColor = DeviceColor(logPen.lopnColor, pDC);
    return pen.CreatePenIndirect(&logPen);
}

BOOL CDrawingComp::Mirror(int nDirection)
{
    // Bounds read from a file are not checked: the sums are taken wide.
    const long long sumX = static_cast<long long>(m_rcBounds.left) + m_rcBounds.right;
    const long long sumY = static_cast<long long>(m_rcBounds.top) + m_rcBounds.bottom;
    std::vector<POINT> points = PixelPoints();
    for (POINT& point : points) {
        if (nDirection == 0)
            point.x = ClampPixel(sumX - point.x);
        else
            point.y = ClampPixel(sumY - point.y);
    }
    SetPoints(points);
    return TRUE;
}

BOOL CDrawingComp::Rotate(int nDirection)
{
    const long long cx = (static_cast<long long>(m_rcBounds.left) + m_rcBounds.right) / 2;
    const long long cy = (static_cast<long long>(m_rcBounds.top) + m_rcBounds.bottom) / 2;
    std::vector<POINT> points = PixelPoints();
    for (POINT& point : points) {
        const long long u = point.x - cx;
        const long long v = point.y - cy;
        // Direction 2 turns clockwise on the screen, any other counter-clockwise.
        point.x = ClampPixel(cx + (nDirection == 2 ? -v : v));
        point.y = ClampPixel(cy + (nDirection == 2 ? u : -u));
    }
    SetPoints(points);
    RecalcBounds();
    return TRUE;
}

BOOL CDrawingComp::ToggleTransparent()
{
    if (m_LogPen.lopnStyle == PS_NULL || m_LogBrush.lbStyle == BS_HOLLOW) {
        m_LogPen.lopnStyle = PS_SOLID;
        m_LogBrush.lbStyle = BS_SOLID;
        m_bTransparent = FALSE;
    } else {
        m_LogPen.lopnStyle = PS_NULL;
        m_LogBrush.lbStyle = BS_HOLLOW;
        m_bTransparent = TRUE;
    }
    return TRUE;
}

std::vector<CRect> CDrawingComp::HandleSquares() const
{
    std::vector<CRect> squares;
    for (int nHandle = 1; nHandle <= 8; ++nHandle)
        squares.push_back(HandleSquare(m_rcBounds, nHandle));
    return squares;
}

void CDrawingComp::InvertHandleSquares(CDC* pDC, BOOL bShow) const
{
    CGdiObject* pOldPen = pDC->SelectStockObject(bShow ? BLACK_PEN : WHITE_PEN);
    CGdiObject* pOldBrush = pDC->SelectStockObject(bShow ? BLACK_BRUSH : WHITE_BRUSH);
    const int nOldBkMode = pDC->SetBkMode(TRANSPARENT);
    const int nOldRop = pDC->SetROP2(R2_NOT);
    for (const CRect& square : HandleSquares())
        pDC->Rectangle(square.left, square.top, square.right, square.bottom);
    pDC->SetROP2(nOldRop);
    pDC->SetBkMode(nOldBkMode);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

BOOL CDrawingComp::BeginDrag(CDC* pDC, int x, int y, int nHandle)
{
    CDrawingComp::BeginResize(pDC, x, y, nHandle);
    DrawHandles(pDC, m_bSelected);
    return TRUE;
}

BOOL CDrawingComp::TrackRubberBandLine(CDC* pDC, int x, int y)
{
    const CXorFeedback feedback(pDC, FALSE);
    const CPoint last = m_Points.GetLastPoint();
    pDC->MoveTo(last.x, last.y);
    pDC->LineTo(m_ptTrack.x, m_ptTrack.y);
    pDC->MoveTo(last.x, last.y);
    pDC->LineTo(x, y);
    m_ptTrack = CPoint(x, y);
    return TRUE;
}

BOOL CDrawingComp::ToggleSelection(CDC* pDC)
{
    if (GetPointCount() < 2)
        return FALSE;
    m_bSelected = m_bSelected ? FALSE : TRUE;
    DrawHandles(pDC, m_bSelected);
    return TRUE;
}

std::vector<POINT> CDrawingComp::PixelPoints() const
{
    std::vector<POINT> points;
    points.reserve(static_cast<size_t>(GetPointCount()));
    for (int i = 0; i < GetPointCount(); ++i) {
        const CPoint point = m_Points.GetPoint(i);
        points.push_back(POINT{point.x, point.y});
    }
    return points;
}

std::vector<POINT> CDrawingComp::ReshapeCorners(int dx, int dy) const
{
    std::vector<POINT> corners = PixelPoints();
    if (corners.size() < 2)
        return corners;
    POINT& p0 = corners[0];
    POINT& p1 = corners[1];
    // The stored corners are never reordered: the drag moves whichever
    // corner now lies on the dragged edge.
    LONG& top = p1.y <= p0.y ? p1.y : p0.y;
    LONG& bottom = p0.y < p1.y ? p1.y : p0.y;
    LONG& left = p1.x <= p0.x ? p1.x : p0.x;
    LONG& right = p0.x < p1.x ? p1.x : p0.x;
    switch (m_nHandle) {
    case 0:
        p0.x += dx;
        p0.y += dy;
        p1.x += dx;
        p1.y += dy;
        break;
    case 1: top += dy; left += dx; break;
    case 2: top += dy; break;
    case 3: top += dy; right += dx; break;
    case 4: right += dx; break;
    case 5: bottom += dy; right += dx; break;
    case 6: bottom += dy; break;
    case 7: bottom += dy; left += dx; break;
    case 8: left += dx; break;
    default: break;
    }
    return corners;
}

std::vector<POINT> CDrawingComp::ReshapePointList(int dx, int dy) const
{
    std::vector<POINT> points = PixelPoints();
    LONG minX = INT_MAX;
    LONG minY = INT_MAX;
    LONG maxX = INT_MIN;
    LONG maxY = INT_MIN;
    for (const POINT& point : points) {
        minX = std::min(minX, point.x);
        minY = std::min(minY, point.y);
        maxX = std::max(maxX, point.x);
        maxY = std::max(maxY, point.y);
    }
    // Each handle names the edges that stay: the point moves along an axis
    // unless it lies on the edge opposite the handle there.
    for (POINT& point : points) {
        const bool bMoveUp = point.y != maxY;
        const bool bMoveDown = point.y != minY;
        const bool bMoveLeft = point.x != maxX;
        const bool bMoveRight = point.x != minX;
        bool bMoveX = false;
        bool bMoveY = false;
        switch (m_nHandle) {
        case 0: bMoveX = bMoveY = true; break;
        case 1: bMoveY = bMoveUp; bMoveX = bMoveLeft; break;
        case 2: bMoveY = bMoveUp; break;
        case 3: bMoveY = bMoveUp; bMoveX = bMoveRight; break;
        case 4: bMoveX = bMoveRight; break;
        case 5: bMoveY = bMoveDown; bMoveX = bMoveRight; break;
        case 6: bMoveY = bMoveDown; break;
        case 7: bMoveY = bMoveDown; bMoveX = bMoveLeft; break;
        case 8: bMoveX = bMoveLeft; break;
        default: break;
        }
        if (bMoveX)
            point.x += dx;
        if (bMoveY)
            point.y += dy;
    }
    return points;
}

void CDrawingComp::SetPoints(const std::vector<POINT>& points)
{
    for (size_t i = 0; i < points.size(); ++i)
        m_Points.SetPoint(static_cast<int>(i), points[i].x, points[i].y);
}
