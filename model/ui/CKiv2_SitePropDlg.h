#pragma once
// The site property dialog: name and description of a site. The caller
// fills m_strName and m_strDesc before showing it and reads them after OK.
// OK refuses an empty name and a name another site of the project already
// has (without regard to case); changing only the case of the site's own
// name is a rename, not a clash.

#include "platform/ui/CDialog.h"

class CProjTreeDoc;

class CKiv2_SitePropDlg : public CDialog {
    DECLARE_DYNAMIC(CKiv2_SitePropDlg)
public:
    enum { IDD = 801 };

    CKiv2_SitePropDlg(CProjTreeDoc* pDoc, CWnd* pParentWnd = nullptr);

    CString m_strName;
    CString m_strDesc;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CProjTreeDoc* m_pDoc;
    CString m_strOpeningName;
};
