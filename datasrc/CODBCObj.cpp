#include "datasrc/CODBCObj.h"

#include "datasrc/ConnectString.h"
#include "datasrc/ODBCReport.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/db/CDBException.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

IMPLEMENT_SERIAL(CODBCObj, CObject, 1)

namespace {

constexpr LPCTSTR kODBCObjFailOpenOther = "Fail to open database [CA exception]";

BOOL IsBracketNameOn()
{
    return !HasSettingsServices() || GetAppProfile().m_bBracketODBCName;
}

} // namespace

CString BracketName(const CString& name)
{
    if (!IsBracketNameOn())
        return name;
    const BOOL bEnclosed = name.GetLength() >= 2 && name[0] == '[' && name[name.GetLength() - 1] == ']';
    return bEnclosed ? name : "[" + name + "]";
}

CODBCObj::CODBCObj() = default;

CODBCObj::~CODBCObj()
{
    CloseAll();
}

void CODBCObj::Serialize(CArchive& /*ar*/)
{
}

void CODBCObj::CloseAll()
{
    m_pParmSet.reset();
    m_pColumnSet.reset();
    m_pTableSet.reset();
    if (m_DB.IsOpen())
        m_DB.Close();
}

BOOL CODBCObj::Open()
{
    CloseAll();
    if (m_strConnect.IsEmpty()) {
        ReportODBC("Empty connect string.");
        return FALSE;
    }
    try {
        if (!m_DB.OpenEx(m_strConnect, CDatabase::openReadOnly | CDatabase::useCursorLib)) {
            ReportODBC("Fail to open database '%s'.", MaskConnectSecrets(m_strConnect));
            return FALSE;
        }
        return OpenTableList();
    } catch (CDBException* e) {
        LogDBException(e);
        e->Delete();
    } catch (CException* e) {
        e->Delete();
        ReportODBC(kODBCObjFailOpenOther);
    }
    CloseAll();
    return FALSE;
}

BOOL CODBCObj::OpenTableList()
{
    auto pTables = std::make_unique<CODBCTable>(&m_DB);
    try {
        pTables->Open(CRecordset::forwardOnly, nullptr, CRecordset::readOnly);
    } catch (CDBException* e) {
        LogDBException(e);
        e->Delete();
        m_DB.Close();
        return FALSE;
    }
    m_pTableSet = std::move(pTables);
    return TRUE;
}

CODBCParm* CODBCObj::OpenTable(LPCTSTR lpszTableName)
{
    m_pColumnSet.reset();
    m_pParmSet.reset();
    if (!m_DB.IsOpen()) {
        ReportODBC("ODBC DBase not opened!");
        return nullptr;
    }
    const CString table(lpszTableName != nullptr ? lpszTableName : "");
    m_pColumnSet = std::make_unique<CODBCColumn>(&m_DB);
    m_pColumnSet->OpenColumns(table); // a refusal is the caller's to handle

    auto pParm = std::make_unique<CODBCParm>(&m_DB);
    pParm->m_strTable = table;
    if (!pParm->BindColumns(*m_pColumnSet))
        return nullptr;
    pParm->m_strSort = m_strSort;
    pParm->m_strFilter = m_strFilter;
    try {
        if (!pParm->Open(CRecordset::snapshot, BracketName(table)))
            return nullptr;
    } catch (CDBException* e) {
        LogDBException(e);
        e->Delete();
        return nullptr;
    }
    if (!pParm->CanUpdate())
        ReportODBC("Recordset is not updateable!");
    if (!pParm->CanAppend())
        ReportODBC("Recordset is not appendable!");
    m_pParmSet = std::move(pParm);
    return m_pParmSet.get();
}
