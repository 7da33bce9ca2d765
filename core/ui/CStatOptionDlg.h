#pragma once
// "Statistical Summary Option": which statistics a summary report shows.
// The report code copies its statistics selection into m_statOpt before
// the run and back after IDOK. Guarded (977, 1000).

#include "core/ui/CBaseDlg.h"

// The six statistics flags of a summary report, by index.
class CStatOptionFlags {
public:
    enum Index : int { NumSamples = 0, Sum = 1, Average = 2, Maximum = 3, Minimum = 4, StdDev = 5, Count = 6 };

    // An index outside 0..5 reads as 0 and is not stored.
    int GetAt(int nIndex) const { return nIndex >= 0 && nIndex < Count ? m_nFlags[nIndex] : 0; }
    void SetAt(int nIndex, int nValue)
    {
        if (nIndex >= 0 && nIndex < Count)
            m_nFlags[nIndex] = nValue;
    }

private:
    int m_nFlags[Count] = {};
};

class CStatOptionDlg : public CBaseDlg {
public:
    enum { IDD = 166 };
    explicit CStatOptionDlg(CWnd* pParentWnd = nullptr);

    CStatOptionFlags m_statOpt;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnGuardedOK();
    afx_msg void OnGuardedCancel();
    DECLARE_MESSAGE_MAP()
};
