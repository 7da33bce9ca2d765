#pragma once
// The base of every page of the logger programming sheets: the connection
// that the sheet's connection page holds, a flag that asks the page to read
// the logger again on its next activation, and a hook the sheet's timer
// calls on the active page.
//
// The connection operations ask the connection page of the CPelkProgSheet
// the page sits in; pages of other sheets override them. Outside such a
// sheet a page is not connected, has no parameter source and address -1.

#include "platform/ui/CPropertySheet.h"

class CCommOrra;
class CMsgDlgProgressBox;
class CPelkParmSrc;

class CPelkBasePg : public CPropertyPage {
    DECLARE_DYNAMIC(CPelkBasePg)
public:
    CPelkBasePg();
    CPelkBasePg(UINT nIDTemplate, UINT nIDCaption);

    virtual BOOL IsConnected();
    virtual CPelkParmSrc* GetParmSrc();
    virtual int GetLoggerAddr();
    virtual void SetLoggerAddr(int nAddr);
    virtual void OnSheetTimer() {}

    // The logger link while connected, else null: every logger command of
    // a page goes through it.
    CCommOrra* GetCommOrra();

    // The sheet's sibling query: wParam 1 sets the refresh flag to lParam.
    // Always 0, so every page hears it.
    LRESULT OnQuerySiblings(WPARAM wParam, LPARAM lParam);

    // 1: read the logger on the next activation.
    int m_bRefresh = 1;

protected:
    // Shows or hides, enables or disables a control of the page; a control
    // the page's template lacks is left alone.
    void ShowControl(int nID, BOOL bShow);
    void EnableControl(int nID, BOOL bEnable);
    // The sheet window, to disable it while the logger is read.
    CWnd* SheetWindow();
    // Uses pAddr as the logger address when it differs from the sheet's:
    // the connection page shows it and the source talks to it.
    void UseLoggerAddr(int nAddr);
};

// Asks each created logger page of the sheet in turn until one answers
// other than 0; that answer, or 0.
LRESULT QueryPelkPageSiblings(CPropertySheet& sheet, WPARAM wParam, LPARAM lParam);

// The frame around a page's read of the logger: a progress box with the
// caption "Pelk Setup", "Please wait." and the page's text, and the sheet
// disabled, both undone when the frame goes. Without a box the read still
// runs.
class CPelkReadFrame {
public:
    CPelkReadFrame(CPelkBasePg& page, LPCTSTR caption, LPCTSTR text, BOOL bDisableCancel);
    ~CPelkReadFrame();
    CPelkReadFrame(const CPelkReadFrame&) = delete;
    CPelkReadFrame& operator=(const CPelkReadFrame&) = delete;

    // The box's progress view, or null without a box.
    CMsgDlgProgressBox* GetBox() const;
    // TRUE when the user pressed the box's Cancel (pumps messages).
    BOOL Cancelled() const;

private:
    CWnd* m_pSheet;
    CMsgDlgProgressBox* m_pBox = nullptr;
};
