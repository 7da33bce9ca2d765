#pragma once
// The "Quorix Alarm" page of a project frame (with the qlvalarm switch): the
// project's expression alarms in a list, with buttons to create, edit,
// delete and test them and to set the live-alarm schedule. The view owns
// the alarm data provider through which the alarms read the project's
// samples, so the alarms are evaluated only while the view exists
// (QLVProcessAlarm, called by the document on its schedule).
//
// The view ignores update hints until its first update has filled the list,
// which waits for the document to finish its own initialisation.

#include "alarms/expression/CAlarmDataProvider.h"
#include "platform/ui/CComboBox.h"
#include "project/CLiveAlarmView.h"
#include "widgets/COXSeparator.h"
#include "widgets/MySECBitmapFormView.h"

class Alarm;
class AlarmModule;
class CAlarmSetupDlg;
class CQuorixDoc;

class CKiv2_RunQuorixLiveAlarmView : public MySECBitmapFormView, public CLiveAlarmView {
    DECLARE_DYNCREATE(CKiv2_RunQuorixLiveAlarmView)
public:
    enum { IDD = 23259 };
    enum {
        IDC_ALARM_LIST = 2595,
        IDC_SEPARATOR = 2744,
        IDC_NEW = 2743,
        IDC_EDIT = 2779,
        IDC_DELETE = 2782,
        IDC_SCHEDULE = 2781,
        IDC_TEST_ALARM = 2783,
        IDC_TEST_RESET = 2784,
    };
    static constexpr const char* kNoDocument = "NULL document object.";
    static constexpr const char* kNoModule = "NULL alarm module.";
    static constexpr const char* kConfirmDelete = "Are you sure you want to delete the selected alarm?";

    CKiv2_RunQuorixLiveAlarmView();
    ~CKiv2_RunQuorixLiveAlarmView() override;

    CQuorixDoc* GetDocument() const;
    CAlarmDataProvider& GetDataProvider() { return m_DataProvider; }
    BOOL IsInitialised() const { return m_bInitialised; }

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void QLVProcessAlarm() override;

    afx_msg void OnNewAlarm();
    afx_msg void OnEditAlarm();
    afx_msg void OnDeleteAlarm();
    afx_msg void OnSchedule();
    afx_msg void OnTestAlarm();
    afx_msg void OnTestReset();
    afx_msg void OnSelChange();

protected:
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    void UpdateButtons();
    // The selected alarm's index, -1 when the selection names no alarm.
    int GetSelectedIndex() const;
    // Sets the dialog's alarm settings on the alarm; the old actions go as
    // the slots take clones of the dialog's.
    void ApplyDialog(const CAlarmSetupDlg& dlg, Alarm& alarm) const;
    // Runs one pair of actions of the selected alarm once; the texts are
    // those of the alarm or of the reset actions.
    void TestActions(bool bReset);

    CListBox m_AlarmList;
    COXSeparator m_Separator;
    CAlarmDataProvider m_DataProvider;
    AlarmModule* m_pAlarmModule = nullptr; // the document's
    BOOL m_bInitialised = FALSE;
};

// Makes the live alarm view the second page of the project frames.
void RegisterLiveAlarmView();
