#pragma once
// Tool tips of a page's or dialog's controls, set from a table. They show
// only when the user wants tool tips (the general settings); otherwise the
// controls get none.

#include <span>

class CWnd;

// A control and its tool tip.
struct CItemToolTip {
    int nID;
    const char* text;
};

// Sets the tool tip of each control of the table that the page or dialog
// has.
void SetItemToolTips(CWnd& page, std::span<const CItemToolTip> tips);
