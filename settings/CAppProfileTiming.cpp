// The communication timing table: 17 device sections of 42 connection-type
// keys in timing.ini, each up to eight numbers, completed from the built-in
// records wherever the file gives no value. For the device families without
// records of their own the built-in records are the logger's.

#include "core/CParser.h"
#include "core/ProgramPaths.h"
#include "settings/CAppProfile.h"

#include <cstdlib>

namespace {

// A value the file does not give.
constexpr int kUnset = -1;

// Up to eight values from a key's text: a number token gives the number
// at its start, any other token gives kUnset, as do missing values.
void ParseTimingValues(const CString& text, CCommTiming& timing)
{
    for (int i = 0; i < CCommTiming::NumValues; ++i)
        timing.SetValue(i, kUnset);
    if (text.IsEmpty())
        return;
    CParser parser(1024, ' ');
    if (!parser.SetString(text))
        return;
    for (int i = 0; i < CCommTiming::NumValues; ++i) {
        const CParseToken* token = parser.GetNextToken();
        if (token == nullptr)
            return;
        if (IsNumericToken(token))
            timing.SetValue(i, static_cast<int>(std::strtol(token->m_szText, nullptr, 10)));
    }
}

CString FormatTimingValues(const CCommTiming& timing)
{
    CString text;
    for (int i = 0; i < CCommTiming::NumValues; ++i)
        text.AppendFormat("%ld ", static_cast<long>(timing.GetValue(i)));
    return text;
}

} // namespace

// Without timing.ini the table comes from the settings file, where older
// installations kept it.
void CAppProfile::LoadCommTiming()
{
    BuildPaths();
    CString source = FileExists(m_strTimingPath) ? m_strTimingPath : m_strProfilePath;
    for (int i = 0; i < NumTimingDevices; ++i) {
        for (int j = 0; j < NumConnTypes; ++j) {
            LPCTSTR section = CCommTimingTable::GetSectionName(i);
            ParseTimingValues(GetString(source, section, CCommTimingTable::GetConnTypeKey(j), ""), GetCommTiming(i, j));
        }
    }
    ApplyTimingDefaults();
}

void CAppProfile::ApplyTimingDefaults()
{
    m_CommTimingTable.ApplyDefaults();
}

BOOL CAppProfile::SaveCommTiming(CSaveProgress* pProgress)
{
    m_strLastSaveError.Empty();
    return SaveTimingTable(pProgress);
}

BOOL CAppProfile::SaveTimingTable(CSaveProgress* pProgress)
{
    BuildPaths();
    BOOL bAll = TRUE;
    for (int i = 0; i < NumTimingDevices; ++i) {
        for (int j = 0; j < NumConnTypes; ++j) {
            CString values = FormatTimingValues(GetCommTiming(i, j));
            LPCTSTR section = CCommTimingTable::GetSectionName(i);
            if (!Note(WriteValue(m_strTimingPath, section, CCommTimingTable::GetConnTypeKey(j), values, true)))
                bAll = FALSE;
        }
        if (pProgress != nullptr)
            pProgress->SetPos((i + 1) * 100 / NumTimingDevices);
    }
    return bAll;
}
