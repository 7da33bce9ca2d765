#pragma once
// "  Analog Input ": the signal on one analog channel of the logger and the
// parameter it measures, with a full scale for 4-20 mA signals and a
// polynomial for millivolt and ISE signals. The page writes nothing.

#include "platform/ui/CPropertySheet.h"

class CPelkProgPage3 : public CPropertyPage {
    DECLARE_DYNCREATE(CPelkProgPage3)
public:
    static constexpr UINT IDD = 23086;
    static constexpr int IDC_MAX = 1709;
    static constexpr int IDC_A = 1717;
    static constexpr int IDC_B = 1725;
    static constexpr int IDC_C = 1730;
    static constexpr int IDC_SIGNAL = 1771;
    static constexpr int IDC_CHANNEL = 1775;
    static constexpr int IDC_PARM_NAME = 1777;
    static constexpr int IDC_MIN = 1802;
    static constexpr int IDC_SELECT_PARM = 1808;
    // A default parameter that keeps the current one.
    static constexpr DWORD kKeepParm = 0xFFFF;

    CPelkProgPage3();

    // The text of a signal type; "Unknown" outside the list.
    static const char* SignalText(int nSignal);

    int m_nChannel = 0;
    CString m_strParmName;
    CString m_strMax;
    CString m_strMin;
    CString m_strA;
    CString m_strB;
    CString m_strC;
    int m_nSignal = 0;
    DWORD m_nParmID = 0;

    afx_msg void OnSelectParm();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSignalChange();
    afx_msg void OnChannelChange() {}
    DECLARE_MESSAGE_MAP()
};
