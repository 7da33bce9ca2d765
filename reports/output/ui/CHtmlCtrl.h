#pragma once
// The HTML view as a control of a dialog: it takes the place of a static
// control of the dialog, lives as a member of its dialog, and hands links of
// the form "app:" + command to OnAppCmd instead of navigating.

#include "reports/output/ui/CFixHtmlView.h"

class CHtmlCtrl : public CFixHtmlView {
    DECLARE_DYNAMIC(CHtmlCtrl)
public:
    CHtmlCtrl() = default;

    // Replaces the dialog's static control of that id by the browser, in
    // the static's place and with its id. FALSE, with the dialog unchanged,
    // when the dialog has no such control.
    BOOL ReplaceStaticControl(UINT nID, CWnd* pParent);

    // The text after "app:" of a link the user followed.
    virtual void OnAppCmd(LPCTSTR lpszWhere);

    void OnBeforeNavigate2(LPCTSTR url, BOOL& bCancel) override;
    // The dialog owns the control: nothing is deleted when its window goes.
    void PostNcDestroy() override {}

protected:
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
