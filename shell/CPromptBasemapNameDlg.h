#pragma once
// Asks for the name of a new basemap. The caller may preset the name; after
// IDOK it holds the name without blanks at either end. A name of blanks
// only is refused ("Empty basemap name.").

#include "platform/ui/CDialog.h"

class CPromptBasemapNameDlg : public CDialog {
    DECLARE_DYNAMIC(CPromptBasemapNameDlg)
public:
    enum { IDD = 23128 };
    enum { IDC_NAME = 2202, IDC_OK = 977 };

    explicit CPromptBasemapNameDlg(CWnd* pParent = nullptr);

    CString m_strName;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    DECLARE_MESSAGE_MAP()
};
