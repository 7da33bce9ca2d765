#pragma once
// What the feature windows need of the program's main frame, and what they
// hand it at start-up. The main frame implements CMainFrameLink; a feature
// reaches it through GetMainFrameLink(), which is null while the program's
// main window is no main frame (a test's window, or none). The features
// register their docking bars and views here, so that none of them knows
// the main frame's class.

#include "platform/afx/AfxTypes.h"

#include <memory>

class CAlarmObj;
class COXSizeControlBar;
class CQuorixDoc;
class CRuntimeClass;

class CMainFrameLink {
public:
    // What one run of an alarm's actions did.
    struct AlarmRunCounts {
        int nDone = 0;    // carried out
        int nFailed = 0;  // the executor reported a failure (retried later)
        int nNotDone = 0; // no executor in this program: nothing happened
        int nSkipped = 0; // not eligible for the retry-only pass
    };

    virtual ~CMainFrameLink() = default;

    // The basemap tool bar of the custom display pages.
    virtual BOOL IsBasemapBarVisible() const = 0;
    virtual void ShowBasemapBar(BOOL bShow) = 0;

    // Runs the alarm's actions and shows the alarm tool bar when it has
    // just become active; 1 then, else 0.
    virtual int OnAlarmStateChange(CAlarmObj* pAlarm, CQuorixDoc* pDoc) = 0;
    // Runs each action of the alarm (with bRetryOnly, only those whose
    // earlier try failed and may be tried again); returns the number of
    // actions.
    virtual int RunAlarmActions(CAlarmObj* pAlarm, CQuorixDoc* pDoc, BOOL bRetryOnly,
                                AlarmRunCounts* pCounts = nullptr) = 0;
};

// The main frame, or null when the main window is none.
CMainFrameLink* GetMainFrameLink();

// The docking bars of the basemap and report slots, made by the features
// that own them; without one the frame puts a stand-in there.
using MainFramePanelFactory = std::unique_ptr<COXSizeControlBar> (*)();
void SetBasemapBarFactory(MainFramePanelFactory factory);
MainFramePanelFactory GetBasemapBarFactory();
void SetReportBarFactory(MainFramePanelFactory factory);
MainFramePanelFactory GetReportBarFactory();

// The class of the project frame's "Quorix Alarm" page (null: the frame
// has no such page).
void SetLiveAlarmViewClass(CRuntimeClass* pViewClass);
CRuntimeClass* GetLiveAlarmViewClass();
