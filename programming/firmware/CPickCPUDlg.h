#pragma once
// "Pick CPU": the user names the logger's processor when its boot loader
// reports a signature the update does not know. Only processors whose CRC
// page the update knows are offered: with any other the image's CRC word
// could not be placed and the programming would stop at its first block.

#include "platform/ui/CDialog.h"

class CPickCPUDlg : public CDialog {
    DECLARE_DYNAMIC(CPickCPUDlg)
public:
    static constexpr UINT IDD = 859;
    static constexpr int IDC_CPU = 2814;

    explicit CPickCPUDlg(CWnd* pParent = nullptr);

    // The signature of the processor chosen with OK.
    DWORD GetSignature() const { return m_dwSignature; }

    int m_nSelection = -1;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    DWORD m_dwSignature = 0;
};
