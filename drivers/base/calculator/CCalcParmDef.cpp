#include "drivers/base/calculator/CCalcParmDef.h"

#include "core/CBaseFile.h"
#include "core/CCfgFile.h"
#include "core/CParser.h"
#include "model/ParmStrings.h"

#include <cstdlib>
#include <vector>

namespace {

// Every pair takes at least four characters ("0 0 ") of one line, so a
// larger input count is damage, not data, and is refused before anything
// is sized by it.
constexpr LONG kMaxInputCount = CBaseFile::LineBufferSize / 4;

DWORD MakeNID(LONG nGroup, LONG nUnit)
{
    return static_cast<DWORD>(nGroup) << 16 | (static_cast<DWORD>(nUnit) & 0xFFFF);
}

// The next blank-separated decimal integer at pos; nullptr when there is
// none.
const char* TakeInt(const char* pos, LONG& value)
{
    if (pos == nullptr)
        return nullptr;
    CParseToken token;
    const char* after = ParseToken(token, pos, ' ');
    if (token.m_nKind != TOKEN_INTEGER)
        return nullptr;
    value = static_cast<LONG>(std::strtol(token.m_szText, nullptr, 10));
    return after;
}

template <class... Args>
void ReportFailure(const CCfgFile& file, const char* format, const Args&... args)
{
    CString message;
    message.Format(format, file.GetPathName().GetString(), static_cast<int>(file.GetLineCount()), args...);
    ReportParmReadFailure(message);
}

} // namespace

void CCalcParmDef::CopyFrom(const CCalcParmDef& other)
{
    m_dwResultNID = other.m_dwResultNID;
    m_InputNIDs.Copy(other.m_InputNIDs);
}

BOOL CCalcParmDef::Read(CCfgFile& file, LPCTSTR key, int nIndex)
{
    LONG nInputs = 0;
    if (!file.ReadVar(nInputs, key)) {
        ReportFailure(file, "File '%s', line '%d'\nFail creating parm '%d'", nIndex);
        return FALSE;
    }
    if (nInputs < 0 || nInputs > kMaxInputCount) {
        ReportFailure(file, "File '%s', line '%d', var '%s=n'\nExpecting numeric", key);
        return FALSE;
    }
    // Group, unit: the result first, then one pair per input.
    std::vector<DWORD> nids;
    const char* pos = file.GetReadCursor();
    for (LONG i = 0; i <= nInputs; ++i) {
        LONG nGroup = 0;
        LONG nUnit = 0;
        pos = TakeInt(TakeInt(pos, nGroup), nUnit);
        if (pos == nullptr) {
            ReportFailure(file, "File '%s', line '%d', var '%s=n'\nExpecting numeric", key);
            return FALSE;
        }
        nids.push_back(MakeNID(nGroup, nUnit));
    }
    m_dwResultNID = nids.front();
    m_InputNIDs.SetSize(nInputs);
    for (LONG i = 0; i < nInputs; ++i)
        m_InputNIDs[i] = nids[i + 1];
    return TRUE;
}
