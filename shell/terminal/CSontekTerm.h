#pragma once
// The SonTek Argonaut terminal: the instrument's command line, with the
// break and the copy of a recorder file, both run at the next timer tick
// (so a break asked for during a copy waits for the copy to end).

#include "shell/terminal/CBaseTermDoc.h"
#include "shell/terminal/CBaseTermFrame.h"
#include "shell/terminal/CBaseTermView.h"

class CSontekTermDoc : public CBaseTermDoc {
    DECLARE_DYNCREATE(CSontekTermDoc)
public:
    static constexpr DWORD kDevType = 0x10480;

    CSontekTermDoc();
    ~CSontekTermDoc() override;

    int CreateDataSrc() override;
    int DeleteDataSrc() override;
};

class CSontekTermFrame : public CBaseTermFrame {
    DECLARE_DYNCREATE(CSontekTermFrame)
public:
    static constexpr UINT IDR_TOOLBAR = 151;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

class CSontekTermView : public CBaseTermView {
    DECLARE_DYNCREATE(CSontekTermView)
public:
    enum EPendingAction { kNone = 0, kCopyRecorderFile = 1, kSendBreak = 2 };

    CSontekTermView();

    void DoPendingAction() override;
    int GetPendingAction() const { return m_nPendingAction; }

    afx_msg void OnDownloadLogFile() { m_nPendingAction = kCopyRecorderFile; }
    afx_msg void OnSendBreak() { m_nPendingAction = kSendBreak; }

protected:
    int m_nPendingAction = kNone;

    DECLARE_MESSAGE_MAP()

private:
    void CopyRecorderFile();
    void SendBreak();
};
