#pragma once
// Holds one modeless progress window ("Setting Device") for a dialog that
// talks to a device: shows nest (each Show needs its Hide; the window goes
// away at the last Hide), and every operation does nothing when the window
// could not be created, so the work goes on without it.

#include "platform/afx/AfxTypes.h"

class CMsgDlg;
class CWnd;

class CMsgDlgHolder {
public:
    CMsgDlgHolder() = default;
    ~CMsgDlgHolder();
    CMsgDlgHolder(const CMsgDlgHolder&) = delete;
    CMsgDlgHolder& operator=(const CMsgDlgHolder&) = delete;

    static constexpr const char* kCaption = "Setting Device";
    static constexpr const char* kPleaseWait = "Please wait.";

    // Destroys any window held and creates a new one, without a parent.
    void Create(CWnd* pOwner);
    // Sets the caption (line 0), line 2 and line 1, then shows.
    void SetMsgs(LPCTSTR caption, LPCTSTR line2, LPCTSTR line1);
    void Show();
    void Hide();
    void ResetCancel();
    // Pumps the waiting events; the window's cancel flag (FALSE without one).
    BOOL CheckCancel();
    void Destroy();

    CMsgDlg* GetWindow() const { return m_pDlg; }
    int GetShowCount() const { return m_nShowCount; }

private:
    CWnd* m_pOwner = nullptr;
    CMsgDlg* m_pDlg = nullptr;
    int m_nShowCount = 0;
};
