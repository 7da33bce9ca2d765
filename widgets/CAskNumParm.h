#pragma once
// Asks how many parameters an import source has: a whole number from 1 to
// 255, 1 unless the caller sets another; OK refuses anything else with the
// framework's range message.

#include "platform/ui/CDialog.h"

class CAskNumParm : public CDialog {
    DECLARE_DYNAMIC(CAskNumParm)
public:
    enum { IDD = 834 };
    enum { IDC_NUM_PARM = 1712 };
    static constexpr UINT kMinParms = 1;
    static constexpr UINT kMaxParms = 255;

    explicit CAskNumParm(CWnd* pParent = nullptr);

    UINT m_nNumParm = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
