#pragma once
// Message maps and command targets.
//
// A class that handles commands or window messages declares a message map
// (DECLARE_MESSAGE_MAP in the class, BEGIN_MESSAGE_MAP ... END_MESSAGE_MAP in
// its source file). Each entry names a message, a notification code and a
// command or control id (or a range of ids) and the member function that
// handles it. Lookups walk the class's own table first, then its base
// classes' tables.
//
// Handlers are named without the class, as in MFC source:
//     ON_COMMAND(ID_FILE_SAVE, OnFileSave)
// A qualified name calls that class's version without virtual dispatch:
//     ON_BN_CLICKED(977, CDialog::OnOK)
// Each entry macro expands to a small function that casts the target to the
// class of the map and calls the handler, so argument types are checked by
// the compiler.

#include "platform/afx/CObject.h"
#include "platform/ui/UiTypes.h"

class CCmdTarget;
class CCmdUI;
class CWnd;
class CMenu;

// One call into a message-map handler: the message and its parameters, and
// for commands the id and the extra record (CCmdUI*, AFX_NOTIFY*).
struct AfxMsgCall {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT nID = 0;
    void* pExtra = nullptr;
    LRESULT result = 0;
};

using AfxMsgThunk = BOOL (*)(CCmdTarget* pTarget, AfxMsgCall& call);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // WM_COMMAND, WM_NOTIFY or the window message
    UINT nCode;    // notification code (low 16 bits), or CN_UPDATE_COMMAND_UI
    UINT nID;      // first command or control id
    UINT nLastID;  // last id of a range; nID for a single id
    AfxMsgThunk pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled instead of calling the handler when a caller only asks whether a
// handler exists (CCmdUI uses it to grey out commands nobody handles).
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

// The extra record of a WM_NOTIFY command.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Routes a command (nCode CN_COMMAND, a control notification code,
    // CN_UPDATE_COMMAND_UI, or MAKELONG(code, WM_NOTIFY)) to this target's
    // message map. Windows, documents and the application override it to
    // pass commands on along the command route.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // Searches the message map chain for an entry of a plain window message.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage) const;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// Tells a command source (menu item, tool bar button, control, status bar
// pane) whether its command is enabled, checked, and what text it shows.
class CCmdUI {
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CMenu* m_pParentMenu = nullptr;
    CWnd* m_pOther = nullptr; // the control or bar being updated, when not a menu
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);

    // Called by an update handler that wants the next target on the route
    // to decide.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget's route for an update handler; without one, and when
    // bDisableIfNoHndler is set, enables the source exactly when some target
    // handles the command itself.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// ---------------------------------------------------------------------------
// Declaring and defining message maps.

#define afx_msg

#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() \
    { \
        using ThisClass [[maybe_unused]] = theClass; \
        using TheBaseClass = baseClass; \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP() \
            {0, 0, 0, 0, nullptr} \
        }; \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
        return &messageMap; \
    }

#define AFX_MSG_THUNK(body) \
    [](CCmdTarget* pTarget_, AfxMsgCall& call_) -> BOOL { \
        (void)call_; \
        ThisClass* self_ = static_cast<ThisClass*>(pTarget_); \
        (void)self_; \
        body \
    }

// Commands: menu items, tool bar buttons, accelerators, posted WM_COMMAND.
#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(id), \
     AFX_MSG_THUNK(self_->memberFxn(); return TRUE;)},

// The handler gets the id and returns TRUE when it handled the command.
#define ON_COMMAND_EX(id, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(id), \
     AFX_MSG_THUNK(return self_->memberFxn(call_.nID) ? TRUE : FALSE;)},

#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id), static_cast<UINT>(idLast), \
     AFX_MSG_THUNK(self_->memberFxn(call_.nID); return TRUE;)},

#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id), static_cast<UINT>(id), \
     AFX_MSG_THUNK(CCmdUI* pCmdUI_ = static_cast<CCmdUI*>(call_.pExtra); pCmdUI_->m_bContinueRouting = FALSE; \
                   self_->memberFxn(pCmdUI_); return pCmdUI_->m_bContinueRouting ? FALSE : TRUE;)},

#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id), static_cast<UINT>(idLast), \
     AFX_MSG_THUNK(CCmdUI* pCmdUI_ = static_cast<CCmdUI*>(call_.pExtra); pCmdUI_->m_bContinueRouting = FALSE; \
                   self_->memberFxn(pCmdUI_); return pCmdUI_->m_bContinueRouting ? FALSE : TRUE;)},

// Control notifications sent in WM_COMMAND.
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(static_cast<WORD>(wNotifyCode)), static_cast<UINT>(id), static_cast<UINT>(id), \
     AFX_MSG_THUNK(self_->memberFxn(); return TRUE;)},

#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(static_cast<WORD>(wNotifyCode)), static_cast<UINT>(id), static_cast<UINT>(idLast), \
     AFX_MSG_THUNK(self_->memberFxn(call_.nID); return TRUE;)},

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

// Notifications of list, tree, tab, spin and date controls, sent in WM_NOTIFY.
// The handler gets the control's record and the result to return.
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
    {WM_NOTIFY, static_cast<UINT>(static_cast<WORD>(wNotifyCode)), static_cast<UINT>(id), static_cast<UINT>(id), \
     AFX_MSG_THUNK(AFX_NOTIFY* pNotify_ = static_cast<AFX_NOTIFY*>(call_.pExtra); \
                   self_->memberFxn(pNotify_->pNMHDR, pNotify_->pResult); return TRUE;)},

#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_NOTIFY, static_cast<UINT>(static_cast<WORD>(wNotifyCode)), static_cast<UINT>(id), static_cast<UINT>(idLast), \
     AFX_MSG_THUNK(AFX_NOTIFY* pNotify_ = static_cast<AFX_NOTIFY*>(call_.pExtra); \
                   self_->memberFxn(call_.nID, pNotify_->pNMHDR, pNotify_->pResult); return TRUE;)},

// A window message by number, for the program's own messages (WM_USER + n).
#define ON_MESSAGE(message, memberFxn) \
    {static_cast<UINT>(message), 0, 0, 0, \
     AFX_MSG_THUNK(call_.result = self_->memberFxn(call_.wParam, call_.lParam); return TRUE;)},

// Standard window messages with their decoded parameters.
#define ON_WM_TIMER() \
    {WM_TIMER, 0, 0, 0, AFX_MSG_THUNK(self_->OnTimer(static_cast<UINT_PTR>(call_.wParam)); return TRUE;)},
#define ON_WM_DESTROY() \
    {WM_DESTROY, 0, 0, 0, AFX_MSG_THUNK(self_->OnDestroy(); return TRUE;)},
#define ON_WM_CLOSE() \
    {WM_CLOSE, 0, 0, 0, AFX_MSG_THUNK(self_->OnClose(); return TRUE;)},
#define ON_WM_CREATE() \
    {WM_CREATE, 0, 0, 0, \
     AFX_MSG_THUNK(call_.result = self_->OnCreate(reinterpret_cast<LPCREATESTRUCT>(call_.lParam)); return TRUE;)},
#define ON_WM_SIZE() \
    {WM_SIZE, 0, 0, 0, \
     AFX_MSG_THUNK(self_->OnSize(static_cast<UINT>(call_.wParam), LOWORD(static_cast<DWORD>(call_.lParam)), \
                                 HIWORD(static_cast<DWORD>(call_.lParam))); return TRUE;)},
#define ON_WM_SHOWWINDOW() \
    {WM_SHOWWINDOW, 0, 0, 0, \
     AFX_MSG_THUNK(self_->OnShowWindow(static_cast<BOOL>(call_.wParam), static_cast<UINT>(call_.lParam)); return TRUE;)},
// The handler gets the sending window (null from another program) and the
// data; TRUE when it took the data.
#define ON_WM_COPYDATA() \
    {WM_COPYDATA, 0, 0, 0, \
     AFX_MSG_THUNK(call_.result = self_->OnCopyData(reinterpret_cast<CWnd*>(call_.wParam), \
                                                    reinterpret_cast<COPYDATASTRUCT*>(call_.lParam)); \
                   return TRUE;)},
#define AFX_MOUSE_ENTRY(msg, fn) \
    {msg, 0, 0, 0, \
     AFX_MSG_THUNK(self_->fn(static_cast<UINT>(call_.wParam), \
                             CPoint(static_cast<SHORT>(LOWORD(static_cast<DWORD>(call_.lParam))), \
                                    static_cast<SHORT>(HIWORD(static_cast<DWORD>(call_.lParam))))); return TRUE;)},
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
// Sliders and spins report to their parent; the handler gets the control.
#define ON_WM_HSCROLL() \
    {WM_HSCROLL, 0, 0, 0, \
     AFX_MSG_THUNK(self_->OnHScroll(LOWORD(static_cast<DWORD>(call_.wParam)), HIWORD(static_cast<DWORD>(call_.wParam)), \
                                    reinterpret_cast<CScrollBar*>(call_.lParam)); return TRUE;)},
#define ON_WM_VSCROLL() \
    {WM_VSCROLL, 0, 0, 0, \
     AFX_MSG_THUNK(self_->OnVScroll(LOWORD(static_cast<DWORD>(call_.wParam)), HIWORD(static_cast<DWORD>(call_.wParam)), \
                                    reinterpret_cast<CScrollBar*>(call_.lParam)); return TRUE;)},

struct CREATESTRUCT {
    LPVOID lpCreateParams = nullptr;
    LPCTSTR lpszName = nullptr;
    DWORD style = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;
