#pragma once
// Frame windows over QMainWindow: the main frame of an MDI program with its
// client area of child frames, and the child frames that hold one view of a
// document each.
//
// Commands travel the route: a frame offers them to its active view (which
// offers them to its document and the document's template), then handles
// them itself, then passes them to the application. The MDI frame offers
// them to its active child frame first. Menus, tool bars and status bar
// panes ask the same route whether their commands are enabled.

#include "platform/ui/CMenu.h"
#include "platform/ui/CWnd.h"

#include <memory>
#include <vector>

class CControlBar;
class CDocTemplate;
class CDocument;
class CView;
class QMdiArea;
class QMdiSubWindow;

// What a frame needs to create the view of a document.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    class CFrameWnd* m_pCurrentFrame = nullptr;
};

constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the frame with menu nIDResource (when the resources have
    // one), its title from string nIDResource (the part before the first
    // "\n"), and a view when the context names a view class.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = CRect(0, 0, 0, 0), CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);

    virtual CView* GetActiveView() const;
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    // The frame whose view is active: an MDI frame's active child.
    virtual CFrameWnd* GetActiveFrame();
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    virtual void RecalcLayout(BOOL bNotify = TRUE);

    // Text in the message pane of the status bar.
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);
    CString GetMessageText() const { return m_strMessage; }

    // The menu a top-level frame shows in its menu bar (null while it shows
    // none); for a child frame, its own menu, which the MDI frame shows
    // while the child is active.
    CMenu* GetMenu() const;
    // The menu loaded with the frame's resource, shown or not; null when
    // the resources had none.
    CMenu* GetDefaultMenu() const;
    // Shows pMenu in the menu bar; null empties the bar. The frame keeps
    // its default menu either way.
    BOOL SetMenu(CMenu* pMenu);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    // Docks a bar on a side of the frame (one of AFX_IDW_DOCKBAR_*; top when
    // 0) or floats it as its own small window at point (screen
    // coordinates). Either keeps the bar shown or hidden as it was.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0);
    void FloatControlBar(CControlBar* pBar, CPoint point);
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    // Asks the command route which menu commands, buttons and panes are
    // enabled (the layer does it while idle and before a menu opens).
    void UpdateCommandSources();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    BOOL m_bAutoMenuEnable = TRUE;
    UINT m_nIDHelp = 0;
    CString m_strTitle;

protected:
    // Closing: the main frame asks every document to save and closes them;
    // a document's frame asks its document.
    afx_msg void OnClose();
    afx_msg BOOL OnBarCheck(UINT nID);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);

    // The widget of a frame; an MDI child makes a plain one.
    virtual QWidget* CreateFrameWidget(CWnd* pParentWnd);
    // Where the frame puts its view.
    virtual QWidget* ClientWidget() const;
    void WireMenu(QMenu* menu);

    CView* m_pViewActive = nullptr;
    CMenu m_menu;
    CMenu* m_pMenuShown = nullptr;
    std::vector<CControlBar*> m_controlBars;
    CString m_strMessage;

    DECLARE_MESSAGE_MAP()
};

// True while the frame object exists.
bool AfxIsLiveFrame(const CFrameWnd* pFrame);

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDICascade();
    void MDITile(int nType = 0);
    void MDINext();
    void MDIMaximize(CWnd* pWnd);
    QMdiArea* GetMdiArea() const { return m_pMdiArea; }
    // A pop-up that holds the Window commands (Cascade, Tile) lists the
    // open child windows after them, numbered, the active one checked; an
    // item activates its window.
    void ListChildWindows(QMenu* menu);

    CFrameWnd* GetActiveFrame() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;

protected:
    afx_msg void OnWindowCascade();
    afx_msg void OnWindowTile();
    QWidget* ClientWidget() const override;
    QMdiArea* m_pMdiArea = nullptr;
    DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
    void MDIActivate();
    void MDIDestroy();
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    QMdiSubWindow* GetSubWindow() const { return m_pSubWindow; }
    BOOL DestroyWindow() override;
    // The frame's MDI activation changed: pActivate is the child that
    // becomes active (null when none), pDeactivate the one that was.
    virtual void OnMDIActivate(BOOL /*bActivate*/, CWnd* /*pActivateWnd*/, CWnd* /*pDeactivateWnd*/) {}

protected:
    QWidget* CreateFrameWidget(CWnd* pParentWnd) override;
    CMDIFrameWnd* m_pMDIFrame = nullptr;
    QMdiSubWindow* m_pSubWindow = nullptr;
    DECLARE_MESSAGE_MAP()

private:
    // A child shown the first time takes a default size in the frame's
    // client area, as a window created without one does, instead of the
    // least its contents need.
    void GiveDefaultSize();
    bool m_bSized = false;
};
