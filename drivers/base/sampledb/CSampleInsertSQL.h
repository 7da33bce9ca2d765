#pragma once
// The INSERT statement of one logged sample set: one row of the device's
// data table with the device's unique id, the set's time and the value of
// every enabled parameter in its column.
//
// Names come from the database layer, ready to stand in the statement; the
// time (or the database's date literal) and the printed values travel as
// bound values, so no outside text becomes part of the statement and every
// set of a device runs the same prepared text.

#include "platform/db/CDBParam.h"

#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <vector>

class CBaseDataSrc;
class CSampleDatabase;

class CSampleInsertSQL {
public:
    // The value standing for a reading that prints as an infinity or as
    // not a number.
    static constexpr const char* kNonFiniteValue = "-2000000.0";

    // Starts the statement for the data source's table in the database of
    // the project title: the unique id and the set's time, the time bound
    // as text in dateTimeFmt, or as the database's date literal where
    // identifiers are quoted.
    CSampleInsertSQL(CSampleDatabase& database, CBaseDataSrc* pDataSrc, int nUniqueID, LPCTSTR projectTitle,
                     CTime time, LPCTSTR dateTimeFmt);

    // Adds the column of parameter nParm and the sample's output value with
    // nPrecision decimals. Callers add enabled parameters only.
    void AppendValue(int nParm, const CTimeStampData& sample, int nPrecision);

    // The statement, ending in ");", and its bound values in marker order.
    CString GetSQL() const;
    const std::vector<CDBParam>& GetParams() const { return m_params; }
    // The data source whose table the statement fills.
    CBaseDataSrc* GetDataSrc() const { return m_pDataSrc; }

private:
    CSampleDatabase& m_database;
    CBaseDataSrc* m_pDataSrc;
    CString m_head;
    // The columns and the values, added pairwise so that a set cut short
    // still gives one value per column.
    CString m_columns;
    CString m_values;
    std::vector<CDBParam> m_params;
};
