#pragma once
// The report settings of one parameter: the document keeps one per
// parameter, grouped by data source, and a rebuilt report item takes its
// precision, statistics options and value filter from it.
//
// Archive (version 1): version, sample unit id, parameter address,
// precision, reserved, filter type, upper bound, lower bound, then the
// statistics options in their own layout.

#include "reports/model/CReptStatOpt.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

class CArchive;

class CReptParmSetting : public CObject {
    DECLARE_SERIAL(CReptParmSetting)
public:
    static constexpr int Version = 1;

    // Precision list indexes: 0 "default", then 0 to 6 decimals.
    static constexpr int kPrecisionDefault = 0;

    // Average on, the other statistics off; everything else 0.
    CReptParmSetting();
    CReptParmSetting(const CReptParmSetting& other);
    CReptParmSetting& operator=(const CReptParmSetting& other);

    // The parameter-and-unit id its samples were stored in when the setting
    // was made.
    DWORD GetSampleUnitId() const { return m_dwSampleUnitId; }
    void SetSampleUnitId(DWORD dwId);
    // Data-source index << 16 | parameter index.
    DWORD GetParmAddr() const { return m_dwParmAddr; }
    void SetParmAddr(DWORD dwAddr);
    int GetPrecision() const { return m_nPrecision; }
    void SetPrecision(int nPrecision);
    int GetReserved() const { return m_nReserved; }
    int GetFilterType() const { return m_nFilterType; }
    void SetFilterType(int nType);
    double GetUpperBound() const { return m_dUpperBound; }
    void SetUpperBound(double dValue);
    double GetLowerBound() const { return m_dLowerBound; }
    void SetLowerBound(double dValue);
    CReptStatOpt& GetStatOpt() { return m_StatOpt; }
    const CReptStatOpt& GetStatOpt() const { return m_StatOpt; }

    void Serialize(CArchive& ar) override;

private:
    DWORD m_dwSampleUnitId = 0;
    DWORD m_dwParmAddr = 0;
    int m_nPrecision = kPrecisionDefault;
    int m_nReserved = 0;
    int m_nFilterType = 0;
    double m_dUpperBound = 0.0;
    double m_dLowerBound = 0.0;
    CReptStatOpt m_StatOpt;
};
