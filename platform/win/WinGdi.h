#pragma once
// The logical font of Win32's font creation, with the constants its fields
// take, and the integer scaling that turns point sizes into device units.

#include "platform/afx/AfxTypes.h"

constexpr int LF_FACESIZE = 32;
constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
constexpr BYTE CLIP_STROKE_PRECIS = 2;
constexpr BYTE CLIP_LH_ANGLES = 0x10;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE FF_SWISS = 0x20;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

// The logical font of the platform's font creation.
struct LOGFONT {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = FW_NORMAL;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = OUT_TT_ONLY_PRECIS;
  BYTE lfClipPrecision = CLIP_LH_ANGLES | CLIP_STROKE_PRECIS;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = FF_SWISS;
  char lfFaceName[LF_FACESIZE] = "Arial";
};

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c);
