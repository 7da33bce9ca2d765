#include "platform/afx/CGeometry.h"

#include <algorithm>
#include <utility>

namespace {

// Sums and differences wrap to 32 bits instead of overflowing.
LONG Add(LONG a, long long b)
{
    return static_cast<LONG>(static_cast<std::uint32_t>(static_cast<long long>(a) + b));
}

LONG Sub(LONG a, LONG b)
{
    return Add(a, -static_cast<long long>(b));
}

bool HasArea(const RECT& r)
{
    return r.left < r.right && r.top < r.bottom;
}

} // namespace

// ---------------------------------------------------------------------------
// CPoint and CSize

void CPoint::Offset(int xOffset, int yOffset) noexcept
{
    x = Add(x, xOffset);
    y = Add(y, yOffset);
}

CPoint CPoint::operator+(SIZE size) const noexcept
{
    CPoint r(*this);
    r += size;
    return r;
}

CPoint CPoint::operator-(SIZE size) const noexcept
{
    CPoint r(*this);
    r -= size;
    return r;
}

CPoint CPoint::operator+(POINT point) const noexcept
{
    CPoint r(*this);
    r += point;
    return r;
}

CSize CPoint::operator-(POINT point) const noexcept
{
    return CSize(Sub(x, point.x), Sub(y, point.y));
}

CPoint CPoint::operator-() const noexcept
{
    return CPoint(Sub(0, x), Sub(0, y));
}

CSize& CSize::operator+=(SIZE size) noexcept
{
    cx = Add(cx, size.cx);
    cy = Add(cy, size.cy);
    return *this;
}

CSize& CSize::operator-=(SIZE size) noexcept
{
    cx = Sub(cx, size.cx);
    cy = Sub(cy, size.cy);
    return *this;
}

CSize CSize::operator-() const noexcept
{
    return CSize(Sub(0, cx), Sub(0, cy));
}

// ---------------------------------------------------------------------------
// CRect

CRect::CRect(POINT point, SIZE size) noexcept
    : RECT{point.x, point.y, Add(point.x, size.cx), Add(point.y, size.cy)}
{
}

int CRect::Width() const noexcept
{
    return Sub(right, left);
}

int CRect::Height() const noexcept
{
    return Sub(bottom, top);
}

CPoint CRect::CenterPoint() const noexcept
{
    const long long cx = (static_cast<long long>(left) + right) / 2;
    const long long cy = (static_cast<long long>(top) + bottom) / 2;
    return CPoint(static_cast<int>(cx), static_cast<int>(cy));
}

BOOL CRect::PtInRect(POINT point) const noexcept
{
    const bool inside = point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    return inside ? TRUE : FALSE;
}

BOOL CRect::EqualRect(LPCRECT other) const noexcept
{
    if (other == nullptr)
        return FALSE;
    const bool same = left == other->left && top == other->top && right == other->right && bottom == other->bottom;
    return same ? TRUE : FALSE;
}

void CRect::CopyRect(LPCRECT source) noexcept
{
    if (source != nullptr)
        *static_cast<RECT*>(this) = *source;
}

void CRect::InflateRect(LPCRECT by) noexcept
{
    if (by != nullptr)
        InflateRect(by->left, by->top, by->right, by->bottom);
}

void CRect::InflateRect(int l, int t, int r, int b) noexcept
{
    left = Sub(left, l);
    top = Sub(top, t);
    right = Add(right, r);
    bottom = Add(bottom, b);
}

void CRect::DeflateRect(LPCRECT by) noexcept
{
    if (by != nullptr)
        DeflateRect(by->left, by->top, by->right, by->bottom);
}

void CRect::OffsetRect(int x, int y) noexcept
{
    left = Add(left, x);
    right = Add(right, x);
    top = Add(top, y);
    bottom = Add(bottom, y);
}

void CRect::MoveToX(int x) noexcept
{
    right = Add(x, Width());
    left = x;
}

void CRect::MoveToY(int y) noexcept
{
    bottom = Add(y, Height());
    top = y;
}

void CRect::NormalizeRect() noexcept
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

BOOL CRect::IntersectRect(LPCRECT a, LPCRECT b) noexcept
{
    if (a == nullptr || b == nullptr) {
        SetRectEmpty();
        return FALSE;
    }
    const RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                 std::min(a->bottom, b->bottom)};
    if (!HasArea(r)) {
        SetRectEmpty();
        return FALSE;
    }
    *static_cast<RECT*>(this) = r;
    return TRUE;
}

BOOL CRect::UnionRect(LPCRECT a, LPCRECT b) noexcept
{
    const bool useA = a != nullptr && HasArea(*a);
    const bool useB = b != nullptr && HasArea(*b);
    if (!useA && !useB) {
        SetRectEmpty();
        return FALSE;
    }
    if (!useB) {
        *static_cast<RECT*>(this) = *a;
        return TRUE;
    }
    if (!useA) {
        *static_cast<RECT*>(this) = *b;
        return TRUE;
    }
    const RECT r{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                 std::max(a->bottom, b->bottom)};
    *static_cast<RECT*>(this) = r;
    return TRUE;
}
