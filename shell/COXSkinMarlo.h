#pragma once
// The program's own skin, "Marlo Skin": the XP shapes with orange
// highlights for hot, checked and pressed items, button-face bars, and
// linear gradients built from the highlight colour. Its window skins ask it
// for every colour and fill.

#include "platform/ui/COXSkin.h"

class COXSkinMarlo : public COXSkinXP {
public:
    static constexpr const char* kName = "Marlo Skin";

    COXSkinMarlo();
    ~COXSkinMarlo() override;

    // The type reported is the XP skin's.
    int GetType() const override { return OXSkinOfficeXP; }

    COLORREF GetHotItemColor() override;
    COLORREF GetCheckedItemColor() override;
    COLORREF GetHotSelectedItemColor() override;
    COLORREF GetHotItemBorderColor() override;
    COLORREF GetMenuBackgroundColor() override;
    COLORREF GetMenuBorderColor() override;
    COLORREF GetBarBackgroundColor() override;
    COLORREF GetTextColor() override;
    COLORREF GetSeparatorColor() override;
    COLORREF GetViewBorderColor() override;
    COLORREF GetGripperColor() override;
    COLORREF GetMiniFrameCaptionColor() override;
    COLORREF GetMiniFrameBorderColor() override;
    COLORREF GetSecondBarBackgroundColor() override;
    COLORREF GetDisabledTextColor() override;
    COLORREF GetDisabledMenuTextColor() override;
    COLORREF GetSplitterColor() override;

    // The gradient pairs, light end and dark end: A the menu image column,
    // B tab strips and frames, C the selected tab, D menu buttons, E the
    // shortcut bar.
    enum GradientPair { kPairA, kPairB, kPairC, kPairD, kPairE };
    void GetGradientPair(GradientPair pair, COLORREF& crLight, COLORREF& crDark);

    BOOL GetButtonFill(UINT nState, COLORREF& crStart, COLORREF& crEnd) override;

    // A smooth linear gradient whose first row (or column) has the start
    // colour and whose last has the end colour.
    void FillGradient(QPainter& painter, const CRect& rect, COLORREF crStart, COLORREF crEnd,
                      BOOL bVertical) override;
    // The same in one-pixel lines: line i of n has, in each channel,
    // start + (end - start) * i / n in integer division.
    static void FillGradientLines(QPainter& painter, const CRect& rect, COLORREF crStart, COLORREF crEnd,
                                  BOOL bVertical);
    // Corner colours top-left, top-right, bottom-left, bottom-right, as two
    // triangles meeting on the diagonal from top-right to bottom-left.
    static void FillGradient4(QPainter& painter, const CRect& rect, COLORREF crTopLeft, COLORREF crTopRight,
                              COLORREF crBottomLeft, COLORREF crBottomRight);
    // Grip marks every 4 pixels: two lines in the gripper colour and a
    // window-coloured one below (bHorizontal: rows; else columns).
    void DrawGripLines(QPainter& painter, const CRect& rect, BOOL bHorizontal);

    // A splitter's centre line is never drawn longer than this.
    static constexpr int kMaxSplitterLength = 8000;

private:
    static COLORREF ThemeHighlight();
    static COLORREF ThemeCaption();
};
