#pragma once
// The general page of the instrument tool bar: how many readouts a column
// of the run views holds (a program setting) and the text, background and
// alarm colours of the readouts of the active project (the project's value
// colour set). A change goes straight into the setting or the project and
// redraws the project's views; a typed number is applied when the user
// pauses (the main frame's timer finds the pending edit expired), presses
// Enter or leaves the field. Without a project the page changes nothing
// but itself.

#include "platform/ui/COXColorPickerButton.h"
#include "reports/sidebar/CReportGraphStatToolBar.h"
#include "reports/sidebar/CReportToolEx.h"

class CQuorixDoc;

class CZentroGenDlgBar : public CReportToolEx {
    DECLARE_DYNAMIC(CZentroGenDlgBar)
public:
    enum { IDD = 23123 };
    enum {
        IDC_READOUTS_PER_COLUMN = 2201,
        IDC_TEXT_COLOR = 2203,
        IDC_BACK_COLOR = 1465,
        IDC_ALARM_COLOR = 2204,
    };
    static constexpr int kMinReadouts = 1;
    static constexpr int kMaxReadouts = 100;
    // Update hints of the project's views.
    static constexpr LPARAM kHintValueColors = 14;
    static constexpr LPARAM kHintReadoutsPerColumn = 15;
    // The picker colours before a project gives its own.
    static constexpr COLORREF kDefaultText = 0x000000;
    static constexpr COLORREF kDefaultBack = 0xE0FFFF;
    static constexpr COLORREF kDefaultAlarm = 0x0000FF;
    static constexpr const char* kBackColorHelp = "11zentro_navpanel_site3.mht";
    static constexpr const char* kBackButtonHelp = "03zentro_device_backcolorbutton.mht";

    CZentroGenDlgBar();

    void InitControls() override;
    // Loads the setting and the project's colours into the page.
    void Refresh();
    // The main frame's timer tick: applies a typed number once the user
    // paused long enough.
    void OnTypingTimer() { CheckPendingEdit(); }
    BOOL CommitEdit(UINT nID) override;

    // The project whose colours the page edits: the bar's, when the page
    // sits in an instrument tool bar; null otherwise.
    CQuorixDoc* GetProjectDoc() const;

    COXColorPickerButton& TextColorButton() { return m_TextColor; }
    CMyOXColorPickerButton& BackColorButton() { return m_BackColor; }
    COXColorPickerButton& AlarmColorButton() { return m_AlarmColor; }
    int m_nReadoutsPerColumn = 12;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnKillFocusReadoutsPerColumn();
    afx_msg void OnTextColor();
    afx_msg void OnBackColor();
    afx_msg void OnAlarmColor();
    afx_msg LRESULT OnColorButtonPressed(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The pickers' colours into the project's value colour set and a
    // redraw of the project's views; nothing without a project.
    void ApplyColors();

    BOOL m_bInitialised = FALSE;
    COXColorPickerButton m_TextColor{kDefaultText};
    CMyOXColorPickerButton m_BackColor{kDefaultBack};
    COXColorPickerButton m_AlarmColor{kDefaultAlarm};
    COLORREF m_crText = kDefaultText;
    COLORREF m_crBack = kDefaultBack;
    COLORREF m_crAlarm = kDefaultAlarm;
};
