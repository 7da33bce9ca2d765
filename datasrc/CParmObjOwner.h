#pragma once
// What a parameter object reads of the data source that holds it. The data
// source provides it; a parameter object that is not inserted anywhere has
// no owner.

#include "platform/afx/AfxTypes.h"

class CParmObjOwner {
public:
    virtual ~CParmObjOwner() = default;

    // Whether the device takes part in interrogation and monitoring.
    virtual BOOL IsEnabled() const = 0;
    // Acquisitions that failed in a row.
    virtual int GetConsecutiveFailCount() const = 0;
};
