#pragma once
// "Data Source Selection": the caller's device names in a list; OK (or a
// double click) answers the index of the chosen one, -1 when the list has
// no selection. Enter and Escape work as in any dialog.

#include "platform/afx/CPtrArray.h"
#include "platform/ui/CDialog.h"

class CSelDeviceDlg : public CDialog {
    DECLARE_DYNAMIC(CSelDeviceDlg)
public:
    enum { IDD = 137 };
    static constexpr int IDC_DEVICES = 1038;

    explicit CSelDeviceDlg(const CStringArray& names, CWnd* pParent = nullptr);

    int m_nSelIndex = -1;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnDblClkDevices();

    DECLARE_MESSAGE_MAP()

private:
    const CStringArray& m_names;
};
