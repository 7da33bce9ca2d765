#include "platform/afx/CString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

template <class... Args>
CString Fmt(const char* format, const Args&... args)
{
    CString s;
    s.Format(format, args...);
    return s;
}

struct Case {
    CString actual;
    const char* expected;
};

void ExpectAll(const Case* cases, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_STREQ(cases[i].actual, cases[i].expected) << "case " << i;
}

enum class Narrow : short { Minus2 = -2 };

TEST(CStringFormatTest, ConversionsAsThe32BitRunTimeWritesThem)
{
    char unterminated[4] = {'w', 'x', 'y', 'z'};
    BYTE reply[3] = {'O', 'K', '!'};
    const DWORD allOnes = 0xFFFFFFFFu;
    const Case cases[] = {
        {Fmt("%d", -1), "-1"},
        {Fmt("%5d|%-5d|%05d", 42, 42, 42), "   42|42   |00042"},
        {Fmt("%+d % d", 5, 5), "+5  5"},
        {Fmt("%u", -1), "4294967295"},
        {Fmt("%d", allOnes), "-1"},
        {Fmt("%ld %lu", LONG(-3), DWORD(4000000000u)), "-3 4000000000"},
        {Fmt("%I64d %I64u", LONGLONG(-1234567890123), std::numeric_limits<ULONGLONG>::max()),
         "-1234567890123 18446744073709551615"},
        {Fmt("%08x %08X %x", -1, 0xABC, LONGLONG(-1)), "ffffffff 00000ABC ffffffffffffffff"},
        {Fmt("%hd %04hx %02hX %hhd", 70000, -2, 0x1234, 300), "4464 fffe 1234 44"},
        {Fmt("%o %#x", 8, 255), "10 0xff"},
        {Fmt("%d %x %d", Narrow::Minus2, Narrow::Minus2, true), "-2 fffe 1"},
        {Fmt("%lf %1.2f %7.2f", 2.5, 3.14159, 3.14159), "2.500000 3.14    3.14"},
        {Fmt("%1.*f|%*d|%-*d|%*d|", 3, 2.0, 4, 7, 3, 7, -3, 7), "2.000|   7|7  |7  |"},
        {Fmt("%e|%1.8e|%E", 1500.0, -0.015, 1e-5), "1.500000e+003|-1.50000000e-002|1.000000E-005"},
        {Fmt("%11.3e|%012.3e|%e", 12346.0, -12346.0, 1e100), " 1.235e+004|-01.235e+004|1.000000e+100"},
        {Fmt("%g %g %le", 1e20, 0.5, 2.0), "1e+020 0.5 2.000000e+000"},
        {Fmt("%s|%5s|%-5s|%.2s", "ab", CString("cd"), std::string("ef"), "ghij"), "ab|   cd|ef   |gh"},
        {Fmt("%S", "wide"), "wide"},
        {Fmt("%c%c%3c", 'a', 66, 'z'), "aB  z"},
        {Fmt("100%%"), "100%"},
        {Fmt("[%s][%.5s]", unterminated, reply), "[wxyz][OK!]"}, // read no further than the array
        {Fmt("%p", reinterpret_cast<void*>(0x1234)), sizeof(void*) == 8 ? "0000000000001234" : "00001234"},
    };
    ExpectAll(cases, std::size(cases));
}

TEST(CStringFormatTest, MismatchedFormatsNeverReadWhatWasNotPassed)
{
    int notWritten = 7;
    int* somePointer = &notWritten;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        // Converted where the meaning is plain.
        {Fmt("%s", 42), "42"},
        {Fmt("%s|%s", -1.5, 'x'), "-1.5|x"},
        {Fmt("%s", static_cast<const char*>(nullptr)), "(null)"},
        {Fmt("%f", 3), "3.000000"},
        {Fmt("%d %d", 2.9, -2.9), "2 -2"},
        {Fmt("%x", 1e300), "7fffffffffffffff"},
        // Refused: the conversion stays as written and the argument is used up.
        {Fmt("%d|%s", "text", "next"), "%d|next"},
        {Fmt("%5.1d|", CString("x")), "%5.1d|"},
        {Fmt("%d", nan), "%d"},
        {Fmt("%c", "str"), "%c"},
        {Fmt("%p", 1.0), "%p"},
        {Fmt("%s", somePointer), "%s"},
        {Fmt("%n|%d", somePointer, 3), "%n|3"},
        // Too few or too many arguments.
        {Fmt("%d and %s", 1), "1 and %s"},
        {Fmt("%d", 1, 2, "extra"), "1"},
        {Fmt("no conversions", 5), "no conversions"},
        {Fmt("%*d", "w", 5), "%*d"},
        {Fmt("%.*f", 2), "%.*f"},
        // Malformed conversions are copied, without using an argument.
        {Fmt("[%l]", 5), "[%l]"},
        {Fmt("%q %qd %d", 1), "%q %qd 1"},
        {Fmt("50%"), "50%"},
        {Fmt("%5", 1), "%5"},
        {Fmt(nullptr, 1), ""},
    };
    ExpectAll(cases, std::size(cases));
    EXPECT_EQ(notWritten, 7);
}

TEST(CStringFormatTest, HugeWidthsAndPrecisionsAreClamped)
{
    EXPECT_EQ(Fmt("%999999999d", 1).GetLength(), 4096);
    EXPECT_EQ(Fmt("%.999999999f", 1.0).GetLength(), 4098);
    EXPECT_EQ(Fmt("%*s", 2000000000, "x").GetLength(), 4096);
}

TEST(CStringFormatTest, ArgumentsMayBeTheTargetItself)
{
    CString s("ab");
    s.Format("%s-%s", s, s);
    EXPECT_STREQ(s, "ab-ab");
    s.AppendFormat("+%d%s", 1, s);
    EXPECT_STREQ(s, "ab-ab+1ab-ab");
    s.Format(s); // its own text as the format, no arguments
    EXPECT_STREQ(s, "ab-ab+1ab-ab");
}

CString ForwardVariadic(const char* format, ...) __attribute__((format(printf, 1, 2)));
CString ForwardVariadic(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    CString s;
    s.FormatV(format, args);
    va_end(args);
    return s;
}

TEST(CStringFormatTest, FormatVForwardsCVariadicArguments)
{
    EXPECT_STREQ(ForwardVariadic("%d-%s-%.2f", 3, "x", 0.75), "3-x-0.75");
}

} // namespace
