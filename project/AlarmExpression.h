#pragma once
// The tree of an alarm condition: seven operator nodes with two operands
// each (`&`, `|`, `=`, `>`, `>=`, `<`, `<=`) and two leaves (a number and a
// parameter name). A node owns its children, so deleting the root deletes
// the tree.
//
// Values are doubles; the operators give exactly 1 or 0 and treat any
// non-zero operand as true. `&` and `|` do not evaluate their right side
// when the left side decides.

#include <memory>
#include <string>
#include <vector>

class Alarm;

class AlarmExpression {
public:
    AlarmExpression() = default;
    AlarmExpression(std::unique_ptr<AlarmExpression> pLeft, std::unique_ptr<AlarmExpression> pRight);
    virtual ~AlarmExpression();

    AlarmExpression(const AlarmExpression&) = delete;
    AlarmExpression& operator=(const AlarmExpression&) = delete;

    // The node's value; the alarm looks up the variables (null: each
    // variable keeps the value it holds).
    virtual double Evaluate(Alarm* pContext) = 0;
    // Appends the variable names of the subtree, each name once, in order
    // of first appearance from left to right.
    virtual void CollectVariables(std::vector<std::string>& names) const;

    AlarmExpression* GetLeft() const { return m_pLeft.get(); }
    AlarmExpression* GetRight() const { return m_pRight.get(); }

private:
    std::unique_ptr<AlarmExpression> m_pLeft;
    std::unique_ptr<AlarmExpression> m_pRight;
};

class AlarmExpressionAnd : public AlarmExpression {
public:
    using AlarmExpression::AlarmExpression;
    double Evaluate(Alarm* pContext) override;
};

class AlarmExpressionOr : public AlarmExpression {
public:
    using AlarmExpression::AlarmExpression;
    double Evaluate(Alarm* pContext) override;
};

class AlarmExpressionEquals : public AlarmExpression {
public:
    using AlarmExpression::AlarmExpression;
    double Evaluate(Alarm* pContext) override;
};

class AlarmExpressionGT : public AlarmExpression {
public:
    using AlarmExpression::AlarmExpression;
    double Evaluate(Alarm* pContext) override;
};

class AlarmExpressionGTE : public AlarmExpression {
public:
    using AlarmExpression::AlarmExpression;
    double Evaluate(Alarm* pContext) override;
};

class AlarmExpressionLT : public AlarmExpression {
public:
    using AlarmExpression::AlarmExpression;
    double Evaluate(Alarm* pContext) override;
};

class AlarmExpressionLTE : public AlarmExpression {
public:
    using AlarmExpression::AlarmExpression;
    double Evaluate(Alarm* pContext) override;
};

// A number: the longest prefix of the text that reads as a decimal number,
// 0 when there is none.
class AlarmExpressionValue : public AlarmExpression {
public:
    explicit AlarmExpressionValue(const std::string& strNumber);
    double Evaluate(Alarm* pContext) override;
    double GetValue() const { return m_dValue; }

private:
    double m_dValue = 0.0;
};

// A parameter by name; the alarm writes the current sample's value into the
// node before it is read.
class AlarmExpressionVariable : public AlarmExpression {
public:
    explicit AlarmExpressionVariable(const std::string& strName) : m_strName(strName) {}
    double Evaluate(Alarm* pContext) override;
    void CollectVariables(std::vector<std::string>& names) const override;

    const std::string& GetName() const { return m_strName; }
    double GetValue() const { return m_dValue; }
    void SetValue(double dValue) { m_dValue = dValue; }

private:
    std::string m_strName;
    double m_dValue = 0.0;
};
