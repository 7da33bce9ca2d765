#pragma once
// The picture window of a data component: a small child window over the
// component's rectangle that shows one picture of the 36-picture strip
// (bitmap 675, 24 x 24 pixels each) and tells the page what the user does
// with it. In edit mode mouse presses reach the page as mouse messages (the
// page selects, moves and resizes the component); in run mode a press, a
// double click and the commands of its context menu (Edit Device,
// Interrogate, Report, Custom View) reach the page as the messages below,
// and the page acts on the links of the property record.
//
// Mouse messages forwarded to the page carry MK_COMPWND in wParam and the
// point in the page's coordinates.

#include "graphics/drawing/CCompObjProp.h"

#include "platform/afx/CGeometry.h"
#include "platform/afx/CString.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CWnd.h"

#include <memory>
#include <vector>

class CDC;

// Run-mode left press; lParam the window (posted).
constexpr UINT WM_METAWND_CLICK = WM_USER + 127;
// A context command; the command index in the high word of wParam, lParam
// the window (sent).
constexpr UINT WM_METAWND_COMMAND = WM_USER + 128;
// Double click in either mode; lParam the window (posted).
constexpr UINT WM_METAWND_DBLCLK = WM_USER + 142;

class CMetaWnd : public CWnd {
    DECLARE_DYNCREATE(CMetaWnd)
public:
    static constexpr UINT kPictureStripID = 675;
    static constexpr int kPictureSize = 24;
    static constexpr int kPictureCount = 36;
    static constexpr COLORREF kPictureMaskColor = RGB(212, 208, 200);
    static constexpr COLORREF kNoPictureColor = RGB(255, 255, 0);
    static constexpr UINT kContextMenuID = 115;
    static constexpr UINT kFirstCommandID = 35900;
    static constexpr UINT kLastCommandID = 35921;
    enum ECommand { kCmdEditDevice = 0, kCmdInterrogate = 1, kCmdReport = 2, kCmdCustomView = 3 };

    CMetaWnd();
    ~CMetaWnd() override;

    // A visible child window of the parent over rect; FALSE when the
    // window cannot be created.
    BOOL CreateMetaWnd(const CRect& rect, CWnd* pParent, UINT nID);
    // Rebuilds the context menu's commands (ids 35900 on); their number.
    int BuildContextMenu();
    // Takes the control id and the property record of another window.
    void SetProp(const CMetaWnd& other);
    void SetCompId(UINT nID) { m_nID = nID; }
    void MoveComp(const CRect& rect);
    void ResizeComp(const CRect& rect);
    // The display state; the window repaints.
    void SetState(int nState);
    // Opens the context menu at a screen point; the chosen command goes
    // through OnCmdMsg to the page.
    void ShowContextMenu(CPoint ptScreen);

    // Context commands 35900 to 35921 go to the page; the rest take the
    // normal route.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnQtEvent(QEvent* event) override;

    // Paints the picture (or the yellow stand-in) into a surface of the
    // window's size; the window's own painting uses it.
    void PaintPicture(CDC* pDC, const CRect& client) const;

    CMenu& GetContextMenu() { return m_menu; }
    const std::vector<CString>& GetMenuItems() const { return m_items; }

    BOOL m_bVisible = TRUE;
    BOOL m_bEditMode = FALSE;
    UINT m_nID = 0;
    int m_nState = 0;
    CRect m_rect;
    CComponentProp m_prop;

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    void ForwardMouse(UINT message, UINT nFlags, CPoint point);
    void PostToParent(UINT message, WPARAM wParam);

    CMenu m_menu;
    std::vector<CString> m_items;
};
