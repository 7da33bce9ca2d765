#pragma once
// Reads an alarm condition: the text is tokenized, converted from infix to
// postfix (comparisons bind tighter than `&` and `|`, which share one level;
// equal levels group from the left) and the postfix text is built into a
// tree. A text is well formed exactly when ToPostfix gives a non-empty text
// and BuildTree a tree.
//
// Tokens: the single characters space & | ( ) =, then < <= > >=; a number
// (a digit or a point, then digits and at most one more point; a minus sign
// directly before a digit or a point starts a number too); anything else
// is a name running up to the next operator, parenthesis or space. So A-5
// is a name while -5 is a number.

#include "project/AlarmExpression.h"

#include <memory>
#include <string>
#include <vector>

class AlarmExpressionParser {
public:
    virtual ~AlarmExpressionParser() = default;
    virtual bool Parse(const std::string& strText) = 0;
};

class DataAlarmExpressionParser : public AlarmExpressionParser {
public:
    enum TokenClass : int { kOperator = 0, kNumber = 1, kName = 2, kParenthesis = 3, kEmpty = 4 };

    DataAlarmExpressionParser() = default;
    ~DataAlarmExpressionParser() override = default;

    DataAlarmExpressionParser(const DataAlarmExpressionParser&) = delete;
    DataAlarmExpressionParser& operator=(const DataAlarmExpressionParser&) = delete;

    // Stores ToPostfix(text) as the postfix text; always true.
    bool Parse(const std::string& strText) override;

    // The postfix form, each token followed by one space; empty for an
    // empty text or a closing parenthesis without an opening one.
    std::string ToPostfix(const std::string& strText);
    // The tree of a postfix text, or null unless the text makes exactly one
    // tree.
    std::unique_ptr<AlarmExpression> BuildTree(const std::string& strPostfix);

    // The token at the front of the text (empty for an empty text).
    static std::string NextToken(const std::string& strRemaining);
    static void RemoveToken(std::string& strRemaining, const std::string& strToken);
    static TokenClass ClassifyToken(const std::string& strToken);
    // True when the incoming operator goes on top of the stack's top.
    static bool HasHigherPrecedence(const std::string& strIncoming, const std::string& strTop);

    bool HasError() const { return m_bError; }
    const std::string& GetErrorText() const { return m_strError; }
    const std::string& GetPostfix() const { return m_strPostfix; }

private:
    void PushPostfixToken(const std::string& strToken);

    bool m_bError = false;
    std::string m_strPostfix;
    // Operands and finished subtrees in postfix order, with the operator
    // levels of each; emptied by every BuildTree.
    std::vector<std::unique_ptr<AlarmExpression>> m_nodes;
    std::vector<int> m_depths;
    // The postfix text being built cannot make one tree.
    bool m_bMalformed = false;
    std::string m_strError;
};
