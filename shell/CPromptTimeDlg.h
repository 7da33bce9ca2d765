#pragma once
// Asks for one date. After IDOK the time is midnight of the chosen day,
// whatever time of day the caller put in.

#include "platform/afx/CTime.h"
#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/CDialog.h"

class CPromptTimeDlg : public CDialog {
    DECLARE_DYNAMIC(CPromptTimeDlg)
public:
    enum { IDD = 23115 };
    enum { IDC_TIME = 1212 };
    static constexpr UINT IDS_INVALID_TIME = 62592;

    explicit CPromptTimeDlg(CWnd* pParent = nullptr);

    CDateTimeCtrl m_Picker;
    CTime m_Time;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
