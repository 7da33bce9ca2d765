#pragma once
// "Copy Alarm" (to devices): the alarm lists of the checked parameters
// replace those of the parameters with the same parameter id on the
// checked other devices of the project, at once.

#include "alarms/ui/CCopyAlarmBaseDlg.h"

class CQuorixDoc;

class CCopyMultiAlarmDlg : public CCopyAlarmBaseDlg {
    DECLARE_DYNAMIC(CCopyMultiAlarmDlg)
public:
    enum { IDD = 23244, IDC_DATASRCS = 2593 };

    CCopyMultiAlarmDlg(CBaseDataSrc* pDataSrc, CQuorixDoc* pDoc, CParmAlarmSet* pSet, CWnd* pParent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnCopy() override;

private:
    void FillDataSources();

    CQuorixDoc* m_pDoc;
    CListCtrl m_parms;
    CListCtrl m_dataSrcs;
};
