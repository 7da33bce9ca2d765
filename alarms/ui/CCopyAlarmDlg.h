#pragma once
// "Copy Alarm" (one alarm): appends copies of one alarm of one parameter to
// the checked other parameters of the same device, in the setup dialog's
// working set; the device gets them only when that dialog ends with OK.

#include "alarms/ui/CCopyAlarmBaseDlg.h"

class CCopyAlarmDlg : public CCopyAlarmBaseDlg {
    DECLARE_DYNAMIC(CCopyAlarmDlg)
public:
    enum { IDD = 836 };

    CCopyAlarmDlg(int nParm, int nAlarm, CBaseDataSrc* pDataSrc, CParmAlarmSet* pSet, CWnd* pParent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnCopy() override;

private:
    int m_nParm;
    int m_nAlarm;
    CListCtrl m_parms;
};
