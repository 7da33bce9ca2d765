#include "core/CParser.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace {

struct Tok {
    std::string text;
    int kind;
    bool operator==(const Tok&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Tok& t)
{
    return os << "{\"" << t.text << "\", " << t.kind << "}";
}

std::vector<Tok> AllTokens(CParser& parser, const std::string& text)
{
    parser.SetString(text.c_str());
    std::vector<Tok> out;
    for (int guard = 0; guard < 64; ++guard) {
        const CParseToken* t = parser.GetNextToken();
        if (t == nullptr)
            break;
        out.push_back({t->m_szText, t->m_nKind});
    }
    return out;
}

std::vector<Tok> Tokens(const std::string& text, char delim = ' ')
{
    CParser parser(1024, delim);
    return AllTokens(parser, text);
}

std::vector<Tok> Fields(const std::string& text, char delim)
{
    CParser parser(1024, delim);
    parser.SetString(text.c_str());
    std::vector<Tok> out;
    while (!parser.IsEnd() && out.size() < 64) {
        const CParseToken* t = parser.GetNextField();
        out.push_back({t->m_szText, t->m_nKind});
    }
    return out;
}

// The first token of a text, for the table of single forms.
Tok First(const std::string& text, char delim)
{
    CParseToken token;
    ParseToken(token, text.c_str(), delim);
    return {token.m_szText, token.m_nKind};
}

struct FormCase {
    const char* text;
    char delim;
    const char* tokenText;
    int kind;
    const char* rest; // what the next token starts from
};

// Names each case by its input, so test listings stay readable and stable.
void PrintTo(const FormCase& c, std::ostream* os)
{
    *os << '"';
    for (const char* p = c.text; *p != '\0'; ++p) {
        if (*p == '\t')
            *os << "\\t";
        else
            *os << *p;
    }
    *os << '"';
}

class TokenForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(TokenForms, KindTextAndPosition)
{
    const FormCase& c = GetParam();
    CParseToken token;
    const char* next = ParseToken(token, c.text, c.delim);
    EXPECT_STREQ(token.m_szText, c.tokenText) << "input '" << c.text << "'";
    EXPECT_EQ(token.m_nKind, c.kind) << "input '" << c.text << "'";
    EXPECT_STREQ(next, c.rest) << "input '" << c.text << "'";
}

// The rules by first character and the borderline number forms.
INSTANTIATE_TEST_SUITE_P(
    Tokenizer, TokenForms,
    ::testing::Values(
        // integers
        FormCase{"42", ' ', "42", TOKEN_INTEGER, ""},
        FormCase{"-17 x", ' ', "-17", TOKEN_INTEGER, " x"},
        FormCase{"+5", ' ', "+5", TOKEN_INTEGER, ""},
        FormCase{"-", ' ', "-", TOKEN_INTEGER, ""},        // lone sign
        FormCase{".", ' ', ".", TOKEN_INTEGER, ""},        // lone point
        FormCase{".5", ' ', ".5", TOKEN_INTEGER, ""},      // point then digits
        FormCase{"12,3", ',', "12", TOKEN_INTEGER, ",3"},
        FormCase{"12  ,3", ',', "12  ", TOKEN_INTEGER, ",3"}, // keeps its blanks
        // reals
        FormCase{"4.5", ' ', "4.5", TOKEN_REAL, ""},
        FormCase{"5.", ' ', "5.", TOKEN_REAL, ""},
        FormCase{"-1.5e-3 z", ' ', "-1.5e-3", TOKEN_REAL, " z"},
        FormCase{"2E5", ' ', "2E5", TOKEN_REAL, ""},
        FormCase{"1.5E+2", ' ', "1.5E+2", TOKEN_REAL, ""},
        FormCase{"1.5 ,2", ',', "1.5 ", TOKEN_OTHER, ",2"},   // real then blanks
        FormCase{"12 ab,c", ',', "12 ab", TOKEN_OTHER, ",c"},
        FormCase{"3.25\tx", '\t', "3.25", TOKEN_REAL, "\tx"},
        FormCase{"3 abc\tx", '\t', "3 abc", TOKEN_REAL, "\tx"}, // tab: real whatever it holds
        // broken numbers
        FormCase{"1.2.3", ' ', "1.2.3", TOKEN_OTHER, ""},
        FormCase{"12abc", ' ', "12abc", TOKEN_OTHER, ""},
        FormCase{"1e", ' ', "1e", TOKEN_NONE, ""},
        FormCase{"1.5Ex", ' ', "1.5E", TOKEN_NONE, "x"},
        // hexadecimal
        FormCase{"0x1F", ' ', "0x1F", TOKEN_HEX, ""},
        FormCase{"0x1Fg", ' ', "0x1F", TOKEN_HEX, "g"},
        FormCase{"0X1F", ' ', "0X1F", TOKEN_OTHER, ""},
        // identifiers
        FormCase{"Rate=4", ' ', "Rate", TOKEN_IDENT, "=4"},
        FormCase{"_a1:b.c d", ' ', "_a1:b.c", TOKEN_IDENT, " d"},
        FormCase{"a-b", ' ', "a", TOKEN_IDENT, "-b"},
        FormCase{"Name with blanks\tx", '\t', "Name with blanks", TOKEN_IDENT, "\tx"},
        // punctuation
        FormCase{"= 4", ' ', "=", TOKEN_EQUAL, " 4"},
        FormCase{"\"a b\" c", ' ', "a b", TOKEN_STRING, " c"},
        FormCase{"\"\"x", ' ', "", TOKEN_STRING, "x"},
        FormCase{"\"open", ' ', "open", TOKEN_STRING, ""},  // unterminated
        FormCase{"[Sect 1] x", ' ', "Sect 1", TOKEN_BRACKET, " x"},
        FormCase{"[open", ' ', "open", TOKEN_BRACKET, ""},
        FormCase{"#a,b c", ',', "#a,b", TOKEN_OTHER, " c"}, // runs to a blank, not to the delimiter
        // question
        FormCase{"?", ' ', "?", TOKEN_QUESTION, ""},
        FormCase{"? x", ' ', "?", TOKEN_QUESTION, " x"},
        FormCase{"?Rate x", ' ', "?Rate", TOKEN_QUESTION, " x"},
        FormCase{"?12", ' ', "?12", TOKEN_QUESTION, ""},
        FormCase{"?=", ' ', "=", TOKEN_QUESTION, ""},
        // delimiters and the end
        FormCase{"  ,  7", ',', "7", TOKEN_INTEGER, ""},
        FormCase{", ,7", ',', "", TOKEN_OTHER, ",7"},
        FormCase{"   ", ' ', "", TOKEN_OTHER, ""}));

TEST(Tokenizer, BlanksAroundEqualsDoNotMatter)
{
    const std::vector<Tok> expected{{"Rate", TOKEN_IDENT}, {"=", TOKEN_EQUAL}, {"4", TOKEN_INTEGER}};
    EXPECT_EQ(Tokens("Rate = 4"), expected);
    EXPECT_EQ(Tokens("Rate=4"), expected);
}

TEST(Tokenizer, TrailingBlanksGiveOneEmptyTokenBeforeTheEnd)
{
    const std::vector<Tok> expected{{"a", TOKEN_IDENT}, {"", TOKEN_OTHER}};
    EXPECT_EQ(Tokens("a   "), expected);
    EXPECT_EQ(Tokens("a"), (std::vector<Tok>{{"a", TOKEN_IDENT}}));
}

TEST(Tokenizer, OverlongTokensAreCutAndUnusable)
{
    for (const std::string& text : {std::string(200, 'w'), "\"" + std::string(150, 's') + "\"",
                                    std::string(128, '7')}) {
        Tok t = First(text, ' ');
        EXPECT_EQ(t.kind, TOKEN_TOO_LONG) << text;
        EXPECT_EQ(t.text.size(), 128u);
    }
    Tok fits = First(std::string(127, 'w'), ' ');
    EXPECT_EQ(fits.kind, TOKEN_IDENT);
    EXPECT_EQ(fits.text.size(), 127u);
    // A "?" counts towards the limit too.
    EXPECT_EQ(First("?" + std::string(127, 'w'), ' ').kind, TOKEN_TOO_LONG);
}

TEST(Tokenizer, EndFlagStopsTokensUntilTheNextLoad)
{
    CParser parser;
    parser.SetString("x");
    ASSERT_NE(parser.GetNextToken(), nullptr);
    EXPECT_TRUE(parser.IsEnd());
    EXPECT_EQ(parser.GetNextToken(), nullptr);
    EXPECT_EQ(parser.GetEnclosed('(', ')'), nullptr);
    parser.SetString("y");
    ASSERT_NE(parser.GetNextToken(), nullptr);
    EXPECT_STREQ(parser.GetToken().m_szText, "y");
}

TEST(Tokenizer, NothingLoadedGivesNoToken)
{
    CParser parser;
    EXPECT_EQ(parser.GetNextToken(), nullptr);
    EXPECT_EQ(parser.GetNextField(), nullptr);
    CMAWSParser maws;
    EXPECT_EQ(maws.GetNextToken(), nullptr);
}

TEST(Tokenizer, BufferGrowsForLongerTexts)
{
    CParser parser(4, ' ');
    std::string longText(3000, 'a');
    longText += " 5";
    ASSERT_TRUE(parser.SetString(longText.c_str()));
    EXPECT_GE(parser.GetBufferSize(), 3003);
    EXPECT_EQ(parser.GetNextToken()->m_nKind, TOKEN_TOO_LONG);
}

TEST(Fields, CommaDelimited)
{
    const std::vector<Tok> expected{{"a", TOKEN_OTHER}, {"", TOKEN_OTHER}, {"b", TOKEN_OTHER}, {"", TOKEN_OTHER}};
    EXPECT_EQ(Fields(",a,,b,", ','), expected);
    EXPECT_EQ(Fields(" 1 ,\"x,y\",3", ','),
              (std::vector<Tok>{{"1 ", TOKEN_OTHER}, {"x,y", TOKEN_STRING}, {"3", TOKEN_OTHER}}));
}

TEST(Fields, TabDelimitedKeepColumns)
{
    EXPECT_EQ(Fields("a\t\tb", '\t'), (std::vector<Tok>{{"a", TOKEN_OTHER}, {"", TOKEN_OTHER}, {"b", TOKEN_OTHER}}));
    // The rest of a quoted column after its closing quote is dropped.
    EXPECT_EQ(Fields("\"q r\"junk\t x", '\t'), (std::vector<Tok>{{"q r", TOKEN_STRING}, {" x", TOKEN_OTHER}}));
    // An overlong column is cut and the next column still comes next.
    std::vector<Tok> cut = Fields(std::string(300, 'z') + "\tnext", '\t');
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].kind, TOKEN_TOO_LONG);
    EXPECT_EQ(cut[1], (Tok{"next", TOKEN_OTHER}));
}

TEST(Fields, UnterminatedQuoteTakesTheRest)
{
    EXPECT_EQ(Fields("1,\"open, still", ','), (std::vector<Tok>{{"1", TOKEN_OTHER}, {"open, still", TOKEN_STRING}}));
}

TEST(Fields, NotStoppedByTheEndFlag)
{
    CParser parser(1024, ',');
    parser.SetString("a");
    EXPECT_STREQ(parser.GetNextField()->m_szText, "a");
    const CParseToken* again = parser.GetNextField();
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->m_szText, "");
    EXPECT_EQ(again->m_nKind, TOKEN_OTHER);
}

TEST(Enclosed, FindsTextBetweenTheCharacters)
{
    CParser parser;
    parser.SetString("val (12.5) rest");
    const CParseToken* t = parser.GetEnclosed('(', ')');
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->m_szText, "12.5");
    EXPECT_EQ(t->m_nKind, TOKEN_ENCLOSED);
    EXPECT_STREQ(parser.GetNextToken()->m_szText, "rest");

    parser.SetString("no open here");
    t = parser.GetEnclosed('<', '>');
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_nKind, TOKEN_NONE);
    EXPECT_TRUE(parser.IsEnd());

    parser.SetString("a <unclosed");
    t = parser.GetEnclosed('<', '>');
    EXPECT_STREQ(t->m_szText, "unclosed");
    EXPECT_EQ(t->m_nKind, TOKEN_NONE);
    EXPECT_TRUE(parser.IsEnd());
}

TEST(TypedGetters, ConvertOrLeaveTheValue)
{
    CParser parser;
    DWORD dw = 7;
    parser.SetString("0x1A 0x 12");
    EXPECT_TRUE(parser.GetHex(dw));
    EXPECT_EQ(dw, 0x1Au);
    EXPECT_FALSE(parser.GetHex(dw)); // "0x" alone does not scan
    EXPECT_EQ(dw, 0x1Au);
    EXPECT_FALSE(parser.GetHex(dw)); // an integer is no hex token; consumed all the same
    EXPECT_TRUE(parser.IsEnd());

    parser.SetString("1A2B ABCD 0x1A");
    EXPECT_TRUE(parser.GetHexDigits(dw));
    EXPECT_EQ(dw, 0x1A2Bu);
    EXPECT_TRUE(parser.GetHexDigits(dw));
    EXPECT_EQ(dw, 0xABCDu);
    EXPECT_FALSE(parser.GetHexDigits(dw));
    EXPECT_EQ(dw, 0xABCDu);

    float f = -1.0f;
    parser.SetString("4 4.5 abc -");
    EXPECT_TRUE(parser.GetFloat(f));
    EXPECT_FLOAT_EQ(f, 4.0f);
    EXPECT_TRUE(parser.GetFloat(f));
    EXPECT_FLOAT_EQ(f, 4.5f);
    EXPECT_FALSE(parser.GetFloat(f));
    EXPECT_FALSE(parser.GetFloat(f)); // lone sign: an integer token that does not scan
    EXPECT_FLOAT_EQ(f, 4.5f);

    parser.SetString("OK ok");
    EXPECT_TRUE(parser.IsNextToken("OK"));
    EXPECT_FALSE(parser.IsNextToken("OK"));
    EXPECT_FALSE(parser.IsNextToken("OK")); // at the end
}

TEST(MAWSParser, NamesStopAtColonsAndTheEndGivesEmptyTokens)
{
    CMAWSParser parser;
    std::vector<Tok> got;
    parser.SetString("T:12.3 -Rh -5 +2.5e1 x");
    for (int i = 0; i < 8; ++i) {
        const CParseToken* t = parser.GetNextToken();
        ASSERT_NE(t, nullptr);
        got.push_back({t->m_szText, t->m_nKind});
    }
    const std::vector<Tok> expected{{"T", TOKEN_IDENT},      {":12.3", TOKEN_OTHER}, {"-Rh", TOKEN_IDENT},
                                    {"-5", TOKEN_INTEGER},   {"+2.5e1", TOKEN_REAL}, {"x", TOKEN_IDENT},
                                    {"", TOKEN_OTHER},       {"", TOKEN_OTHER}};
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(parser.IsEnd());
}

TEST(Tokenizer, NumericTokens)
{
    CParseToken t;
    for (int kind : {TOKEN_INTEGER, TOKEN_REAL}) {
        t.m_nKind = kind;
        EXPECT_TRUE(IsNumericToken(&t));
    }
    for (int kind : {TOKEN_TOO_LONG, TOKEN_NONE, TOKEN_HEX, TOKEN_OTHER}) {
        t.m_nKind = kind;
        EXPECT_FALSE(IsNumericToken(&t));
    }
    EXPECT_FALSE(IsNumericToken(nullptr));
}

} // namespace
