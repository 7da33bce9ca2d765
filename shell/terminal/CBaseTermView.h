#pragma once
// The view of a terminal window: typed keys wait in a small queue and go to
// the device at the next tick of a 100 ms timer, which also shows what the
// device sent (CTermReceiver) and runs what a toolbar command of the kind
// left for it. It carries the commands every kind shares: capture to a
// file, save the window's text, change the font.
//
// All traffic runs inside the timer tick; the busy flag keeps a tick from
// starting while one runs (the link's waits dispatch events, timer ones
// included), and the stop flag lets the closing document end the ticks.

#include "platform/afx/CFile.h"
#include "platform/ui/CEditView.h"
#include "protocols/CTermKeyQueue.h"
#include "protocols/CTermReceiver.h"
#include "protocols/CTermScreen.h"

#include <memory>
#include <string>

class CBaseTermDoc;
class CCommBase;
class CCmdUI;
class QPlainTextEdit;

class CBaseTermView : public CEditView, private CTermRxClient {
    DECLARE_DYNCREATE(CBaseTermView)
public:
    static constexpr UINT_PTR kTimerID = 27;
    static constexpr UINT kTimerMs = 100;
    static constexpr UINT ID_CHANGE_FONT = 36041;
    static constexpr UINT ID_SAVE_TEXT = 57603;
    static constexpr UINT ID_CAPTURE_TEXT = 36006;

    CBaseTermView();
    ~CBaseTermView() override;

    CBaseTermDoc* GetTermDoc() const;

    void OnInitialUpdate() override;
    BOOL OnQtEvent(QEvent* event) override;

    virtual void DoPendingAction() {}
    int FilterRxChar(char ch, int* pnCount) override;
    virtual int SendQueuedChars();
    virtual int ProcessRx();

    int PushKey(char ch) { return m_keys.PushKey(ch); }
    int PushString(const char* text) { return m_keys.PushString(text); }
    char PopKey() { return m_keys.PopKey(); }
    void AppendText(const std::string& text) override;
    void ClearScreen() override;
    void ShowBusy(LPCTSTR lpszText);
    void HideBusy();

    // The closing document ends the timer's work.
    void Stop() { m_bStop = TRUE; }
    // A close that was refused gives the timer its work back.
    void Resume() { m_bStop = FALSE; }
    BOOL IsBusy() const { return m_bBusy; }
    BOOL IsStopped() const { return m_bStop; }
    // Lets go of the document's link, before the document deletes it.
    void ReleaseComm();
    BOOL IsCapturing() const { return m_bCapture; }
    CCommBase* GetCommObj() const { return m_pComm; }
    // What the window shows, lines ending in CR LF.
    const std::string& GetScreenText() const { return m_screen.GetText(); }
    // The text widget, for the window's look (tests take screenshots).
    QPlainTextEdit* GetTextWidget() const { return GetEditCtrl(); }

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnDestroy();
    afx_msg void OnChangeFont();
    afx_msg void OnSaveText();
    afx_msg void OnCaptureText();
    afx_msg void OnUpdateCaptureText(CCmdUI* pCmdUI);

protected:
    // Receives the file of a Kermit send the device began; a failure is
    // shown and the terminal goes on.
    void ReceiveKermitFile() override;
    // Whether a command may talk to the device now.
    BOOL CanUseDevice() const { return m_pComm != nullptr && !m_bStop; }

    CCommBase* m_pComm = nullptr;
    BOOL m_bBusy = FALSE;
    BOOL m_bStop = FALSE;
    BOOL m_bCapture = FALSE;
    CFile m_CaptureFile;
    CString m_strCaptureFile;
    CString m_strCaption = "Terminal";

    DECLARE_MESSAGE_MAP()

private:
    void CaptureByte(BYTE byte) override;
    // Writes what the last pass captured; a failed write ends the capture.
    void FlushCapture();
    void CloseCapture();
    void ApplyFont();
    // Shows the screen's text in the widget when it changed.
    void RefreshWidget();

    CTermKeyQueue m_keys;
    std::string m_captured;
    CTermScreen m_screen;
    CTermReceiver m_receiver{*this};
    unsigned long m_nShownChanges = ~0UL;
};
