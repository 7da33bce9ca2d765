#pragma once
// CWnd: a window of the program over a Qt widget.
//
// The widget is the window handle (m_hWnd). A CWnd object either created its
// widget (Create, dialogs, frames) or was attached to one (SubclassDlgItem,
// DDX_Control). Windows talk in messages: SendMessage calls the window's
// WindowProc at once, PostMessage queues the call in the Qt event loop, and
// both reach the handlers of the message map. Control notifications arrive
// as WM_COMMAND and WM_NOTIFY and travel the command route from there.

#include "platform/afx/CGeometry.h"
#include "platform/afx/CString.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/DialogTemplate.h"

#include <map>

class QEvent;
class QObject;
class QTimer;
class CDataExchange;
class CFrameWnd;
class CMenu;
class CWnd;

// Sliders and spins name themselves to OnHScroll/OnVScroll through this
// type; cast it to the control class the window knows it to be.
using CScrollBar = CWnd;

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    HWND m_hWnd = nullptr;

    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The permanent object of a widget, else a lasting wrapper of its kind.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);

    BOOL Attach(HWND hWnd);
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // A plain child window (a drawing surface, a container) at a pixel
    // rectangle of its parent.
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
    virtual BOOL DestroyWindow();

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A notification of this control, offered to the control itself before
    // its parent's handlers (message reflection); TRUE when it handled it,
    // and the parent then does not see it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    // Text, visibility, state.
    void SetWindowText(LPCTSTR lpszString);
    void GetWindowText(CString& rString) const;
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    int GetWindowTextLength() const;
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    DWORD GetStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);

    // Children by id.
    CWnd* GetDlgItem(int nID) const;
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const;
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton);

    // Family.
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    CWnd* GetOwner() const;
    CWnd* GetTopLevelParent() const;
    CFrameWnd* GetParentFrame() const;
    BOOL IsChild(const CWnd* pWnd) const;
    // The window that owns a dialog: the nearest window above pParent that
    // is not a child window, else the main window.
    static CWnd* GetSafeOwner(CWnd* pParent = nullptr);

    // Focus.
    CWnd* SetFocus();
    static CWnd* GetFocus();

    // Timers: WM_TIMER with the event id reaches OnTimer while the window
    // lives. Setting an id again restarts it with the new period.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (*lpfnTimer)(HWND, UINT, UINT_PTR, DWORD) = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // Geometry, in pixels of the screen (window rectangles) or of the
    // window itself (client rectangles).
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void CenterWindow(CWnd* pAlternateOwner = nullptr);

    // Painting.
    void Invalidate(BOOL bErase = TRUE);
    void UpdateWindow();
    BOOL RedrawWindow();

    void SetForegroundWindow();
    void BringWindowToTop();

    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);

    // Dialog data exchange; FALSE when a field failed its check.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    // Asks the command route of pTarget to update every control of this
    // window whose id has an update handler (dialog bars, form views).
    void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    // Called once the widget is gone; windows created with new delete
    // themselves here.
    virtual void PostNcDestroy();

    // Qt events of the window's own widget, before Qt handles them. TRUE
    // when the event was consumed.
    virtual BOOL OnQtEvent(QEvent* event);

    // The CWnd that stands for the widget's top-level window.
    BOOL IsTopLevel() const;

protected:
    // Creates a control of a kind as a child of pParentWnd at a pixel
    // rectangle (the controls' Create functions).
    BOOL CreateControl(AfxControlKind kind, LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID);
    // Binds a widget the layer created for this object.
    void AttachCreatedWidget(QWidget* widget);
    // Sends WM_DESTROY to this window and every window inside it, releases
    // them, and hands the widget to Qt for deletion.
    void ReleaseWidgetTree();

    // Default handling of standard messages, for handlers that end by
    // calling their base class's version.
    afx_msg void OnClose();
    afx_msg void OnDestroy() {}
    afx_msg int OnCreate(LPCREATESTRUCT) { return 0; }
    afx_msg void OnTimer(UINT_PTR) {}
    afx_msg void OnSize(UINT, int, int) {}
    afx_msg void OnShowWindow(BOOL, UINT) {}
    afx_msg void OnMouseMove(UINT, CPoint) {}
    afx_msg void OnLButtonDown(UINT, CPoint) {}
    afx_msg void OnLButtonUp(UINT, CPoint) {}
    afx_msg void OnLButtonDblClk(UINT, CPoint) {}
    afx_msg void OnRButtonDown(UINT, CPoint) {}
    afx_msg void OnRButtonUp(UINT, CPoint) {}
    afx_msg void OnHScroll(UINT, UINT, CScrollBar*) {}
    afx_msg void OnVScroll(UINT, UINT, CScrollBar*) {}

    DECLARE_MESSAGE_MAP()

private:
    friend void AfxReleaseDestroyedWidget(QObject* object);
    void ReleaseWindow(BOOL bCallPostNcDestroy);
    void NoteWindowGone();
    void FireTimer(UINT_PTR nIDEvent);

    std::map<UINT_PTR, QTimer*> m_timers;
};

// The framework's own functions on window handles.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL IsWindow(HWND hWnd);
