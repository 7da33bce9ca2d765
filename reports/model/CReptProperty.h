#pragma once
// The report property: which time window a report covers, how its values are
// filtered and which sections it includes. The report document holds one and
// every report item carries its own copy.
//
// Archive (version 6), in order: version; time-limit type; reference time,
// From, To; filter type, filter inversion, upper bound, lower bound; include
// graph, data, statistics; time-limit mode (from version 2); include summary
// (3); show field note (4); descending order (5); continue from last report
// and last report timestamp (6). A load applies the time limit right after
// the mode, before the later fields.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CTime.h"

#include <ctime>

class CArchive;

class CReptProperty : public CObject {
    DECLARE_SERIAL(CReptProperty)
public:
    static constexpr int Version = 6;

    enum TimeLimitType : int {
        kTimeLimitAll = 0,
        kTimeLimitDay = 1,
        kTimeLimitMonth = 2,
        kTimeLimitYear = 3,
        kTimeLimitCustom = 4,   // From to To
    };
    enum TimeLimitMode : int {
        kModeFixed = 0,
        kModeCurrent = 1,
        kModePrevious = 2,
        kModeInterval = 3,
        kModeDataInterval = 4,
    };
    enum FilterType : int {
        kFilterAll = 0,
        kFilterBelow = 1,     // value <= upper bound
        kFilterAbove = 2,     // value >= lower bound
        kFilterBetween = 3,   // lower bound <= value <= upper bound
    };

    // Defaults; the time-limit type and mode and the data switch follow the
    // application settings.
    CReptProperty();
    // Copy and assignment take every field up to the descending order
    // switch. The continuation switch and the last report timestamp belong
    // to the document's own property: a copy starts them at 0, an
    // assignment keeps the target's.
    CReptProperty(const CReptProperty& other);
    CReptProperty& operator=(const CReptProperty& other);

    // Moves the reference time, From and To by the time-limit mode; tData is
    // the time of the newest data for the data-interval mode, 0 for none.
    void ApplyTimeLimit(time_t tData);
    // The value filter, inverted when the inversion is on.
    BOOL PassFilter(double dValue) const;

    int GetTimeLimitType() const { return m_nTimeLimitType; }
    void SetTimeLimitType(int nType);
    CTime GetRefTime() const { return m_RefTime; }
    void SetRefTime(CTime time);
    CTime GetFrom() const { return m_From; }
    void SetFrom(CTime time);
    CTime GetTo() const { return m_To; }
    void SetTo(CTime time);
    int GetFilterType() const { return m_nFilterType; }
    void SetFilterType(int nType);
    BOOL GetFilterInvert() const { return m_bFilterInvert; }
    void SetFilterInvert(BOOL bInvert);
    double GetUpperBound() const { return m_dUpperBound; }
    void SetUpperBound(double dValue);
    double GetLowerBound() const { return m_dLowerBound; }
    void SetLowerBound(double dValue);
    BOOL GetIncludeGraph() const { return m_bIncludeGraph; }
    void SetIncludeGraph(BOOL bInclude);
    BOOL GetIncludeData() const { return m_bIncludeData; }
    void SetIncludeData(BOOL bInclude);
    BOOL GetIncludeStat() const { return m_bIncludeStat; }
    void SetIncludeStat(BOOL bInclude);
    BOOL GetIncludeSummary() const { return m_bIncludeSummary; }
    void SetIncludeSummary(BOOL bInclude);
    BOOL GetShowFieldNote() const { return m_bShowFieldNote; }
    void SetShowFieldNote(BOOL bShow);
    int GetTimeLimitMode() const { return m_nTimeLimitMode; }
    void SetTimeLimitMode(int nMode);
    BOOL GetDescending() const { return m_bDescending; }
    void SetDescending(BOOL bDescending);
    BOOL GetContinueFromLast() const { return m_bContinueFromLast; }
    void SetContinueFromLast(BOOL bContinue);
    // Seconds since 1970 of the newest row the last continued export wrote.
    int GetLastReportTime() const { return m_nLastReportTime; }
    void SetLastReportTime(int nTime);

    void Serialize(CArchive& ar) override;

private:
    void Load(CArchive& ar);
    void ApplyPreviousLimit();
    void ApplyIntervalLimit();
    // Every field, and every field the assignment copies.
    void CopyAllFields(const CReptProperty& other);
    void CopyReportFields(const CReptProperty& other);

    int m_nTimeLimitType = kTimeLimitMonth;
    CTime m_RefTime;
    CTime m_From;
    CTime m_To;
    int m_nFilterType = kFilterAll;
    BOOL m_bFilterInvert = FALSE;
    double m_dUpperBound = 0.0;
    double m_dLowerBound = 0.0;
    BOOL m_bIncludeGraph = TRUE;
    BOOL m_bIncludeData = FALSE;
    BOOL m_bIncludeStat = FALSE;
    BOOL m_bIncludeSummary = FALSE;
    BOOL m_bShowFieldNote = TRUE;
    int m_nTimeLimitMode = kModeCurrent;
    BOOL m_bDescending = FALSE;
    BOOL m_bContinueFromLast = FALSE;
    int m_nLastReportTime = 0;
};
