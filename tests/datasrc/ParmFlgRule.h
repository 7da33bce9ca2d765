#pragma once
// A data-flag rule made in one call, for the tests that give parameters
// their rules.

#include "datasrc/CParmFlg.h"

namespace datasrctest {

// A new rule: condition, limits a and b, the flag it sets, its options and
// the text that replaces the data. The caller owns it.
inline CParmFlg* MakeFlagRule(int condition, double a, double b, int dataFlag, DWORD options = 0,
                              const char* replace = "")
{
    auto* rule = new CParmFlg;
    rule->m_nCondition = condition;
    rule->m_dValA = a;
    rule->m_dValB = b;
    rule->m_nDataFlag = dataFlag;
    rule->m_dwOptions = options;
    rule->m_strReplace = replace;
    return rule;
}

} // namespace datasrctest
