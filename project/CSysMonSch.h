#pragma once
// One setting of the project monitor: when its e-mail is due (the
// interrogation schedule it is built on), the addresses it goes to, and the
// alert conditions. The project keeps two, the status setting and the alert
// setting; the document's tick asks the schedule part whether it is due.
//
// A new setting has its schedule disabled (hourly when enabled) and no
// address.
//
// Record in the project file (version 3), without a class tag; integers 32
// bits:
//   version                        3
//   address                        CString
//   schedule                       CInterrogateSch's own record
//   failed interrogation count     versions 2 and later
//   data age limit (seconds)       versions 2 and later
//   failed post count              versions 3 and later
//   check failed posts             versions 3 and later
//   check data age                 versions 3 and later
//   check failed interrogations    versions 3 and later
//   check data flags               versions 3 and later
// Items a record lacks keep their defaults, except that a record of version
// 2 or 1 checks failed interrogations when their count is above 0 and the
// data age when its limit is above 0. A record that is cut short or of an
// unknown version (its own or its schedule's) is refused with
// CArchiveException and the setting stays as it was.

#include "datasrc/CInterrogateSch.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CSysMonSch : public CInterrogateSch {
    DECLARE_SERIAL(CSysMonSch)
public:
    static constexpr int Version = 3;
    static constexpr int FirstVersionWithLimits = 2;
    static constexpr int FirstVersionWithChecks = 3;

    static constexpr int DefaultFailCount = 4;
    static constexpr int DefaultDataAgeSec = 3600;
    static constexpr int DefaultPostFailCount = 2;

    CSysMonSch();

    void Serialize(CArchive& ar) override;

    // Every field, the schedule included.
    void Copy(const CSysMonSch& other);
    // Every field and the schedule (CInterrogateSch::IsEqual) equal.
    BOOL IsEqual(const CSysMonSch& other) const;
    bool operator!=(const CSysMonSch& other) const { return !IsEqual(other); }

    // Addresses separated by ";".
    const CString& GetAddress() const { return m_strAddress; }
    void SetAddress(const CString& strAddress) { m_strAddress = strAddress; }

    // Failed or missed interrogations after which a device counts as
    // failing.
    int GetFailCount() const { return m_nFailCount; }
    void SetFailCount(int nCount) { m_nFailCount = nCount; }
    BOOL GetCheckFailCount() const { return m_bCheckFailCount; }
    void SetCheckFailCount(BOOL bCheck) { m_bCheckFailCount = bCheck; }

    // Seconds after which the latest data are too old.
    int GetDataAgeSec() const { return m_nDataAgeSec; }
    void SetDataAgeSec(int nSeconds) { m_nDataAgeSec = nSeconds; }
    BOOL GetCheckDataAge() const { return m_bCheckDataAge; }
    void SetCheckDataAge(BOOL bCheck) { m_bCheckDataAge = bCheck; }

    // Consecutive failed posts to the web data service.
    int GetPostFailCount() const { return m_nPostFailCount; }
    void SetPostFailCount(int nCount) { m_nPostFailCount = nCount; }
    BOOL GetCheckPostFail() const { return m_bCheckPostFail; }
    void SetCheckPostFail(BOOL bCheck) { m_bCheckPostFail = bCheck; }

    // Report data-flag records waiting in the project's alert file.
    BOOL GetCheckDataFlags() const { return m_bCheckDataFlags; }
    void SetCheckDataFlags(BOOL bCheck) { m_bCheckDataFlags = bCheck; }

private:
    void Load(CArchive& ar);

    CString m_strAddress;
    int m_nFailCount = DefaultFailCount;
    int m_nDataAgeSec = DefaultDataAgeSec;
    int m_nPostFailCount = DefaultPostFailCount;
    int m_bCheckPostFail = 1;
    int m_bCheckDataAge = 1;
    int m_bCheckFailCount = 1;
    int m_bCheckDataFlags = 1;
};
