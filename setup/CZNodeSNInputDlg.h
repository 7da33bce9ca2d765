#pragma once
// "Z-Node Serial Number": asks for the 6-digit serial number engraved on a
// Z-Node's body; OK refuses a number outside 100 to 999999 with the
// framework's range message.

#include "platform/ui/CDialog.h"

class CZNodeSNInputDlg : public CDialog {
    DECLARE_DYNAMIC(CZNodeSNInputDlg)
public:
    enum { IDD = 833 };
    enum { IDC_SERIAL = 1713 };
    static constexpr UINT kMinSerial = 100;
    static constexpr UINT kMaxSerial = 999999;

    explicit CZNodeSNInputDlg(CWnd* pParent = nullptr);

    UINT m_nSerial = kMinSerial;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
