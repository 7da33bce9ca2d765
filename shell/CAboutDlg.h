#pragma once
// The about box: a caption-less window with the program's version in large
// yellow letters on green. A click of either mouse button anywhere in it
// closes it as OK.

#include "platform/ui/CDialog.h"
#include "shell/CMyStatic.h"

class CModuleVersion;

class CAboutDlg : public CDialog {
    DECLARE_DYNAMIC(CAboutDlg)
public:
    enum { IDD = 23217 };
    static constexpr int IDC_VERSION_TEXT = 947;

    explicit CAboutDlg(const CModuleVersion& version, CWnd* pParentWnd = nullptr);

    // "V" and the version, as the box shows it.
    CString GetVersionText() const;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    const CModuleVersion& m_version;
    CMyStatic m_versionText;
};
