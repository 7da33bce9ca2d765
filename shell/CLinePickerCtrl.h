#pragma once
// The two popup pickers of the drawing tools: one button per line style
// (solid, dash, dot, dash-dot, dash-dot-dot, none) and one per line
// thickness (plain lines of 1 to 6 pixels and compound lines of strokes
// with gaps). A chosen button's data is its style or thickness index.

#include "platform/ui/COXPopupBarCtrl.h"

#include <vector>

class CLineStylePickerCtrl : public COXPopupBarCtrl {
    DECLARE_DYNAMIC(CLineStylePickerCtrl)
public:
    static constexpr UINT kNumStyles = 6;
    static constexpr UINT IDS_DEFAULT_TEXT = 62908;
    static constexpr UINT IDS_CUSTOM_TEXT = 62909;
    // Tooltips of the styles, in index order.
    static constexpr UINT kToolTipIds[kNumStyles] = {62910, 62911, 62912, 62913, 62914, 62925};
    static constexpr DWORD kBarStyle = 0x16;

    CLineStylePickerCtrl();

    BOOL Pick(CRect* pParentRect = nullptr, CSize sizeOffset = CSize(0, 0)) override;

protected:
    void DrawButton(CDC& dc, UINT nIndex, const CRect& rect) override;
};

class CLineThicknessPickerCtrl : public COXPopupBarCtrl {
    DECLARE_DYNAMIC(CLineThicknessPickerCtrl)
public:
    static constexpr UINT kNumThicknesses = 9;
    static constexpr DWORD kBarStyle = 0x16;
    // The label column at the left of each button, in pixels.
    static constexpr int kLabelWidth = 30;

    CLineThicknessPickerCtrl();

    BOOL Pick(CRect* pParentRect = nullptr, CSize sizeOffset = CSize(0, 0)) override;

    // The label of thickness nIndex ("6 pix") and the offsets from the
    // button's middle of its 1-pixel strokes; empty for an unknown index.
    static CString GetLabel(UINT nIndex);
    static std::vector<int> GetStrokeOffsets(UINT nIndex);

protected:
    void DrawButton(CDC& dc, UINT nIndex, const CRect& rect) override;
};
