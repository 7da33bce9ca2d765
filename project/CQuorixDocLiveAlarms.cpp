#include "project/CQuorixDoc.h"

#include "project/CLiveAlarmView.h"
#include "platform/ui/CView.h"

void CQuorixDoc::ProcessQLVAlarms()
{
    if (!GetProjectServices().IsLiveAlarmSwitchOn())
        return;
    if (CLiveAlarmView* pView = FindLiveAlarmView())
        pView->QLVProcessAlarm();
}

CLiveAlarmView* CQuorixDoc::FindLiveAlarmView() const
{
    POSITION pos = GetFirstViewPosition();
    while (pos != nullptr)
        if (auto* pView = dynamic_cast<CLiveAlarmView*>(GetNextView(pos)))
            return pView;
    return nullptr;
}
