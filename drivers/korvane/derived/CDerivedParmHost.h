#pragma once
// What the evaluation of derived parameters needs of the parameter source
// that owns them: the parameter caches its programs read, the in-use marks
// and last stored times of its parameters, the store of one derived sample
// through the source's logging path, and the e-mail of a blending result.
// The logger-family parameter source implements it; tests plug in their
// own.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

class CParmData;
class CTimeStampData;

class CDerivedParmHost {
public:
    virtual ~CDerivedParmHost() = default;

    // The cache of flat parameter i, or null outside the list.
    virtual CParmData* GetDerivedInput(int i) = 0;
    // FALSE when parameter i's reference is not in use (unit id 0): its
    // derived value is not computed.
    virtual BOOL IsParmInUse(int i) = 0;
    // The time of the last sample stored for parameter i.
    virtual CTime GetLastStoredTime(int i) = 0;
    // Stores the sample as parameter i's value of the record at the time,
    // through the source's logging path (no-data marking, logging window,
    // unit conversion and translation, data files, alerts, caches and the
    // other outputs). FALSE when the sample could not be stored; the source
    // keeps the cause in its last error code.
    virtual BOOL StoreDerivedSample(int i, CTimeStampData& sample, CTime recordTime) = 0;
    // Sends text as the body of a mail to the address (not silent, no
    // attachment). FALSE when it could not be sent.
    virtual BOOL SendEmail(LPCTSTR address, LPCTSTR subject, LPCTSTR body) = 0;
};
