#pragma once

// The "Basemap Tool" docking bar: four tool bars (Drawing, Display,
// Control, Property) whose buttons are commands for the active view, and a
// fifth with the project map's own commands (edit mode, import of the
// picture, fit to window, outlines). The property buttons and two control
// buttons drop down pickers; the window keeps the chosen values (not
// saved) and hands each choice, and each plain click of a property button,
// to the active view as message 1171 (wParam the command id, lParam the
// value) through the main window.

#include "platform/ui/COXSizeControlBar.h"
#include "platform/ui/CWnd.h"

#include <array>
#include <map>

class QToolBar;
class QToolButton;

class CBasemapToolWnd : public CWnd {
public:
    static constexpr UINT kMsgToolSetting = 1171;
    enum : UINT {
        ID_LINE_STYLE = 32827,
        ID_LINE_COLOR = 32828,
        ID_FILL_COLOR = 32829,
        ID_DATA_COMPONENT = 32838,
        ID_BACK_COLOR = 36140,
        ID_TEXT_COLOR = 36141,
        ID_LINE_THICKNESS = 36142,
        ID_LINK_COMPONENT = 36317,
    };
    enum { kDrawingBar, kDisplayBar, kControlBar, kPropertyBar, kMapBar, kBarCount };
    static constexpr int kColorCount = 20;
    static constexpr int kThicknessCount = 9;
    static constexpr int kStyleCount = 6;
    static constexpr int kCompCount = 36;
    static constexpr int kBarHeights[kBarCount] = {100, 50, 50, 100, 50};

    CBasemapToolWnd();
    ~CBasemapToolWnd() override;

    // A visible child of the parent with its four tool bars.
    BOOL CreateToolWnd(CWnd* pParent, UINT nID);

    // The kept value of a picker button.
    LPARAM GetValue(UINT nID) const;
    // What a pick in a drop-down does: keep the value, send it, repaint.
    void Pick(UINT nID, LPARAM value);
    // A plain click of a property button: the current value again.
    void ResendValue(UINT nID);

    QToolBar* GetToolBar(int nBar) const { return m_bars[static_cast<std::size_t>(nBar)]; }
    QToolButton* GetButton(UINT nID) const;
    // The colours every colour picker offers.
    static COLORREF PickerColor(int nIndex);
    // The cursor of a chosen data component: one per row of six pictures.
    static UINT GetCompCursorId(int nIndex) { return 676 + static_cast<UINT>(nIndex / 6); }

protected:
    void PostNcDestroy() override {}

private:
    void CreateToolBars();
    void AddPicker(QToolBar* pBar, UINT nID);
    void RepaintButton(UINT nID);
    void SendSetting(UINT nID, LPARAM value);

    std::array<QToolBar*, kBarCount> m_bars{};
    std::map<UINT, LPARAM> m_values;
};

// The bar starts hidden; its tool window is made when it first shows or is
// first asked for.
class CBasemapBar : public COXSizeControlBar {
public:
    static constexpr UINT kToolWndID = 1;

    CBasemapBar() : COXSizeControlBar(4) {}

    CBasemapToolWnd& GetToolWnd();

protected:
    void OnFirstShow() override;

private:
    CBasemapToolWnd m_toolWnd;
};
