#pragma once
// Bars of a frame: tool bars of command buttons and the status bar with
// its panes. A bar's commands go to its frame like menu commands, and the
// frame updates the bar's buttons and panes through CCmdUI while idle.

#include "platform/ui/CWnd.h"

#include <vector>

class CFrameWnd;
class CImageList;
class QImage;
class QAction;
class QLabel;

constexpr DWORD CBRS_ALIGN_TOP = 0x1000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x4000;
constexpr DWORD CBRS_ALIGN_LEFT = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x8000;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | 0x0400;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | 0x0200;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0040;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_DISABLED = 0x04000000;
constexpr UINT SBPS_STRETCH = 0x08000000;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    ~CControlBar() override;
    // Updates the bar's buttons or panes through pTarget's command route.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
    void EnableDocking(DWORD dwDockStyle);
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
    CFrameWnd* GetDockingFrame() const { return m_pFrame; }
    // Floating: the bar is a small window of its own rather than docked.
    BOOL IsFloating() const;

protected:
    friend class CFrameWnd;
    // The close box of a docked or floating bar belongs to the frame's
    // docking, not to the bar: it hides the bar, which its frame can show
    // again, where closing the bar's own window would destroy it.
    BOOL OnQtEvent(QEvent* event) override;
    void Register(CFrameWnd* pFrame);
    CFrameWnd* m_pFrame = nullptr;
    DWORD m_dwStyle = 0;
};

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    // In a frame the bar docks at its top or bottom; in another window it is
    // a child the parent places, and its commands go to that parent.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                  UINT nID = AFX_IDW_TOOLBAR);
    // Buttons from tool bar resource nIDResource; their images come from
    // bitmap resource nIDResource when there is one, their tips from the
    // string table.
    BOOL LoadToolBar(UINT nIDResource);
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    int GetCount() const;
    UINT GetItemID(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const;
    void SetButtonText(int nIndex, LPCTSTR lpszText);
    // The buttons' images: image i of each list goes to the i-th button
    // that is not a separator, in its normal, hot (under the mouse) and
    // disabled looks. A list may be null; FALSE without a normal list.
    BOOL SetImageLists(const CImageList* pNormal, const CImageList* pHot, const CImageList* pDisabled);
    // The image a button shows now, for checks; an empty image when none.
    QImage GetButtonImage(int nIndex, BOOL bDisabled = FALSE) const;

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    // The window that receives the buttons' commands: the frame of a tool
    // bar created in a frame, else the parent it was created in.
    void SetCommandOwner(CWnd* pOwner) { m_pCmdOwner = pOwner; }
    CWnd* GetCommandOwner() const { return m_pCmdOwner; }

private:
    std::vector<QAction*> Buttons() const;
    BOOL CreateInWindow(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    void SendCommand(UINT nID);

    CWnd* m_pCmdOwner = nullptr;
};

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per id; ID_SEPARATOR makes the message pane. A pane shows
    // the string-table text of its id until its update handler says more.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;
    void GetPaneText(int nIndex, CString& rString) const;
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    int GetCount() const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

private:
    struct Pane {
        UINT nID = 0;
        UINT nStyle = 0;
        QLabel* label = nullptr;
        CString text;
    };
    std::vector<Pane> m_panes;
    friend class CStatusCmdUI;
};
