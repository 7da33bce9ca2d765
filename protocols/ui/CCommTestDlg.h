#pragma once
// "Modbus Diagnostic" for the YSI 6500 and its sondes: reads and writes
// registers of a sonde addressed as base address plus sonde address, shows
// the request and reply lines as they are, and shows a read of the data
// registers as floating-point values. The caller opens the link before
// running the dialog and closes it after; OK and Cancel close the dialog.

#include "protocols/ui/CModbusDiagDlg.h"

class CCommTestDlg : public CModbusDiagDlg {
    DECLARE_DYNAMIC(CCommTestDlg)
public:
    enum { IDD = 23064 };

    CCommTestDlg(CCommModbus* pLink, CWnd* pParentWnd = nullptr);

    BYTE m_nSondeAddress = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnRead();
    afx_msg void OnWrite();

    DECLARE_MESSAGE_MAP()

private:
    // The sonde's Modbus address: base plus sonde, in 8 bits.
    int SondeSlaveAddress() const;
    // The values of a data-register read, or a message box saying why not.
    void ShowDataValues(const CString& reply);
};
