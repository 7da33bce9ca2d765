#pragma once
// The about box: a caption-less window showing the program's picture
// (bitmap 805) with the version ("V" and "%1d.%02d.%03d") in large yellow
// letters on the plain green band at the picture's foot, clear of the
// picture's own lettering. A click of either mouse button anywhere in it
// closes it as OK.

#include "platform/ui/CDialog.h"
#include "widgets/CMyStatic.h"

class CModuleVersion;

class CAboutDlg : public CDialog {
    DECLARE_DYNAMIC(CAboutDlg)
public:
    enum { IDD = 23217 };
    static constexpr int IDC_VERSION_TEXT = 947;
    static constexpr UINT IDB_ABOUT_PICTURE = 805;

    // The box of the given version; it has no parent window.
    explicit CAboutDlg(const CModuleVersion& version, CWnd* pParentWnd = nullptr);

    // "V" and the version, as the box shows it.
    CString GetVersionText() const;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void HideFrame();
    void ShowPicture();
    void StyleVersionText();

    const CModuleVersion& m_version;
    CMyStatic m_versionText;
};
