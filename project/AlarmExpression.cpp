#include "project/AlarmExpression.h"

#include "project/Alarm.h"

#include <algorithm>
#include <charconv>

namespace {

double Truth(bool bValue)
{
    return bValue ? 1.0 : 0.0;
}

double ValueOf(AlarmExpression* pNode, Alarm* pContext)
{
    return pNode != nullptr ? pNode->Evaluate(pContext) : 0.0;
}

} // namespace

AlarmExpression::AlarmExpression(std::unique_ptr<AlarmExpression> pLeft, std::unique_ptr<AlarmExpression> pRight)
    : m_pLeft(std::move(pLeft)), m_pRight(std::move(pRight))
{
}

AlarmExpression::~AlarmExpression()
{
    // Children are released one at a time from a list, so that a deep tree
    // does not nest one destructor call per level.
    std::vector<std::unique_ptr<AlarmExpression>> pending;
    pending.push_back(std::move(m_pLeft));
    pending.push_back(std::move(m_pRight));
    while (!pending.empty()) {
        std::unique_ptr<AlarmExpression> pNode = std::move(pending.back());
        pending.pop_back();
        if (!pNode)
            continue;
        pending.push_back(std::move(pNode->m_pLeft));
        pending.push_back(std::move(pNode->m_pRight));
    }
}

void AlarmExpression::CollectVariables(std::vector<std::string>& names) const
{
    if (m_pLeft)
        m_pLeft->CollectVariables(names);
    if (m_pRight)
        m_pRight->CollectVariables(names);
}

double AlarmExpressionAnd::Evaluate(Alarm* pContext)
{
    if (ValueOf(GetLeft(), pContext) == 0.0)
        return 0.0;
    return Truth(ValueOf(GetRight(), pContext) != 0.0);
}

double AlarmExpressionOr::Evaluate(Alarm* pContext)
{
    if (ValueOf(GetLeft(), pContext) != 0.0)
        return 1.0;
    return Truth(ValueOf(GetRight(), pContext) != 0.0);
}

double AlarmExpressionEquals::Evaluate(Alarm* pContext)
{
    const double dLeft = ValueOf(GetLeft(), pContext);
    return Truth(dLeft == ValueOf(GetRight(), pContext));
}

double AlarmExpressionGT::Evaluate(Alarm* pContext)
{
    const double dLeft = ValueOf(GetLeft(), pContext);
    return Truth(dLeft > ValueOf(GetRight(), pContext));
}

double AlarmExpressionGTE::Evaluate(Alarm* pContext)
{
    const double dLeft = ValueOf(GetLeft(), pContext);
    return Truth(dLeft >= ValueOf(GetRight(), pContext));
}

double AlarmExpressionLT::Evaluate(Alarm* pContext)
{
    const double dLeft = ValueOf(GetLeft(), pContext);
    return Truth(dLeft < ValueOf(GetRight(), pContext));
}

double AlarmExpressionLTE::Evaluate(Alarm* pContext)
{
    const double dLeft = ValueOf(GetLeft(), pContext);
    return Truth(dLeft <= ValueOf(GetRight(), pContext));
}

AlarmExpressionValue::AlarmExpressionValue(const std::string& strNumber)
{
    // The C locale's decimal point whatever the program's locale; a text
    // that starts with no number leaves 0.
    const char* pEnd = strNumber.data() + strNumber.size();
    if (std::from_chars(strNumber.data(), pEnd, m_dValue).ec != std::errc())
        m_dValue = 0.0;
}

double AlarmExpressionValue::Evaluate(Alarm*)
{
    return m_dValue;
}

double AlarmExpressionVariable::Evaluate(Alarm* pContext)
{
    if (pContext != nullptr)
        pContext->LookupVariable(*this);
    return m_dValue;
}

void AlarmExpressionVariable::CollectVariables(std::vector<std::string>& names) const
{
    AlarmExpression::CollectVariables(names);
    if (std::find(names.begin(), names.end(), m_strName) == names.end())
        names.push_back(m_strName);
}
