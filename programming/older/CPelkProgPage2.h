#pragma once
// "  67XX Sampler  Events ": up to four trigger events that make the ISCO
// sampler behind the logger take a sample. The logger keeps one event, so
// only the first row is written or read back; ticking another is refused.

#include "platform/ui/CPropertySheet.h"

class CPelkProgPage2 : public CPropertyPage {
    DECLARE_DYNCREATE(CPelkProgPage2)
public:
    static constexpr UINT IDD = 23085;
    static constexpr int IDC_REFRESH = 1471;
    static constexpr int kEventCount = 4;
    // Per row: the check, parameter, comparison, threshold and combine
    // controls.
    struct Row {
        int nCheck, nParm, nCompare, nThreshold, nCombine;
    };
    static constexpr Row kRows[kEventCount] = {
        {1767, 1755, 1756, 1768, 1758},
        {1666, 1759, 1760, 1752, 1761},
        {1672, 1757, 1762, 1753, 1763},
        {1678, 1764, 1765, 1754, 1766},
    };
    static constexpr int kRecordSize = 8;

    CPelkProgPage2();

    BOOL OnSetActive() override;
    BOOL OnApply() override;

    int m_bUseEvent[kEventCount] = {};
    int m_nCompare[kEventCount] = {};
    int m_nCombine[kEventCount] = {};
    float m_fThreshold[kEventCount] = {};

    afx_msg void OnRefresh();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnEventCheck();
    DECLARE_MESSAGE_MAP()

private:
    void FollowChecks();
};
