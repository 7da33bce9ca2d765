#include "settings/ProfileValueText.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ProfileText {

namespace {

const char* SkipBlanks(const char* text)
{
    while (*text != '\0' && std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    return text;
}

// Sign and decimal digits as scanf reads them; the magnitude saturates, the
// callers keep the bits they store.
bool ScanSigned(const char* text, bool& negative, unsigned long long& magnitude)
{
    const char* pos = SkipBlanks(text);
    negative = false;
    if (*pos == '+' || *pos == '-') {
        negative = *pos == '-';
        ++pos;
    }
    if (!std::isdigit(static_cast<unsigned char>(*pos)))
        return false;
    magnitude = 0;
    for (; std::isdigit(static_cast<unsigned char>(*pos)); ++pos) {
        unsigned digit = static_cast<unsigned>(*pos - '0');
        magnitude = magnitude > (ULLONG_MAX - digit) / 10 ? ULLONG_MAX : magnitude * 10 + digit;
    }
    return true;
}

// The remaining text after the first blank, or null when there is none.
const char* AfterFirstBlank(const char* text)
{
    for (const char* pos = text; *pos != '\0'; ++pos)
        if (*pos == ' ')
            return pos + 1;
    return nullptr;
}

// The shared walk of the number lists. Scan(text, index) stores one element
// and tells whether a number was there. Fixed count: every preset element
// must scan; the read succeeds when the text ended exactly on the last one
// (or, with bRepeatLast, whenever all scanned; with bTakeFirst, when the
// text did not end early).
enum class FixedRule { ExactCount, RepeatLast, TakeFirst };

template <class ScanFn, class AppendFn>
bool WalkList(const CString& text, int nPreset, FixedRule rule, ScanFn scan, AppendFn append)
{
    if (text.IsEmpty())
        return false;
    const char* pos = text.GetString();
    if (nPreset > 0) {
        for (int i = 0; i < nPreset; ++i) {
            if (!scan(pos, i))
                return false;
            const char* next = AfterFirstBlank(pos);
            if (next == nullptr) {
                if (rule == FixedRule::RepeatLast)
                    continue; // the next elements take the same number
                return i == nPreset - 1;
            }
            pos = next;
        }
        return rule != FixedRule::ExactCount;
    }
    while (append(pos)) {
        const char* next = AfterFirstBlank(pos);
        if (next == nullptr)
            break;
        pos = next;
    }
    return true;
}

} // namespace

bool ScanInt(const char* text, int& value)
{
    bool negative = false;
    unsigned long long magnitude = 0;
    if (!ScanSigned(text, negative, magnitude))
        return false;
    auto bits = static_cast<unsigned>(magnitude);
    value = static_cast<int>(negative ? 0u - bits : bits);
    return true;
}

bool ScanDWord(const char* text, DWORD& value)
{
    bool negative = false;
    unsigned long long magnitude = 0;
    if (!ScanSigned(text, negative, magnitude))
        return false;
    auto bits = static_cast<DWORD>(magnitude);
    value = negative ? 0u - bits : bits;
    return true;
}

bool ScanLong(const char* text, LONG& value)
{
    bool negative = false;
    unsigned long long magnitude = 0;
    if (!ScanSigned(text, negative, magnitude))
        return false;
    if (negative ? magnitude > 2147483648ull : magnitude > 2147483647ull)
        return false;
    value = negative ? static_cast<LONG>(-static_cast<long long>(magnitude)) : static_cast<LONG>(magnitude);
    return true;
}

bool ScanFloat(const char* text, float& value)
{
    const char* start = SkipBlanks(text);
    char* end = nullptr;
    float scanned = std::strtof(start, &end);
    if (end == start)
        return false;
    value = scanned;
    return true;
}

bool ParseWordList(const CString& text, CWordArray& values)
{
    int nPreset = values.GetSize();
    auto scan = [&](const char* pos, int i) {
        int number = 0;
        if (!ScanInt(pos, number))
            return false;
        values[i] = static_cast<WORD>(number);
        return true;
    };
    auto append = [&](const char* pos) {
        int number = 0;
        if (!ScanInt(pos, number))
            return false;
        values.Add(static_cast<WORD>(number));
        return true;
    };
    return WalkList(text, nPreset, FixedRule::RepeatLast, scan, append);
}

bool ParseDWordList(const CString& text, CDWordArray& values, bool bTakeFirst)
{
    int nPreset = values.GetSize();
    auto scan = [&](const char* pos, int i) {
        DWORD number = 0;
        if (!ScanDWord(pos, number))
            return false;
        values[i] = number;
        return true;
    };
    auto append = [&](const char* pos) {
        DWORD number = 0;
        if (!ScanDWord(pos, number))
            return false;
        values.Add(number);
        return true;
    };
    return WalkList(text, nPreset, bTakeFirst ? FixedRule::TakeFirst : FixedRule::ExactCount, scan, append);
}

bool ParseDoubleList(const CString& text, CArray<double, double>& values)
{
    int nPreset = values.GetSize();
    auto scan = [&](const char* pos, int i) {
        float number = 0;
        if (!ScanFloat(pos, number))
            return false;
        values[i] = number;
        return true;
    };
    auto append = [&](const char* pos) {
        float number = 0;
        if (!ScanFloat(pos, number))
            return false;
        values.Add(number);
        return true;
    };
    return WalkList(text, nPreset, FixedRule::ExactCount, scan, append);
}

bool ParseStringList(const CString& text, CStringArray& values)
{
    if (text.IsEmpty())
        return false;
    int nPreset = values.GetSize();
    int pos = 0;
    // The next quoted element from pos; false when either quote is missing.
    auto next = [&](CString& element) {
        int open = text.Find('"', pos);
        if (open < 0)
            return false;
        int close = text.Find('"', open + 1);
        if (close < 0)
            return false;
        element = text.Mid(open + 1, close - open - 1);
        pos = close + 1;
        return true;
    };
    CString element;
    if (nPreset > 0) {
        for (int i = 0; i < nPreset; ++i) {
            if (!next(element))
                return false;
            values[i] = element;
        }
        return true;
    }
    while (next(element))
        values.Add(element);
    return true;
}

CString FormatFloat(float value)
{
    CString text;
    text.Format("%f", static_cast<double>(value));
    if (std::isnan(value) || std::strtof(text.GetString(), nullptr) == value)
        return text;
    text.Format("%.9g", static_cast<double>(value));
    return text;
}

} // namespace ProfileText
