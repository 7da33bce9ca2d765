#pragma once
// The sensor property box: OK and Cancel only.

#include "platform/ui/CDialog.h"

class CKiv2_SensorPropDlg : public CDialog {
    DECLARE_DYNAMIC(CKiv2_SensorPropDlg)
public:
    enum { IDD = 23209 };

    explicit CKiv2_SensorPropDlg(CWnd* pParent = nullptr);
};
