#pragma once
// Until the parameter and sensor selection dialogs land, the logger page
// and the analog sensor dialogs reach them through these declarations.
// Each refuses to run so a caller cannot mistake it for a choice.

#include "core/CMyArrays.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CDialog.h"

class CSel1ParmDlg {
public:
    explicit CSel1ParmDlg(int nGroupMode, CWnd* = nullptr) : m_nGroupMode(nGroupMode) {}
    INT_PTR DoModal() { return Unavailable(); }
    int m_nGroupMode;
    CString m_strDevice;
    DWORD m_dwNID = 0;

    static INT_PTR Unavailable()
    {
        AfxMessageBox("This selection dialog is not available in this build.", MB_OK);
        return IDCANCEL;
    }
};

class CAddRainGaugeDlg {
public:
    explicit CAddRainGaugeDlg(CWnd* = nullptr) {}
    INT_PTR DoModal() { return CSel1ParmDlg::Unavailable(); }
    int m_nRainGaugeID = 1;
};

class CAddSDI12Dlg {
public:
    explicit CAddSDI12Dlg(CWnd* = nullptr) {}
    INT_PTR DoModal() { return CSel1ParmDlg::Unavailable(); }
    CString m_strAddress;
    double m_dArg[4] = {0, 0, 0, 0};
    int m_bOption1 = 0;
    int m_bOption2 = 0;
    WORD m_wSensorType = 0;
    int m_nSensorIndex = 0;
    int m_nSampleInterval = 0;
    CMyDWordArray m_SelNIDs;
};
