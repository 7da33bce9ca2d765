#pragma once
// Operations on bitmaps loaded from files: loading, their size, and drawing
// with one colour left out (the pixels of that colour show what was there).

#include "platform/ui/UiTypes.h"

class CBitmap;
class CDC;

// Drops the bitmap's current picture and loads the file's at its own size;
// TRUE on success.
BOOL LoadBitmapFromFile(CBitmap& bitmap, LPCTSTR lpszPath);
// The size of the bitmap's picture; 0 when it has none.
int GetBitmapWidth(const CBitmap& bitmap);
int GetBitmapHeight(const CBitmap& bitmap);
// Draws the bitmap at (x, y) of pDC, leaving out every pixel of crTransparent.
void DrawBitmapTransparent(const CBitmap& bitmap, CDC* pDC, int x, int y, COLORREF crTransparent);
