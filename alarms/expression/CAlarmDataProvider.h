#pragma once
// The expression alarms' narrow view of one project: its data sources by
// index (enabled, deleted, their parameters' names and units) and the
// stored samples of one parameter over a time range, read afresh on every
// call through a report item. The document is not owned; the owner sets it
// once it knows it and stops using the provider when the project closes.
//
// Failures are results: -1 (no document, a bad index, samples that cannot
// be read) or -2 (a data-source index at or above the count), 0 for flags,
// an empty text for names.

#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "project/AlarmSampleProvider.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

class CParmObj;
class CBaseDataSrc;
class CQuorixDoc;

class CAlarmDataProvider : public AlarmSampleProvider {
public:
    CAlarmDataProvider() = default;
    ~CAlarmDataProvider() override = default;

    void SetDocument(CQuorixDoc* pDoc) { m_pDoc = pDoc; }
    CQuorixDoc* GetDocument() const { return m_pDoc; }

    int GetDataSrcCount() const;
    int GetParmCount(int i) const;
    BOOL IsDataSrcEnabled(int i) const;
    BOOL IsDataSrcDeleted(int i) const;
    CString GetParmName(int i, int j) const;
    CString GetParmUnit(int i, int j) const;

    // Appends the stored samples of parameter j of data source i whose times
    // lie from start to end, both included, oldest first, in the parameter's
    // display unit, and returns their number. A read that had to skip a data
    // file counts as failed: nothing is appended and the result is -1, so an
    // alarm never judges a window with samples missing.
    int GetRecentSamples(int i, int j, CTime start, CTime end, CTimeStampDataArray& samples) override;

private:
    CBaseDataSrc* DataSrcAt(int i) const;
    CParmObj* ParmAt(int i, int j) const;

    CQuorixDoc* m_pDoc = nullptr;
};
