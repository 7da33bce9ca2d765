#include "model/OXValueParse.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <string_view>

namespace {

std::string_view TrimBlanks(LPCTSTR lpszText)
{
    std::string_view text = lpszText != nullptr ? std::string_view(lpszText) : std::string_view();
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool ParseIntView(std::string_view text, int& nValue)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    nValue = n;
    return true;
}

template <class T>
bool ParseRealView(std::string_view text, T& value)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    T v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    value = v;
    return true;
}

} // namespace

bool ParseOXInt(LPCTSTR lpszText, int& nValue)
{
    return ParseIntView(TrimBlanks(lpszText), nValue);
}

bool ParseOXHex(LPCTSTR lpszText, int nMaxDigits, DWORD& dwValue)
{
    std::string_view text = TrimBlanks(lpszText);
    if (text.size() < 3 || text[0] != '0' || text[1] != 'x')
        return false;
    text.remove_prefix(2);
    if (text.size() > static_cast<size_t>(nMaxDigits))
        return false;
    DWORD v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    dwValue = v;
    return true;
}

bool ParseOXFloat(LPCTSTR lpszText, float& fValue)
{
    return ParseRealView(TrimBlanks(lpszText), fValue);
}

bool ParseOXDouble(LPCTSTR lpszText, double& fValue)
{
    return ParseRealView(TrimBlanks(lpszText), fValue);
}

bool ParseOXVersion(LPCTSTR lpszText, int& nVersion)
{
    std::string_view text = TrimBlanks(lpszText);
    const size_t nDot = text.find('.');
    if (nDot == std::string_view::npos)
        return false;
    int nMajor = 0;
    int nMinor = 0;
    if (!ParseIntView(text.substr(0, nDot), nMajor) || !ParseIntView(text.substr(nDot + 1), nMinor))
        return false;
    if (nMajor < 0 || nMinor < 0 || nMinor > 99 || nMajor > 1000000)
        return false;
    nVersion = nMajor * 100 + nMinor;
    return true;
}

bool ParseOXDate(LPCTSTR lpszText, int& nYear, int& nMonth, int& nDay)
{
    std::string_view text = TrimBlanks(lpszText);
    const size_t nSlash1 = text.find('/');
    const size_t nSlash2 = nSlash1 == std::string_view::npos ? nSlash1 : text.find('/', nSlash1 + 1);
    if (nSlash2 == std::string_view::npos)
        return false;
    int y = 0;
    int m = 0;
    int d = 0;
    if (!ParseIntView(text.substr(0, nSlash1), y) || !ParseIntView(text.substr(nSlash1 + 1, nSlash2 - nSlash1 - 1), m) ||
        !ParseIntView(text.substr(nSlash2 + 1), d))
        return false;
    static constexpr int kDaysInMonth[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1970 || y > 2105 || m < 1 || m > 12 || d < 1 || d > kDaysInMonth[m - 1])
        return false;
    const bool bLeap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (m == 2 && d == 29 && !bLeap)
        return false;
    nYear = y;
    nMonth = m;
    nDay = d;
    return true;
}

bool ParseOXIPv4(LPCTSTR lpszText)
{
    std::string_view text = TrimBlanks(lpszText);
    for (int nPart = 0; nPart < 4; ++nPart) {
        const size_t nDot = nPart < 3 ? text.find('.') : text.size();
        if (nDot == std::string_view::npos)
            return false;
        int n = 0;
        std::string_view part = text.substr(0, nDot);
        if (part.empty() || part.front() == '+' || part.front() == '-' || !ParseIntView(part, n) || n > 255)
            return false;
        text.remove_prefix(nPart < 3 ? nDot + 1 : nDot);
    }
    return text.empty();
}

CString LowerOX(LPCTSTR lpszText)
{
    CString text(lpszText);
    text.MakeLower();
    return text;
}

CString EscapeOXAttribute(LPCTSTR lpszText)
{
    CString out;
    for (const char* p = lpszText != nullptr ? lpszText : ""; *p != '\0'; ++p) {
        switch (*p) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out += *p; break;
        }
    }
    return out;
}
