#pragma once
// Which key a click on the text of a YSI sonde's menu stands for, so the
// user can pick a menu entry by clicking it: the digit or letter before the
// "-" of the entry clicked ("2-Calibrate"), "0" on the line that offers
// going back, "Y" or "N" on a yes/no question.

#include <string>

// The key for a click at nPosition of the window text (lines ending in
// CR LF or LF); 0 when the click picks nothing.
char SondeMenuKeyAt(const std::string& text, long nPosition);

// The key for a click at nColumn of one line of the menu; 0 for none.
char SondeMenuKeyInLine(const std::string& line, long nColumn);
