#include "drivers/instruments/lab/LabResultRegisters.h"

#include "core/CParser.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

using namespace labresult;

double MakeTimeCode()
{
    const CString text = CTime::GetCurrentTime().Format("%y%m%d%H.%M");
    double dCode = 0.0;
    if (!ScanFloat(text, dCode, FALSE))
        return -1.0;
    return dCode;
}

void ResetResultRegisters(CModbusRegArray& regs, CTime time, double dValue, DWORD dwStatus)
{
    for (int i = 0; i < regs.GetSize(); ++i) {
        CModbusReg* pReg = regs.GetAt(i);
        pReg->m_Value.Set(time, dValue);
        pReg->m_Value.SetStatus(dwStatus);
    }
}

void StartResultRegisters(CModbusRegArray& regs, CTime time, double dValue, DWORD dwStatus)
{
    ResetResultRegisters(regs, time, dValue, dwStatus);
    const double dTimeCode = MakeTimeCode();
    for (int i = 0; i < regs.GetSize(); ++i) {
        CModbusReg* pReg = regs.GetAt(i);
        if (pReg->m_dwParmNID == kDateTimeNID || pReg->m_dwParmNID == kDateTimeNID2) {
            pReg->m_Value.SetValue(dTimeCode);
            pReg->m_Value.ClearInvalid();
            pReg->m_Value.ClearDisabled();
        }
    }
}

void StoreResultValue(CModbusReg& reg, CTime time, double dValue)
{
    reg.m_Value.ClearInvalid();
    reg.m_Value.ClearDisabled();
    reg.m_Value.Set(time, dValue);
}

void MarkResultError(CModbusReg& reg, CTime time)
{
    reg.m_Value.Set(time, kBadValue);
    reg.m_Value.SetStatus(kBadStatus);
}

namespace {

CString Replaced(CString text, char chOld, char chNew)
{
    text.Replace(chOld, chNew);
    return text;
}

bool NameMatches(const CString& reportName, const CString& regName)
{
    const CString variants[] = {
        regName,
        Replaced(regName, ' ', '_'),
        Replaced(regName, ' ', '-'),
        Replaced(regName, '_', ' '),
        Replaced(regName, '-', ' '),
    };
    for (const CString& variant : variants) {
        if (reportName.CompareNoCase(variant) == 0)
            return true;
    }
    return false;
}

CString RegisterName(const CModbusReg& reg)
{
    if (!reg.m_strCustName.IsEmpty())
        return reg.m_strCustName;
    return GetParmDB().GetNIDGroupName(reg.m_dwParmNID);
}

}  // namespace

int MatchCompoundName(const CModbusRegArray& regs, const CString& reportName)
{
    CString name = reportName;
    name.Trim(" ");
    for (int i = 0; i < regs.GetSize(); ++i) {
        const CString regName = RegisterName(*regs.GetAt(i));
        // A register without any name matches nothing, not an empty field.
        if (!regName.IsEmpty() && NameMatches(name, regName)) {
            Diag("Found matching compound name '%s'.", name);
            return i;
        }
    }
    Diag("No matching compound name '%s'.", name);
    return -1;
}

BOOL TakeField(CParser& parser, int nField, CString& field)
{
    const CParseToken* pToken = nullptr;
    for (int i = 1; i <= nField; ++i) {
        if (i > 1 && parser.IsEnd())
            return FALSE;
        pToken = parser.GetNextField();
        if (pToken == nullptr)
            return FALSE;
    }
    field = pToken->m_szText;
    return TRUE;
}

BOOL TakeToken(CParser& parser, int nToken, CString& token)
{
    const CParseToken* pToken = nullptr;
    for (int i = 1; i <= nToken; ++i) {
        pToken = parser.GetNextToken();
        if (pToken == nullptr)
            return FALSE;
    }
    // The text's end gives one empty token before the parser stops.
    if (pToken->m_szText[0] == '\0' && parser.IsEnd())
        return FALSE;
    token = pToken->m_szText;
    return TRUE;
}

ClockHalf FindClockHalf(const CString& lowerText)
{
    if (lowerText.Find("am", 1) > 0)
        return ClockHalf::AM;
    if (lowerText.Find("pm", 1) > 0)
        return ClockHalf::PM;
    return ClockHalf::None;
}

namespace {

bool InRange(int n, int nMin, int nMax, const char* message)
{
    if (n >= nMin && n <= nMax)
        return true;
    Diag(message, n);
    return false;
}

bool ApplyClockHalf(int& nHour, ClockHalf half)
{
    if (half == ClockHalf::None)
        return true;
    if (nHour > 12) {
        Diag("Bad hour: %d", nHour);
        return false;
    }
    if (half == ClockHalf::AM && nHour == 12)
        nHour = 0;
    else if (half == ClockHalf::PM && nHour < 12)
        nHour += 12;
    return true;
}

bool CheckYear(int& nYear, YearRule rule)
{
    if (rule == YearRule::TwoDigits) {
        if (!InRange(nYear, 0, 99, "Bad year: %d"))
            return false;
        nYear += 2000;
        return true;
    }
    if (nYear >= 0 && nYear < 100)
        nYear += 2000;
    return InRange(nYear, 1970, 2038, "Bad year: %d");
}

}  // namespace

std::optional<CTime> MakeReportTime(CReportClock c, YearRule rule, ClockHalf half)
{
    if (!InRange(c.nMonth, 1, 12, "Bad month: %d") || !InRange(c.nDay, 1, 31, "Bad date: %d") ||
        !CheckYear(c.nYear, rule) || !InRange(c.nHour, 0, 23, "Bad hour: %d") || !ApplyClockHalf(c.nHour, half) ||
        !InRange(c.nMinute, 0, 59, "Bad minute: %d") || !InRange(c.nSecond, 0, 59, "Bad second: %d"))
        return std::nullopt;
    return CTime(c.nYear, c.nMonth, c.nDay, c.nHour, c.nMinute, c.nSecond);
}

namespace {

bool IsBlank(char ch)
{
    return std::isspace(static_cast<unsigned char>(ch)) != 0;
}

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// One "%d" with an optional width (0: none); advances text past it.
bool ScanOneInt(const char*& text, int nWidth, int& nValue)
{
    while (IsBlank(*text))
        ++text;
    const char* p = text;
    int nLeft = nWidth > 0 ? nWidth : INT_MAX;
    bool bNegative = false;
    if ((*p == '-' || *p == '+') && nLeft > 1) {
        bNegative = *p == '-';
        ++p;
        --nLeft;
    }
    if (!IsDigit(*p))
        return false;
    long long llValue = 0;
    while (nLeft > 0 && IsDigit(*p)) {
        if (llValue <= INT_MAX)
            llValue = llValue * 10 + (*p - '0');
        ++p;
        --nLeft;
    }
    if (llValue > INT_MAX)
        llValue = INT_MAX;
    nValue = static_cast<int>(bNegative ? -llValue : llValue);
    text = p;
    return true;
}

}  // namespace

int ScanInts(const char* text, const char* pattern, int* pNumbers, int nMax, const char** ppEnd)
{
    int nRead = 0;
    bool bMatched = true;
    while (*pattern != '\0' && bMatched) {
        if (*pattern == '%') {
            ++pattern;
            int nWidth = 0;
            while (IsDigit(*pattern))
                nWidth = nWidth * 10 + (*pattern++ - '0');
            bMatched = *pattern == 'd' && nRead < nMax && ScanOneInt(text, nWidth, pNumbers[nRead]);
            if (bMatched) {
                ++pattern;
                ++nRead;
            }
        } else if (IsBlank(*pattern)) {
            while (IsBlank(*text))
                ++text;
            ++pattern;
        } else {
            bMatched = *text == *pattern;
            if (bMatched) {
                ++text;
                ++pattern;
            }
        }
    }
    if (ppEnd != nullptr)
        *ppEnd = text;
    return nRead;
}

BOOL ScanFloat(const char* text, double& dValue, BOOL bSingle)
{
    if (text == nullptr)
        return FALSE;
    while (IsBlank(*text))
        ++text;
    // Only a decimal number: strtod would also take "nan", "inf" and hex.
    const char* p = text;
    if (*p == '-' || *p == '+')
        ++p;
    if (!IsDigit(*p) && !(*p == '.' && IsDigit(p[1])))
        return FALSE;
    char* pEnd = nullptr;
    const double d = std::strtod(text, &pEnd);
    if (pEnd == text || !std::isfinite(static_cast<float>(d)))
        return FALSE;
    dValue = bSingle ? static_cast<double>(static_cast<float>(d)) : d;
    return TRUE;
}

void WriteLastDataTimestamp(const CModbusRegArray& regs)
{
    if (regs.GetSize() == 0)
        return;
    const CTime last = regs.GetAt(regs.GetSize() - 1)->m_Value.GetTime();
    DiagLine("%s", CString("Last data timestamp: ") + last.Format("%x %X"));
}

std::optional<CTime> MakeCheckedTime(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    if (nYear < 1970 || nYear > 2038 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 ||
        nHour > 23 || nMinute < 0 || nMinute > 59 || nSecond < 0 || nSecond > 59)
        return std::nullopt;
    const CTime time(nYear, nMonth, nDay, nHour, nMinute, nSecond);
    if (time.GetTime() == -1)
        return std::nullopt;
    return time;
}

BOOL ScanWholeNumber(const char* text, double& dValue)
{
    if (text == nullptr)
        return FALSE;
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    double d = 0.0;
    if (!ScanFloat(p, d, FALSE))
        return FALSE;
    char* pEnd = nullptr;
    std::strtod(p, &pEnd);
    while (IsBlank(*pEnd))
        ++pEnd;
    if (*pEnd != '\0')
        return FALSE;
    dValue = d;
    return TRUE;
}
