#pragma once
// The start dialog: the user opens the sample project, opens the last
// project, creates a new project or goes on without one. DoModal returns
// the id of the clicked button (the OpenChoice values); Enter and Escape do
// nothing, so only the four buttons end it. Afterwards m_bDoNotShowAgain
// holds the check box "Do not show this dialog in the future".

#include "platform/ui/CDialog.h"

// DoModal's results: the ids of the dialog's four buttons.
enum OpenChoice : int {
    OPEN_CHOICE_SAMPLE_PROJECT = 2254,
    OPEN_CHOICE_LAST_PROJECT = 2255,
    OPEN_CHOICE_NEW_PROJECT = 2256,
    OPEN_CHOICE_NO_PROJECT = 2257,
};

class COpenChoiceDlg : public CDialog {
    DECLARE_DYNAMIC(COpenChoiceDlg)
public:
    enum { IDD = 685 };
    enum {
        IDC_DO_NOT_SHOW = 2258,
        // Hidden; it takes the focus so that no button shows a focus frame.
        IDC_FOCUS_DUMMY = 2259,
    };

    explicit COpenChoiceDlg(CWnd* pParent = nullptr);

    // Preset before DoModal (the application shows the opposite of the
    // setting "ShowOpeningDialog"); read after it.
    int m_bDoNotShowAgain = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter and Escape are ignored: only the buttons close the dialog.
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnChoice(UINT nID);

    DECLARE_MESSAGE_MAP()

private:
    void StyleChoiceButtons();
};
