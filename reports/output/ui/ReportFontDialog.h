#pragma once
// The report font's dialog, as the report views open it ("Change data
// font"): screen fonts with effects (colour, underline, strike-out) on the
// report's font; on OK the chosen font and text colour are stored in it.

#include "platform/afx/AfxTypes.h"

class CFontProp;
class CWnd;

// TRUE when the user chose a font (stored into font).
BOOL ChooseReportFont(CFontProp& font, CWnd* pParent);
