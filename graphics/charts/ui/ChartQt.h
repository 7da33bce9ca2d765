#pragma once
// What the screen charts share in turning the program's graph settings into
// Qt's: colours (COLORREF 0x00BBGGRR) and label formats
// (strftime-style time formats into Qt's date-time formats).

#include "platform/afx/AfxTypes.h"
#include "platform/win/WinGdi.h"

#include <QColor>
#include <QString>

namespace chartqt {

// Screen resolution the logical font heights are given for.
inline constexpr int kLogPixelsY = 96;

QColor ColorOf(COLORREF color);
// "%m/%d/%Y %#I:%M %p" as "MM/dd/yyyy h:mm AP"; characters that are not
// conversions are quoted through.
QString QtTimeFormat(const char* strftimeFormat);
// Days since 30 December 1899 as milliseconds since 1970 (the value a Qt
// date-time axis takes).
qint64 OleDateToMSecs(double oleDate);

} // namespace chartqt
