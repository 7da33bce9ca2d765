#pragma once
// Tool tips of a dialog's controls from a table, shown only while the
// user wants tool tips ([General] EnableTooltip).

#include <span>

class CWnd;

struct CControlToolTip {
    int nID;
    const char* text;
};

void SetControlToolTips(CWnd& dialog, std::span<const CControlToolTip> tips);
