#include "drivers/instruments/import/CImportTable.h"

#include <cctype>

namespace {

ImportTableOpener g_importTableOpener = nullptr;

constexpr int kODBC3ToODBC2 = kImportSQLTypeTimestamp - kImportSQLTimestamp;

BOOL IsBracketed(const CString& name)
{
    return name.GetLength() >= 2 && name[0] == '[' && name[name.GetLength() - 1] == ']';
}

BOOL IsPlainIdentifier(const CString& name)
{
    if (name.IsEmpty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return FALSE;
    for (int i = 0; i < name.GetLength(); ++i) {
        const auto ch = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(ch) && ch != '_')
            return FALSE;
    }
    return TRUE;
}

} // namespace

int ImportSQLTypeODBC2(int nSQLType)
{
    if (nSQLType >= kImportSQLTypeDate && nSQLType <= kImportSQLTypeTimestamp)
        return nSQLType - kODBC3ToODBC2;
    return nSQLType;
}

ImportTableOpener GetImportTableOpener()
{
    return g_importTableOpener;
}

void SetImportTableOpener(ImportTableOpener opener)
{
    g_importTableOpener = opener;
}

BOOL MakeImportSortOrder(const CString& column, BOOL bBracket, CString& sortOrder)
{
    sortOrder.Empty();
    CString name = column;
    if (IsBracketed(column))
        name = column.Mid(1, column.GetLength() - 2);
    else if (!bBracket && IsPlainIdentifier(column)) {
        sortOrder = column + " ASC";
        return TRUE;
    }
    // The statement builder takes the first "]" after "[" as the name's end.
    if (name.IsEmpty() || name.Find(']') >= 0)
        return FALSE;
    sortOrder = "[" + name + "] ASC";
    return TRUE;
}
