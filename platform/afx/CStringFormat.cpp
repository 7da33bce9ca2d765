// The printf engine behind CString::Format. It walks the format itself and
// renders each conversion from the argument that was really passed, so a
// format taken from settings or a file can never make it read a missing
// argument or treat a number as a string pointer.
//
// Rules:
// - Integers of any width print under %d %i %u %o %x %X %c; doubles under
//   %f %e %g %a (and their capitals). Each is converted to the other kind
//   when a conversion asks for it; a double given to an integer conversion
//   is truncated toward zero.
// - %s takes CString, std::string, a char or BYTE pointer (null prints
//   "(null)"), a char or BYTE array (read no further than its size) or a
//   char; a number given to %s prints as its decimal text.
// - The Microsoft size prefixes I64, I32, I, l, ll, h, hh, L, w are accepted;
//   h and hh narrow an integer, the others leave its own width.
// - %n is never honoured. A conversion whose argument is missing or cannot
//   be rendered (a string under %d, say) is written out as it stands in the
//   format; a refused argument is still consumed so later ones stay in place.
// - Exponents have at least three digits (1.5e+003), the form stored files
//   and device peers of this system were written with.

#include "platform/afx/CString.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Field widths and precisions beyond this are clamped: a hostile format such
// as "%999999999d" must not allocate gigabytes.
constexpr int kMaxField = 4096;

enum class SizePrefix { None, Short, Char, Wide };

struct Conversion {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zero = false;
    int width = 0;
    int precision = -1; // -1: none given
    SizePrefix size = SizePrefix::None;
    char conversion = '\0';
};

struct ArgCursor {
    const AfxFormatArg* args;
    std::size_t count;
    std::size_t next = 0;

    const AfxFormatArg* Take()
    {
        if (next >= count)
            return nullptr;
        return &args[next++];
    }
};

bool IsIntegerConversion(char c)
{
    return std::strchr("diuoxX", c) != nullptr;
}

bool IsFloatConversion(char c)
{
    return std::strchr("fFeEgGaA", c) != nullptr;
}

bool IsKnownConversion(char c)
{
    return c != '\0' && std::strchr("diuoxXcCsSfFeEgGaApn", c) != nullptr;
}

bool IsIntegerKind(const AfxFormatArg& a)
{
    return a.kind == AfxFormatArg::Kind::Signed || a.kind == AfxFormatArg::Kind::Unsigned ||
           a.kind == AfxFormatArg::Kind::Character;
}

unsigned long long MaskToBytes(unsigned long long value, unsigned bytes)
{
    if (bytes == 0 || bytes >= sizeof(unsigned long long))
        return value;
    return value & ((1ULL << (8 * bytes)) - 1);
}

long long SignExtend(unsigned long long value, unsigned bytes)
{
    if (bytes == 0 || bytes >= sizeof(long long))
        return static_cast<long long>(value);
    const unsigned long long signBit = 1ULL << (8 * bytes - 1);
    value = MaskToBytes(value, bytes);
    return static_cast<long long>((value ^ signBit) - signBit);
}

int ClampField(long long v)
{
    return static_cast<int>(std::min<long long>(v, kMaxField));
}

// ---------------------------------------------------------------------------
// Parsing

const char* ParseFlags(const char* p, Conversion& conv)
{
    for (;; ++p) {
        switch (*p) {
        case '-': conv.left = true; break;
        case '+': conv.plus = true; break;
        case ' ': conv.space = true; break;
        case '#': conv.alternate = true; break;
        case '0': conv.zero = true; break;
        default: return p;
        }
    }
}

const char* ParseNumber(const char* p, int& value)
{
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = std::min<long long>(v * 10 + (*p - '0'), kMaxField);
        ++p;
    }
    value = static_cast<int>(v);
    return p;
}

// A '*' takes its value from an integer argument. False when there is none.
bool TakeStarValue(ArgCursor& cursor, long long& value)
{
    const AfxFormatArg* arg = cursor.Take();
    if (arg == nullptr || !IsIntegerKind(*arg))
        return false;
    value = arg->kind == AfxFormatArg::Kind::Unsigned ? SignExtend(arg->u, arg->bytes) : arg->i;
    return true;
}

const char* ParseSizePrefix(const char* p, Conversion& conv)
{
    if (std::strncmp(p, "I64", 3) == 0 || std::strncmp(p, "I32", 3) == 0)
        return p + 3;
    if (p[0] == 'h' && p[1] == 'h') {
        conv.size = SizePrefix::Char;
        return p + 2;
    }
    if (p[0] == 'l' && p[1] == 'l')
        return p + 2;
    switch (*p) {
    case 'h': conv.size = SizePrefix::Short; return p + 1;
    case 'w': conv.size = SizePrefix::Wide; return p + 1;
    case 'I': case 'l': case 'L': case 'j': case 'z': case 't': return p + 1;
    default: return p;
    }
}

// ---------------------------------------------------------------------------
// Rendering

std::string FormatWithC(const std::string& cFormat, auto value)
{
    char small[128];
    const int needed = std::snprintf(small, sizeof small, cFormat.c_str(), value);
    if (needed < 0)
        return std::string();
    if (static_cast<std::size_t>(needed) < sizeof small)
        return std::string(small, static_cast<std::size_t>(needed));
    std::vector<char> big(static_cast<std::size_t>(needed) + 1);
    std::snprintf(big.data(), big.size(), cFormat.c_str(), value);
    return std::string(big.data(), static_cast<std::size_t>(needed));
}

std::string CFormatHead(const Conversion& conv, bool withWidth, bool signFlags, bool alternate)
{
    std::string f = "%";
    if (conv.left)
        f += '-';
    if (signFlags && conv.plus)
        f += '+';
    if (signFlags && conv.space)
        f += ' ';
    if (alternate && conv.alternate)
        f += '#';
    if (conv.zero)
        f += '0';
    if (withWidth && conv.width > 0)
        f += std::to_string(conv.width);
    if (conv.precision >= 0)
        f += '.' + std::to_string(conv.precision);
    return f;
}

// Pads to the field width; zeros go after a sign or a 0x prefix.
std::string Pad(std::string body, const Conversion& conv, bool zeroAllowed)
{
    if (conv.width <= 0 || body.size() >= static_cast<std::size_t>(conv.width))
        return body;
    const std::size_t fill = static_cast<std::size_t>(conv.width) - body.size();
    if (conv.left)
        return body + std::string(fill, ' ');
    if (!conv.zero || !zeroAllowed)
        return std::string(fill, ' ') + body;
    std::size_t at = 0;
    if (at < body.size() && (body[at] == '-' || body[at] == '+' || body[at] == ' '))
        ++at;
    if (at + 1 < body.size() && body[at] == '0' && (body[at + 1] == 'x' || body[at + 1] == 'X'))
        at += 2;
    body.insert(at, fill, '0');
    return body;
}

void WidenExponent(std::string& body)
{
    const std::size_t e = body.find_last_of("eE");
    if (e == std::string::npos || e + 2 >= body.size())
        return;
    if (body[e + 1] != '+' && body[e + 1] != '-')
        return;
    if (body.size() - (e + 2) == 2)
        body.insert(e + 2, 1, '0');
}

bool RenderInteger(const Conversion& conv, const AfxFormatArg& arg, std::string& out)
{
    unsigned long long bits = 0;
    unsigned bytes = arg.bytes;
    switch (arg.kind) {
    case AfxFormatArg::Kind::Signed:
    case AfxFormatArg::Kind::Unsigned:
    case AfxFormatArg::Kind::Character:
        bits = arg.u;
        break;
    case AfxFormatArg::Kind::Pointer:
        bits = reinterpret_cast<std::uintptr_t>(arg.p);
        bytes = sizeof(void*);
        break;
    case AfxFormatArg::Kind::Floating: {
        if (!std::isfinite(arg.d))
            return false;
        const double t = std::trunc(arg.d);
        const long long v = t >= 9.2e18 ? LLONG_MAX : t <= -9.2e18 ? LLONG_MIN : static_cast<long long>(t);
        bits = static_cast<unsigned long long>(v);
        bytes = sizeof(long long);
        break;
    }
    default:
        return false;
    }
    if (conv.size == SizePrefix::Short)
        bytes = std::min(bytes, 2u);
    if (conv.size == SizePrefix::Char)
        bytes = std::min(bytes, 1u);

    const char c = conv.conversion;
    if (c == 'd' || c == 'i') {
        out += FormatWithC(CFormatHead(conv, true, true, false) + "lld", SignExtend(bits, bytes));
        return true;
    }
    out += FormatWithC(CFormatHead(conv, true, false, true) + "ll" + c, MaskToBytes(bits, bytes));
    return true;
}

bool RenderFloat(const Conversion& conv, const AfxFormatArg& arg, std::string& out)
{
    double value = 0.0;
    switch (arg.kind) {
    case AfxFormatArg::Kind::Floating: value = arg.d; break;
    case AfxFormatArg::Kind::Signed:
    case AfxFormatArg::Kind::Character: value = static_cast<double>(SignExtend(arg.u, arg.bytes)); break;
    case AfxFormatArg::Kind::Unsigned: value = static_cast<double>(arg.u); break;
    default: return false;
    }
    const char c = conv.conversion;
    std::string body = FormatWithC(CFormatHead(conv, false, true, true) + c, value);
    if (c != 'a' && c != 'A')
        WidenExponent(body);
    out += Pad(std::move(body), conv, std::isfinite(value));
    return true;
}

std::string NumberText(const AfxFormatArg& arg)
{
    switch (arg.kind) {
    case AfxFormatArg::Kind::Signed: return std::to_string(SignExtend(arg.u, arg.bytes));
    case AfxFormatArg::Kind::Unsigned: return std::to_string(arg.u);
    case AfxFormatArg::Kind::Floating: {
        std::string text = FormatWithC("%g", arg.d);
        WidenExponent(text);
        return text;
    }
    default: return std::string();
    }
}

bool RenderString(const Conversion& conv, const AfxFormatArg& arg, std::string& out)
{
    std::string text;
    switch (arg.kind) {
    case AfxFormatArg::Kind::String:
        text = arg.nullString ? std::string("(null)") : std::string(arg.s.substr(0, arg.s.find('\0')));
        break;
    case AfxFormatArg::Kind::Character:
        text.assign(1, static_cast<char>(arg.u));
        break;
    case AfxFormatArg::Kind::Signed:
    case AfxFormatArg::Kind::Unsigned:
    case AfxFormatArg::Kind::Floating:
        text = NumberText(arg);
        break;
    default:
        return false;
    }
    if (conv.precision >= 0 && text.size() > static_cast<std::size_t>(conv.precision))
        text.resize(static_cast<std::size_t>(conv.precision));
    out += Pad(std::move(text), conv, false);
    return true;
}

bool RenderChar(const Conversion& conv, const AfxFormatArg& arg, std::string& out)
{
    if (!IsIntegerKind(arg))
        return false;
    const char ch = static_cast<char>(arg.u & 0xFF);
    // A NUL would cut the text short for every C-string consumer.
    std::string text = ch == '\0' ? std::string() : std::string(1, ch);
    out += Pad(std::move(text), conv, false);
    return true;
}

bool RenderPointer(const Conversion& conv, const AfxFormatArg& arg, std::string& out)
{
    unsigned long long value = 0;
    switch (arg.kind) {
    case AfxFormatArg::Kind::Pointer: value = reinterpret_cast<std::uintptr_t>(arg.p); break;
    case AfxFormatArg::Kind::String: value = reinterpret_cast<std::uintptr_t>(arg.nullString ? nullptr : arg.s.data()); break;
    case AfxFormatArg::Kind::Signed:
    case AfxFormatArg::Kind::Unsigned: value = MaskToBytes(arg.u, arg.bytes); break;
    default: return false;
    }
    std::string text = FormatWithC("%0" + std::to_string(2 * sizeof(void*)) + "llX", value);
    out += Pad(std::move(text), conv, false);
    return true;
}

bool Render(const Conversion& conv, const AfxFormatArg& arg, std::string& out)
{
    const char c = conv.conversion;
    if (IsIntegerConversion(c))
        return RenderInteger(conv, arg, out);
    if (IsFloatConversion(c))
        return RenderFloat(conv, arg, out);
    if (c == 's' || c == 'S')
        return RenderString(conv, arg, out);
    if (c == 'c' || c == 'C')
        return RenderChar(conv, arg, out);
    if (c == 'p')
        return RenderPointer(conv, arg, out);
    return false; // %n
}

// Handles one conversion starting at the '%'; returns where the text goes on.
const char* FormatOne(const char* start, ArgCursor& cursor, std::string& out)
{
    const char* p = start + 1;
    if (*p == '%') {
        out += '%';
        return p + 1;
    }
    Conversion conv;
    bool usable = true;
    p = ParseFlags(p, conv);
    if (*p == '*') {
        ++p;
        long long w = 0;
        usable = TakeStarValue(cursor, w) && usable;
        conv.left = conv.left || w < 0;
        conv.width = ClampField(w < 0 ? -w : w);
    } else {
        p = ParseNumber(p, conv.width);
    }
    if (*p == '.') {
        ++p;
        conv.precision = 0;
        if (*p == '*') {
            ++p;
            long long prec = 0;
            usable = TakeStarValue(cursor, prec) && usable;
            conv.precision = prec < 0 ? -1 : ClampField(prec);
        } else {
            p = ParseNumber(p, conv.precision);
        }
    }
    p = ParseSizePrefix(p, conv);
    conv.conversion = *p;
    if (conv.conversion == '\0') {
        out.append(start, p); // the format ends inside a conversion
        return p;
    }
    ++p;
    if (!IsKnownConversion(conv.conversion)) {
        out.append(start, p);
        return p;
    }
    const AfxFormatArg* arg = cursor.Take();
    if (!usable || arg == nullptr || !Render(conv, *arg, out))
        out.append(start, p);
    return p;
}

} // namespace

std::string AfxFormatArgList(const char* format, const AfxFormatArg* args, std::size_t count)
{
    std::string out;
    if (format == nullptr)
        return out;
    ArgCursor cursor{args, count};
    const char* p = format;
    while (*p != '\0') {
        const char* percent = std::strchr(p, '%');
        if (percent == nullptr) {
            out.append(p);
            break;
        }
        out.append(p, percent);
        p = FormatOne(percent, cursor, out);
    }
    return out;
}
