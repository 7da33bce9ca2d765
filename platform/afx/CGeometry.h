#pragma once
// Points, sizes and rectangles in device or logical units. The plain
// structs have the 32-bit LONG members stored layouts were written with;
// the classes add the operations drawing and layout code use.
//
// A rectangle includes its left and top edges and excludes its right and
// bottom edges. Widths and heights are computed without signed overflow, so
// extreme coordinates read from a file give wrapped numbers, never undefined
// behaviour.

#include "platform/afx/AfxTypes.h"

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

using LPPOINT = POINT*;
using LPSIZE = SIZE*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

class CSize;
class CRect;

class CPoint : public POINT {
public:
    CPoint() noexcept : POINT{0, 0} {}
    CPoint(int initX, int initY) noexcept : POINT{initX, initY} {}
    CPoint(POINT initPt) noexcept : POINT(initPt) {}
    explicit CPoint(SIZE initSize) noexcept : POINT{initSize.cx, initSize.cy} {}

    void Offset(int xOffset, int yOffset) noexcept;
    void Offset(POINT point) noexcept { Offset(point.x, point.y); }
    void Offset(SIZE size) noexcept { Offset(size.cx, size.cy); }
    void SetPoint(int newX, int newY) noexcept { x = newX; y = newY; }

    bool operator==(POINT other) const noexcept { return x == other.x && y == other.y; }
    // Two points compare exactly, so that C++20's reversed candidates of the
    // POINT form do not make the comparison ambiguous.
    bool operator==(const CPoint& other) const noexcept { return x == other.x && y == other.y; }
    bool operator!=(POINT other) const noexcept { return !(*this == other); }

    CPoint& operator+=(SIZE size) noexcept { Offset(size); return *this; }
    CPoint& operator-=(SIZE size) noexcept { Offset(-size.cx, -size.cy); return *this; }
    CPoint& operator+=(POINT point) noexcept { Offset(point); return *this; }
    CPoint& operator-=(POINT point) noexcept { Offset(-point.x, -point.y); return *this; }

    CPoint operator+(SIZE size) const noexcept;
    CPoint operator-(SIZE size) const noexcept;
    CPoint operator+(POINT point) const noexcept;
    CSize operator-(POINT point) const noexcept;
    CPoint operator-() const noexcept;
};

class CSize : public SIZE {
public:
    CSize() noexcept : SIZE{0, 0} {}
    CSize(int initCX, int initCY) noexcept : SIZE{initCX, initCY} {}
    CSize(SIZE initSize) noexcept : SIZE(initSize) {}
    explicit CSize(POINT initPt) noexcept : SIZE{initPt.x, initPt.y} {}

    void SetSize(int newCX, int newCY) noexcept { cx = newCX; cy = newCY; }

    bool operator==(SIZE other) const noexcept { return cx == other.cx && cy == other.cy; }
    bool operator==(const CSize& other) const noexcept { return cx == other.cx && cy == other.cy; }
    bool operator!=(SIZE other) const noexcept { return !(*this == other); }

    CSize& operator+=(SIZE size) noexcept;
    CSize& operator-=(SIZE size) noexcept;
    CSize operator+(SIZE size) const noexcept { CSize r(*this); r += size; return r; }
    CSize operator-(SIZE size) const noexcept { CSize r(*this); r -= size; return r; }
    CSize operator-() const noexcept;
    CPoint operator+(POINT point) const noexcept { return CPoint(point) + *this; }
};

class CRect : public RECT {
public:
    CRect() noexcept : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) noexcept : RECT{l, t, r, b} {}
    CRect(const RECT& source) noexcept : RECT(source) {}
    CRect(LPCRECT source) noexcept : RECT(source ? *source : RECT{0, 0, 0, 0}) {}
    CRect(POINT point, SIZE size) noexcept;
    CRect(POINT topLeft, POINT bottomRight) noexcept : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    operator LPRECT() noexcept { return this; }
    operator LPCRECT() const noexcept { return this; }

    int Width() const noexcept;
    int Height() const noexcept;
    CSize Size() const noexcept { return CSize(Width(), Height()); }
    CPoint TopLeft() const noexcept { return CPoint(left, top); }
    CPoint BottomRight() const noexcept { return CPoint(right, bottom); }
    CPoint CenterPoint() const noexcept;

    // Empty: no area (width or height not positive). Null: all four zero.
    BOOL IsRectEmpty() const noexcept { return (Width() <= 0 || Height() <= 0) ? TRUE : FALSE; }
    BOOL IsRectNull() const noexcept { return (left == 0 && top == 0 && right == 0 && bottom == 0) ? TRUE : FALSE; }
    BOOL PtInRect(POINT point) const noexcept;
    BOOL EqualRect(LPCRECT other) const noexcept;

    void SetRect(int l, int t, int r, int b) noexcept { left = l; top = t; right = r; bottom = b; }
    void SetRect(POINT topLeft, POINT bottomRight) noexcept { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
    void SetRectEmpty() noexcept { SetRect(0, 0, 0, 0); }
    void CopyRect(LPCRECT source) noexcept;

    void InflateRect(int x, int y) noexcept { InflateRect(x, y, x, y); }
    void InflateRect(SIZE size) noexcept { InflateRect(size.cx, size.cy); }
    void InflateRect(LPCRECT by) noexcept;
    void InflateRect(int l, int t, int r, int b) noexcept;
    void DeflateRect(int x, int y) noexcept { InflateRect(-x, -y); }
    void DeflateRect(SIZE size) noexcept { DeflateRect(size.cx, size.cy); }
    void DeflateRect(LPCRECT by) noexcept;
    void DeflateRect(int l, int t, int r, int b) noexcept { InflateRect(-l, -t, -r, -b); }

    void OffsetRect(int x, int y) noexcept;
    void OffsetRect(POINT point) noexcept { OffsetRect(point.x, point.y); }
    void OffsetRect(SIZE size) noexcept { OffsetRect(size.cx, size.cy); }
    void MoveToX(int x) noexcept;
    void MoveToY(int y) noexcept;
    void MoveToXY(int x, int y) noexcept { MoveToX(x); MoveToY(y); }
    void MoveToXY(POINT point) noexcept { MoveToXY(point.x, point.y); }

    // Swaps the edges so that left <= right and top <= bottom.
    void NormalizeRect() noexcept;

    // The common part of the two rectangles; an empty rectangle and FALSE
    // when they do not overlap.
    BOOL IntersectRect(LPCRECT a, LPCRECT b) noexcept;
    // The smallest rectangle holding both; an empty operand is left out.
    // FALSE (and an empty rectangle) when both are empty.
    BOOL UnionRect(LPCRECT a, LPCRECT b) noexcept;

    bool operator==(const RECT& other) const noexcept { return EqualRect(&other) != FALSE; }
    bool operator==(const CRect& other) const noexcept { return EqualRect(&other) != FALSE; }
    bool operator!=(const RECT& other) const noexcept { return !(*this == other); }

    CRect& operator+=(POINT point) noexcept { OffsetRect(point); return *this; }
    CRect& operator+=(SIZE size) noexcept { OffsetRect(size); return *this; }
    CRect& operator-=(POINT point) noexcept { OffsetRect(-point.x, -point.y); return *this; }
    CRect& operator-=(SIZE size) noexcept { OffsetRect(-size.cx, -size.cy); return *this; }
    CRect& operator&=(const RECT& other) noexcept { IntersectRect(this, &other); return *this; }
    CRect& operator|=(const RECT& other) noexcept { UnionRect(this, &other); return *this; }

    CRect operator+(POINT point) const noexcept { CRect r(*this); r += point; return r; }
    CRect operator+(SIZE size) const noexcept { CRect r(*this); r += size; return r; }
    CRect operator-(POINT point) const noexcept { CRect r(*this); r -= point; return r; }
    CRect operator-(SIZE size) const noexcept { CRect r(*this); r -= size; return r; }
    CRect operator&(const RECT& other) const noexcept { CRect r; r.IntersectRect(this, &other); return r; }
    CRect operator|(const RECT& other) const noexcept { CRect r; r.UnionRect(this, &other); return r; }
};
