#pragma once
// The flashing "ALARM" window of the flash-message executor: a modeless
// popup without a caption holding one large red static with white text. It
// stays on top of the other windows and never takes the focus; only its
// executor shows and hides it. Enter and Escape only cut its link to the
// executor.

#include "widgets/CMyStatic.h"

#include "platform/ui/CDialog.h"

class CFlashMsgAlarmExe;

class CAlarmFlashMsgDlg : public CDialog {
public:
    static constexpr UINT IDD = 161;
    static constexpr int IDC_MESSAGE = 1185;
    static constexpr int kFontTenthsOfPoint = 280;
    static constexpr int kFontWeight = 700;
    static constexpr COLORREF kTextColor = 0xFFFFFF;
    static constexpr COLORREF kBackColor = 0x0000FF;

    explicit CAlarmFlashMsgDlg(CFlashMsgAlarmExe* pExe);

    // Modeless, with no parent window; FALSE when the window could not be
    // made.
    BOOL CreateDlg();
    // The message in the static control.
    void SetMessageText(LPCTSTR text);
    CString GetMessageText() const;
    // Shows or hides the window on top of the others without activating,
    // moving or resizing it.
    void ShowOnTop(BOOL bShow);
    CFlashMsgAlarmExe* GetExecutor() const { return m_pExe; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    CMyStatic m_Message;
    CString m_strText = "ALARM!";
    CFlashMsgAlarmExe* m_pExe;
};
