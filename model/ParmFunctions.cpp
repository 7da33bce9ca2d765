#include "model/ParmFunctions.h"

#include "model/CParmDB.h"
#include "model/ParmLibServices.h"

#include <cctype>
#include <cstring>

namespace {

// Groups of the temperature-string sensors: one group per sensor position,
// all measuring the same quantity.
constexpr int kFirstStringGroup = 200;
constexpr int kLastStringGroup = 263;

bool IsStringSensorGroup(int nGroup)
{
    return nGroup >= kFirstStringGroup && nGroup <= kLastStringGroup;
}

char AsciiFor(unsigned char ch)
{
    switch (ch) {
    case 0xB5:
        return 'u';
    case 0xB3:
        return '3';
    case 0xB2:
        return '2';
    default:
        return '\0';
    }
}

} // namespace

BOOL IsCompatibleParmNID(DWORD dwNIDA, DWORD dwNIDB)
{
    if (dwNIDA == dwNIDB)
        return TRUE;
    if ((dwNIDA & 0xFF) != (dwNIDB & 0xFF))
        return FALSE;
    const int nGroupA = GetNIDGroupIndex(dwNIDA);
    const int nGroupB = GetNIDGroupIndex(dwNIDB);
    if (IsStringSensorGroup(nGroupA) && IsStringSensorGroup(nGroupB))
        return TRUE;
    return GetParmDB().IsEquivalentGroup(nGroupA, nGroupB);
}

CString ToAsciiText(LPCTSTR lpszText)
{
    CString result;
    if (lpszText == nullptr)
        return result;
    const auto* p = reinterpret_cast<const unsigned char*>(lpszText);
    for (; *p != '\0'; ++p) {
        // The UTF-8 form is 0xC2 followed by the Latin-1 byte.
        if (*p == 0xC2 && AsciiFor(p[1]) != '\0') {
            result += AsciiFor(p[1]);
            ++p;
            continue;
        }
        char ascii = AsciiFor(*p);
        result += ascii != '\0' ? ascii : static_cast<char>(*p);
    }
    return result;
}

BOOL IsHexText(LPCTSTR lpszText)
{
    if (lpszText == nullptr)
        return TRUE;
    for (const char* p = lpszText; *p != '\0'; ++p) {
        if (std::isxdigit(static_cast<unsigned char>(*p)) == 0)
            return FALSE;
    }
    return TRUE;
}

BOOL IsSameText(LPCTSTR lpszA, LPCTSTR lpszB)
{
    if (lpszA == nullptr || lpszB == nullptr)
        return lpszA == lpszB ? TRUE : FALSE;
    return std::strcmp(lpszA, lpszB) == 0 ? TRUE : FALSE;
}
