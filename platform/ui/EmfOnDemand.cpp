// libEMF's functions as the metafile recorder (EmfRecorder.cpp) calls them,
// each opening libEMF when first called: the program is not linked with it,
// so it starts without it. Each function looks its real one up once.
//
// Where the library cannot be opened no metafile is begun
// (CreateEnhMetaFileWithFILEA gives 0), which the recorder reports as a
// recording that failed; the other functions are called only on a metafile
// the library began.
//
// Built apart like the recorder: libEMF's Windows headers clash with the
// program's own.

#include "platform/win/CSharedLibrary.h"

#include <cstdio>

#include <libEMF/emf.h>

namespace {

CSharedLibrary& EmfLibrary()
{
    static CSharedLibrary library("libEMF.so.1");
    return library;
}

} // namespace

extern "C" {

HDC CreateEnhMetaFileWithFILEA(HDC context, FILE* fp, const RECT* size, LPCSTR description)
{
    QUORIX_REAL_FUNCTION(EmfLibrary(), CreateEnhMetaFileWithFILEA);
    return real != nullptr ? real(context, fp, size, description) : 0;
}

HENHMETAFILE CloseEnhMetaFileWithFILE(HDC context)
{
    QUORIX_REAL_FUNCTION(EmfLibrary(), CloseEnhMetaFileWithFILE);
    return real != nullptr ? real(context) : 0;
}

BOOL WINAPI DeleteEnhMetaFile(HENHMETAFILE metafile)
{
    QUORIX_REAL_FUNCTION(EmfLibrary(), DeleteEnhMetaFile);
    return real != nullptr ? real(metafile) : FALSE;
}

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* font)
{
    QUORIX_REAL_FUNCTION(EmfLibrary(), CreateFontIndirectW);
    return real != nullptr ? real(font) : 0;
}

HPEN WINAPI CreatePen(INT style, INT width, COLORREF color)
{
    QUORIX_REAL_FUNCTION(EmfLibrary(), CreatePen);
    return real != nullptr ? real(style, width, color) : 0;
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color)
{
    QUORIX_REAL_FUNCTION(EmfLibrary(), CreateSolidBrush);
    return real != nullptr ? real(color) : 0;
}

BOOL WINAPI DeleteObject(HGDIOBJ object)
{
    QUORIX_REAL_FUNCTION(EmfLibrary(), DeleteObject);
    return real != nullptr ? real(object) : FALSE;
}

BOOL WINAPI ExtTextOutW(HDC dc, INT x, INT y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                        const INT* dx)
{
    QUORIX_REAL_FUNCTION(EmfLibrary(), ExtTextOutW);
    return real != nullptr ? real(dc, x, y, options, rect, text, count, dx) : FALSE;
}

INT WINAPI GetDeviceCaps(HDC dc, INT index)
{
    QUORIX_REAL_FUNCTION(EmfLibrary(), GetDeviceCaps);
    return real != nullptr ? real(dc, index) : 0;
}

HGDIOBJ WINAPI GetStockObject(INT object)
{
    QUORIX_REAL_FUNCTION(EmfLibrary(), GetStockObject);
    return real != nullptr ? real(object) : 0;
}

BOOL WINAPI LineTo(HDC dc, INT x, INT y)
{
    QUORIX_REAL_FUNCTION(EmfLibrary(), LineTo);
    return real != nullptr ? real(dc, x, y) : FALSE;
}

BOOL WINAPI MoveToEx(HDC dc, INT x, INT y, LPPOINT previous)
{
    QUORIX_REAL_FUNCTION(EmfLibrary(), MoveToEx);
    return real != nullptr ? real(dc, x, y, previous) : FALSE;
}

BOOL WINAPI Rectangle(HDC dc, INT left, INT top, INT right, INT bottom)
{
    QUORIX_REAL_FUNCTION(EmfLibrary(), Rectangle);
    return real != nullptr ? real(dc, left, top, right, bottom) : FALSE;
}

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object)
{
    QUORIX_REAL_FUNCTION(EmfLibrary(), SelectObject);
    return real != nullptr ? real(dc, object) : 0;
}

INT WINAPI SetBkMode(HDC dc, INT mode)
{
    QUORIX_REAL_FUNCTION(EmfLibrary(), SetBkMode);
    return real != nullptr ? real(dc, mode) : 0;
}

UINT WINAPI SetTextAlign(HDC dc, UINT align)
{
    QUORIX_REAL_FUNCTION(EmfLibrary(), SetTextAlign);
    return real != nullptr ? real(dc, align) : GDI_ERROR;
}

COLORREF WINAPI SetTextColor(HDC dc, COLORREF color)
{
    QUORIX_REAL_FUNCTION(EmfLibrary(), SetTextColor);
    return real != nullptr ? real(dc, color) : CLR_INVALID;
}

INT WINAPI StretchDIBits(HDC dc, INT xDest, INT yDest, INT widthDest, INT heightDest, INT xSrc, INT ySrc,
                         INT widthSrc, INT heightSrc, const VOID* bits, const BITMAPINFO* info, UINT usage,
                         DWORD rop)
{
    QUORIX_REAL_FUNCTION(EmfLibrary(), StretchDIBits);
    return real != nullptr ? real(dc, xDest, yDest, widthDest, heightDest, xSrc, ySrc, widthSrc, heightSrc, bits,
                                  info, usage, rop)
                           : 0;
}

} // extern "C"
