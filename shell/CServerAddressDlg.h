#pragma once
// "Server Address": the host name or dotted IPv4 address of the copy that a
// project in client mode asks for its devices' latest samples.

#include "platform/ui/CDialog.h"

class CServerAddressDlg : public CDialog {
public:
    enum { IDD = 717 };
    explicit CServerAddressDlg(CWnd* pParentWnd = nullptr);

    CString m_strAddress;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
