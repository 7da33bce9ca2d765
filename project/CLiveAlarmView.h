#pragma once
// What the project document needs of its live alarm view, the view that
// owns the data provider through which the expression alarms read the
// project's samples: the one entry that evaluates the alarms. The view
// itself lives above the project layer and implements this.

class CLiveAlarmView {
public:
    virtual ~CLiveAlarmView() = default;

    // Evaluates the document's expression alarms once.
    virtual void QLVProcessAlarm() = 0;
};
