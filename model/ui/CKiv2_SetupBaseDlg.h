#pragma once
// Base of the sensor and logger setup dialogs: a dialog that opens beside
// its parent (155 pixels right of and 100 below the parent's top-left
// corner, kept inside the desktop's work area), ignores Enter and Escape,
// and ends with OK from its Close button (977) or with cancel from 1000.

#include "platform/afx/CGeometry.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CStdCtrls.h"

class CKiv2_SetupBaseDlg : public CDialog {
    DECLARE_DYNAMIC(CKiv2_SetupBaseDlg)
public:
    static constexpr int IDC_SEPARATOR = 2385;
    static constexpr int IDC_CLOSE = 977;
    static constexpr int IDC_CANCEL_SETUP = 1000;
    static constexpr int OffsetX = 155;
    static constexpr int OffsetY = 100;

    CKiv2_SetupBaseDlg(UINT nIDTemplate, CWnd* pParentWnd);

    // The dialog's screen rectangle beside a parent: moved to the offset
    // from the parent's top-left corner, then pushed back inside the work
    // area, keeping its size.
    static CRect PlaceBesideParent(const CRect& dialog, const CRect& parent, const CRect& workArea);

protected:
    // FALSE when there is no parent to place the dialog beside.
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnCloseButton();
    afx_msg void OnCancelButton();

    CStatic m_separator;

    DECLARE_MESSAGE_MAP()
};
