#include "datasrc/CODBCConfig.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <array>

IMPLEMENT_SERIAL(CODBCConfig, CObject, 1)

namespace {

struct DBTypeRow {
    int nId;
    LPCTSTR name;
};

constexpr std::array<DBTypeRow, 6> kDBTypes{{
    {CODBCConfig::DBOther, "_Other"},
    {CODBCConfig::DBAccess, "Access"},
    {CODBCConfig::DBSQL2000, "SQL 2000"},
    {CODBCConfig::DBExcel, "Excel"},
    {CODBCConfig::DBMySQL, "MySQL"},
    {CODBCConfig::DBOracle, "Oracle"},
}};

// The versions that added the preview switch and the posting switch.
constexpr int kPreviewVersion = 2;
constexpr int kEnabledVersion = 3;

bool IsDBTypeRow(int i)
{
    return i >= 0 && i < static_cast<int>(kDBTypes.size());
}

} // namespace

int CODBCConfig::GetDBTypeCount()
{
    return static_cast<int>(kDBTypes.size());
}

int CODBCConfig::GetDBTypeId(int i)
{
    return IsDBTypeRow(i) ? kDBTypes[static_cast<size_t>(i)].nId : -1;
}

CString CODBCConfig::GetDBTypeName(int i)
{
    return IsDBTypeRow(i) ? CString(kDBTypes[static_cast<size_t>(i)].name) : CString();
}

void CODBCConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
}

void CODBCConfig::Store(CArchive& ar) const
{
    ar << Version;
    ar << m_bConnected << m_strDSN << m_strConnect << m_nDBType << m_bPreview << m_bEnabled;
}

void CODBCConfig::Load(CArchive& ar)
{
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > Version)
        AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    ar >> m_bConnected >> m_strDSN >> m_strConnect >> m_nDBType;
    // Whatever the object held before, a field the record lacks is default.
    m_bPreview = FALSE;
    m_bEnabled = FALSE;
    if (nVersion >= kPreviewVersion)
        ar >> m_bPreview;
    if (nVersion >= kEnabledVersion)
        ar >> m_bEnabled;
}
