#pragma once
// Asks for the two ends of a scale: the value at 100% and the value at 0%.

#include "platform/ui/CDialog.h"

class CMaxMinScale : public CDialog {
    DECLARE_DYNAMIC(CMaxMinScale)
public:
    enum { IDD = 667 };
    enum { IDC_MAX = 2225, IDC_MIN = 1685 };

    explicit CMaxMinScale(CWnd* pParent = nullptr);

    double m_dMax = 100.0;
    double m_dMin = 0.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
