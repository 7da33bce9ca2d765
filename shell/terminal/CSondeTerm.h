#pragma once
// The YSI sonde terminal: the sonde's own menus, with shortcuts to its main
// menu, its command line and a discrete sample, each run at the next timer
// tick so that the exchange owns the link for its whole length.

#include "shell/terminal/CBaseTermDoc.h"
#include "shell/terminal/CBaseTermFrame.h"
#include "shell/terminal/CBaseTermView.h"

class CSondeTermDoc : public CBaseTermDoc {
    DECLARE_DYNCREATE(CSondeTermDoc)
public:
    static constexpr DWORD kDevType = 0x10280;

    CSondeTermDoc();
    ~CSondeTermDoc() override;

    int CreateDataSrc() override;
    int DeleteDataSrc() override;
};

class CSondeTermFrame : public CBaseTermFrame {
    DECLARE_DYNCREATE(CSondeTermFrame)
public:
    static constexpr UINT IDR_TOOLBAR = 148;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

class CSondeTermView : public CBaseTermView {
    DECLARE_DYNCREATE(CSondeTermView)
public:
    enum EPendingAction { kNone = 0, kExitToCmdLine = 1, kDiscreteSample = 2, kMainMenu = 3 };

    CSondeTermView();

    void OnInitialUpdate() override;
    void DoPendingAction() override;
    int FilterRxChar(char ch, int* pnCount) override;

    int GetPendingAction() const { return m_nPendingAction; }

    afx_msg void OnMainMenu() { m_nPendingAction = kMainMenu; }
    afx_msg void OnPreviousMenu();
    afx_msg void OnSendEsc();
    afx_msg void OnMenuCommand();
    afx_msg void OnCommandLine() { m_nPendingAction = kExitToCmdLine; }
    afx_msg void OnDiscreteSample() { m_nPendingAction = kDiscreteSample; }
    // A click on a menu entry sends its key (the control has moved its
    // caret there already).
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);

protected:
    int m_nPendingAction = kNone;

    DECLARE_MESSAGE_MAP()
};
