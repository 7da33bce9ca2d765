#include "project/DataAlarmExpressionParser.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kMissingOpening = "Expected opening parenthesis,not found!";
constexpr const char* kTooDeep = "Expression nested too deeply!";
// Operator levels a tree may have; deeper texts are refused, so that
// evaluating a damaged or hostile text cannot exhaust the stack.
constexpr int kMaxTreeDepth = 2000;

bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsDelimiter(char c)
{
    switch (c) {
    case '<': case '>': case '=': case '&': case '|': case '(': case ')': case ' ':
        return true;
    default:
        return false;
    }
}

// A minus sign directly before a digit or a point starts a number.
bool IsSignedNumberStart(const std::string& strText)
{
    return strText.size() > 1 && strText[0] == '-' && (IsDigit(strText[1]) || strText[1] == '.');
}

// The number at the front: the first character, every following digit and
// at most one following point (a leading point is not that one).
std::size_t NumberLength(const std::string& strText, std::size_t nStart)
{
    std::size_t n = nStart + 1;
    bool bPoint = false;
    while (n < strText.size()) {
        const char c = strText[n];
        if (c == '.' && !bPoint)
            bPoint = true;
        else if (!IsDigit(c))
            break;
        ++n;
    }
    return n;
}

bool IsComparison(const std::string& strToken)
{
    return strToken == "<=" || strToken == ">=" || strToken == "<" || strToken == ">" || strToken == "=";
}

bool IsUnsignedNumber(const std::string& strToken)
{
    if (IsDigit(strToken[0]))
        return true;
    return strToken[0] == '.' && std::all_of(strToken.begin() + 1, strToken.end(), IsDigit);
}

std::unique_ptr<AlarmExpression> MakeOperator(const std::string& strToken, std::unique_ptr<AlarmExpression> pLeft,
                                              std::unique_ptr<AlarmExpression> pRight)
{
    if (strToken == "&")
        return std::make_unique<AlarmExpressionAnd>(std::move(pLeft), std::move(pRight));
    if (strToken == "|")
        return std::make_unique<AlarmExpressionOr>(std::move(pLeft), std::move(pRight));
    if (strToken == "=")
        return std::make_unique<AlarmExpressionEquals>(std::move(pLeft), std::move(pRight));
    if (strToken == ">")
        return std::make_unique<AlarmExpressionGT>(std::move(pLeft), std::move(pRight));
    if (strToken == ">=")
        return std::make_unique<AlarmExpressionGTE>(std::move(pLeft), std::move(pRight));
    if (strToken == "<")
        return std::make_unique<AlarmExpressionLT>(std::move(pLeft), std::move(pRight));
    return std::make_unique<AlarmExpressionLTE>(std::move(pLeft), std::move(pRight));
}

} // namespace

bool DataAlarmExpressionParser::Parse(const std::string& strText)
{
    m_strPostfix = ToPostfix(strText);
    return true;
}

std::string DataAlarmExpressionParser::NextToken(const std::string& strRemaining)
{
    if (strRemaining.empty())
        return std::string();
    const char c = strRemaining[0];
    switch (c) {
    case ' ': case '&': case '|': case '(': case ')': case '=':
        return std::string(1, c);
    case '<': case '>':
        return strRemaining.size() > 1 && strRemaining[1] == '=' ? strRemaining.substr(0, 2) : std::string(1, c);
    default:
        break;
    }
    if (IsDigit(c) || c == '.')
        return strRemaining.substr(0, NumberLength(strRemaining, 0));
    if (IsSignedNumberStart(strRemaining))
        return strRemaining.substr(0, NumberLength(strRemaining, 1));
    std::size_t n = 1;
    while (n < strRemaining.size() && !IsDelimiter(strRemaining[n]))
        ++n;
    return strRemaining.substr(0, n);
}

void DataAlarmExpressionParser::RemoveToken(std::string& strRemaining, const std::string& strToken)
{
    strRemaining.erase(0, std::min(strToken.size(), strRemaining.size()));
}

DataAlarmExpressionParser::TokenClass DataAlarmExpressionParser::ClassifyToken(const std::string& strToken)
{
    if (strToken.empty())
        return kEmpty;
    if (strToken == "(" || strToken == ")")
        return kParenthesis;
    if (IsComparison(strToken) || strToken == "&" || strToken == "|")
        return kOperator;
    if (IsUnsignedNumber(strToken))
        return kNumber;
    if (IsSignedNumberStart(strToken) && IsUnsignedNumber(strToken.substr(1)))
        return kNumber;
    return kName;
}

bool DataAlarmExpressionParser::HasHigherPrecedence(const std::string& strIncoming, const std::string& strTop)
{
    if (strTop == "(" || strTop == ")")
        return true;
    return IsComparison(strIncoming) && (strTop == "&" || strTop == "|");
}

std::string DataAlarmExpressionParser::ToPostfix(const std::string& strText)
{
    std::string strInput;
    std::copy_if(strText.begin(), strText.end(), std::back_inserter(strInput), [](char c) { return c != ' '; });
    if (strInput.empty())
        return std::string();

    std::string strOutput;
    std::vector<std::string> stack;
    auto popToOutput = [&] {
        strOutput += stack.back();
        strOutput += ' ';
        stack.pop_back();
    };
    while (!strInput.empty()) {
        const std::string strToken = NextToken(strInput);
        const TokenClass nClass = ClassifyToken(strToken);
        RemoveToken(strInput, strToken);
        if (strToken == ")") {
            while (!stack.empty() && stack.back() != "(")
                popToOutput();
            if (stack.empty()) {
                m_strError += kMissingOpening;
                m_bError = true;
                return std::string();
            }
            stack.pop_back();
        } else if (strToken == "(") {
            stack.push_back(strToken);
        } else if (nClass == kNumber || nClass == kName) {
            strOutput += strToken;
            strOutput += ' ';
        } else if (nClass == kOperator) {
            while (!stack.empty() && !HasHigherPrecedence(strToken, stack.back()))
                popToOutput();
            stack.push_back(strToken);
        }
    }
    while (!stack.empty())
        popToOutput();
    return strOutput;
}

std::unique_ptr<AlarmExpression> DataAlarmExpressionParser::BuildTree(const std::string& strPostfix)
{
    m_nodes.clear();
    m_depths.clear();
    m_bMalformed = false;
    if (strPostfix.empty())
        return nullptr;
    std::string strRemaining = strPostfix;
    while (!strRemaining.empty() && !m_bMalformed) {
        const std::string strToken = NextToken(strRemaining);
        RemoveToken(strRemaining, strToken);
        PushPostfixToken(strToken);
    }
    // One finished operator node and nothing else: a bare operand, two
    // operands without an operator, or an operator without its operands is
    // no condition.
    std::unique_ptr<AlarmExpression> pTree;
    if (!m_bMalformed && m_nodes.size() == 1 && m_nodes.back()->GetLeft() != nullptr)
        pTree = std::move(m_nodes.back());
    m_nodes.clear();
    m_depths.clear();
    return pTree;
}

void DataAlarmExpressionParser::PushPostfixToken(const std::string& strToken)
{
    const TokenClass nClass = ClassifyToken(strToken);
    if (nClass == kNumber) {
        m_nodes.push_back(std::make_unique<AlarmExpressionValue>(strToken));
        m_depths.push_back(0);
        return;
    }
    if (nClass == kName) {
        if (strToken == " ")
            return;
        m_nodes.push_back(std::make_unique<AlarmExpressionVariable>(strToken));
        m_depths.push_back(0);
        return;
    }
    if (nClass != kOperator)
        return;
    // Operands and subtrees share one stack in postfix order, so the two
    // topmost entries are the operator's left and right side as written.
    if (m_nodes.size() < 2) {
        m_bMalformed = true;
        return;
    }
    const int nDepth = std::max(m_depths[m_depths.size() - 1], m_depths[m_depths.size() - 2]) + 1;
    if (nDepth > kMaxTreeDepth) {
        m_strError += kTooDeep;
        m_bError = true;
        m_bMalformed = true;
        return;
    }
    std::unique_ptr<AlarmExpression> pRight = std::move(m_nodes.back());
    m_nodes.pop_back();
    std::unique_ptr<AlarmExpression> pLeft = std::move(m_nodes.back());
    m_nodes.pop_back();
    m_depths.resize(m_depths.size() - 2);
    m_nodes.push_back(MakeOperator(strToken, std::move(pLeft), std::move(pRight)));
    m_depths.push_back(nDepth);
}
