#pragma once
// The texts of the logger-side alarms, one table each, by the codes the
// logger uses: the comparison operators (a name and a symbol), the joins of
// two conditions, and the actions. A code outside a table gives the texts
// of code 0 ("None").

#include "platform/afx/AfxTypes.h"

// The operator's name (bSymbol 0) or symbol (bSymbol non-zero), codes 0..11.
LPCTSTR GetAlarmOperatorText(int nOperator, int bSymbol);
// The join's name or symbol: 0 none, 1 OR, 2 AND.
LPCTSTR GetAlarmJoinText(int nJoin, int bSymbol);
// The action's name, codes 0..35.
LPCTSTR GetAlarmActionText(int nAction);
