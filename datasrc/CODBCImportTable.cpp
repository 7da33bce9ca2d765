#include "datasrc/CODBCImportTable.h"

#include "datasrc/CODBCObj.h"
#include "datasrc/CODBCParm.h"
#include "datasrc/ODBCReport.h"

#include "platform/afx/CException.h"
#include "platform/db/CDBException.h"

#include <new>

namespace {

constexpr LPCTSTR kImportTableFailOpenOther = "Fail to open database [CA exception]";

// The number a holder of a numeric kind keeps; FALSE for other kinds.
BOOL NumberOf(const CODBCFieldValue& value, double& dValue)
{
    using Kind = CODBCFieldValue::Kind;
    switch (value.GetKind()) {
    case Kind::Long:
        dValue = static_cast<double>(value.m_lValue);
        return TRUE;
    case Kind::Int:
        dValue = value.m_nValue;
        return TRUE;
    case Kind::Double:
        dValue = value.m_dValue;
        return TRUE;
    case Kind::Float:
        dValue = static_cast<double>(value.m_fValue);
        return TRUE;
    case Kind::Bool:
        dValue = value.m_bValue ? 1.0 : 0.0;
        return TRUE;
    case Kind::Byte:
        dValue = value.m_byValue;
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

CODBCImportTable::CODBCImportTable(std::unique_ptr<CODBCObj> pObj, CODBCParm* pSet)
    : m_pObj(std::move(pObj)), m_pSet(pSet)
{
}

CODBCImportTable::~CODBCImportTable() = default;

int CODBCImportTable::GetColumnCount() const
{
    return m_pSet->GetFieldCount();
}

CString CODBCImportTable::GetColumnName(int nColumn) const
{
    if (nColumn < 0 || nColumn >= m_pSet->GetFieldCount())
        return CString();
    return m_pSet->GetFieldName(static_cast<short>(nColumn));
}

BOOL CODBCImportTable::IsEOF() const
{
    return m_pSet->IsEOF();
}

void CODBCImportTable::MoveNext()
{
    m_pSet->MoveNext();
}

ImportTableField CODBCImportTable::GetField(int nColumn) const
{
    ImportTableField field;
    if (nColumn < 0 || nColumn >= m_pSet->GetFieldCount() || m_pSet->IsEOF())
        return field;
    const auto nIndex = static_cast<short>(nColumn);
    field.nSQLType = m_pSet->m_nSQLType[nColumn];
    const CODBCFieldValue& value = m_pSet->GetValue(nColumn);
    if (!value.IsNull()) {
        field.state = ImportTableField::State::Value;
        if (value.GetKind() == CODBCFieldValue::Kind::Time)
            field.timeValue = value.m_timeValue;
        else if (!NumberOf(value, field.dValue))
            field.strStored = value.Format();
        return field;
    }
    if (m_pSet->IsFieldNull(nIndex))
        return field;
    // The holder refused what the database stored.
    field.state = ImportTableField::State::BadValue;
    m_pSet->GetFieldValue(nIndex, field.strStored);
    return field;
}

std::unique_ptr<CImportTable> OpenODBCImportTable(const CString& connect, const CString& table,
                                                  const CString& sortOrder)
{
    auto pObj = std::make_unique<CODBCObj>();
    pObj->m_strConnect = connect;
    pObj->m_strSort = sortOrder;
    try {
        if (!pObj->Open())
            return nullptr;
        CODBCParm* pSet = pObj->OpenTable(table);
        if (pSet == nullptr)
            return nullptr;
        return std::make_unique<CODBCImportTable>(std::move(pObj), pSet);
    } catch (CDBException* e) {
        LogDBException(e);
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
    } catch (CException* e) {
        e->Delete();
        ReportODBC(kImportTableFailOpenOther);
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}
