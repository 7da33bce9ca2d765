#pragma once
// Shows the statistics of a finished Pelk data upload: how many records
// came, and the first and the last of them, as texts the caller fills
// before DoModal. The texts are read-only; Close ends the dialog.

#include "platform/afx/CString.h"
#include "platform/ui/CDialog.h"

class CUploadStatDlg : public CDialog {
    DECLARE_DYNAMIC(CUploadStatDlg)
public:
    enum { IDD = 827 };
    enum { IDC_NUM_RECORDS = 2639, IDC_FIRST_RECORD = 2640, IDC_LAST_RECORD = 2641 };

    explicit CUploadStatDlg(CWnd* pParent = nullptr);

    CString m_strNumRecords;
    CString m_strLastRecord;
    CString m_strFirstRecord;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
