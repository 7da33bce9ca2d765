#pragma once
// "Argonaut File Downlaod": which file of a SonTek Argonaut's recorder to
// copy, and the local file to copy it into (typed, or chosen with the
// browse button of the edit). The SonTek terminal runs it before a copy.

#include "platform/ui/CDialog.h"
#include "platform/ui/SECBrowseFileEdit.h"

class CSelSontekFileDowloadDlg : public CDialog {
    DECLARE_DYNAMIC(CSelSontekFileDowloadDlg)
public:
    enum { IDD = 486 };
    enum { IDC_LOCAL_FILE = 1693, IDC_RECORDER_FILE = 2131 };

    explicit CSelSontekFileDowloadDlg(CWnd* pParentWnd = nullptr);

    CString m_strLocalPath;
    CString m_strRecorderFile;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    SECBrowseFileEdit m_LocalEdit;
};
