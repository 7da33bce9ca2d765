#pragma once
// "Logger Property": a dialog of OK and Cancel only, kept with the device
// windows though nothing opens it.

#include "platform/ui/CDialog.h"

class CKiv2_LoggerPropDlg : public CDialog {
    DECLARE_DYNAMIC(CKiv2_LoggerPropDlg)
public:
    static constexpr UINT IDD = 23208;
    explicit CKiv2_LoggerPropDlg(CWnd* pParent = nullptr);
};
