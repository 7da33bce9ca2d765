#include "setup/CKiv2_TablePtrArray.h"

#include <algorithm>
#include <iterator>

void CKiv2_TableInfo::AddColumn(const CString& name, long nType)
{
    m_columnNames.push_back(name);
    m_columnTypes.push_back(nType);
    if (IsTimestampType(nType))
        m_nTimeStampColumn = GetColumnCount() - 1;
}

bool CKiv2_TableInfo::IsImportableType(long nType)
{
    return std::find(std::begin(kImportableTypes), std::end(kImportableTypes), nType) != std::end(kImportableTypes);
}
