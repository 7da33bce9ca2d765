#pragma once
// Asks for the name of a site or an interrogation group. The caller sets
// the title (also the label) and may preset the name; OK with an empty
// name is refused ("Please enter site name.") and the dialog stays open.

#include "platform/ui/CDialog.h"

class CEnterDescriptionDlg : public CDialog {
    DECLARE_DYNAMIC(CEnterDescriptionDlg)
public:
    enum { IDD = 488 };
    enum { IDC_LABEL = 2721, IDC_NAME = 2722 };

    explicit CEnterDescriptionDlg(CWnd* pParent = nullptr);

    CString m_strTitle = "Site Name";
    CString m_strName;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
