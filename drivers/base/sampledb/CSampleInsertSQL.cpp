#include "drivers/base/sampledb/CSampleInsertSQL.h"

#include "drivers/base/sampledb/CSampleDatabase.h"
#include "drivers/base/sampledb/SampleOutputValue.h"

#include <cmath>

CSampleInsertSQL::CSampleInsertSQL(CSampleDatabase& database, CBaseDataSrc* pDataSrc, int nUniqueID,
                                   LPCTSTR projectTitle, CTime time, LPCTSTR dateTimeFmt)
    : m_database(database), m_pDataSrc(pDataSrc)
{
    const BOOL bQuoted = database.IsQuotedIdentDB();
    m_head.Format("INSERT INTO %s(%s,%s", database.GetDataTableIdent(pDataSrc, projectTitle),
                  bQuoted ? "\"_DevUniqueID\"" : "_DevUniqueID", database.GetTimeColumnIdent());
    CString timeText;
    if (bQuoted) {
        timeText = database.AddTimeValue(time, m_params);
    } else {
        timeText = "?";
        m_params.push_back(CDBParam::FromTimeText(time.Format(dateTimeFmt)));
    }
    m_values.Format(" VALUES(%d,%s", nUniqueID, timeText);
}

void CSampleInsertSQL::AppendValue(int nParm, const CTimeStampData& sample, int nPrecision)
{
    m_columns += "," + m_database.GetParmColumnIdent(m_pDataSrc, nParm);
    // Bound, so that every set of the device runs one prepared statement.
    m_values += ",?";
    if (std::isfinite(GetOutputValue(sample)))
        m_params.push_back(CDBParam::FromNumberText(FormatOutputValue(sample, nPrecision)));
    else
        m_params.push_back(CDBParam::FromNumberText(kNonFiniteValue));
}

CString CSampleInsertSQL::GetSQL() const
{
    return m_head + m_columns + ")" + m_values + ");";
}
