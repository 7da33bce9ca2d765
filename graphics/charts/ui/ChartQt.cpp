#include "graphics/charts/ui/ChartQt.h"

#include <cmath>

namespace chartqt {

namespace {

constexpr double kOleDateOf1970 = 25569.0;
constexpr double kMSecsPerDay = 86400000.0;

const char* QtConversion(char c)
{
    switch (c) {
    case 'd': return "dd";
    case 'm': return "MM";
    case 'Y': return "yyyy";
    case 'y': return "yy";
    case 'H': return "HH";
    case 'I': return "hh";
    case 'M': return "mm";
    case 'S': return "ss";
    case 'p': return "AP";
    case 'b': return "MMM";
    case 'B': return "MMMM";
    case 'a': return "ddd";
    case 'A': return "dddd";
    case '%': return "%";
    default: return nullptr;
    }
}

} // namespace

QColor ColorOf(COLORREF color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

QString QtTimeFormat(const char* strftimeFormat)
{
    QString out;
    QString literal;
    auto flushLiteral = [&] {
        if (!literal.isEmpty())
            out += QLatin1Char('\'') + literal + QLatin1Char('\'');
        literal.clear();
    };
    for (const char* p = strftimeFormat != nullptr ? strftimeFormat : ""; *p != '\0'; ++p) {
        if (*p != '%') {
            literal += QLatin1Char(*p);
            continue;
        }
        bool noPadding = false;
        if (p[1] == '#' || p[1] == '-') {
            noPadding = true;
            ++p;
        }
        const char* qt = p[1] != '\0' ? QtConversion(p[1]) : nullptr;
        if (qt == nullptr) {
            literal += QLatin1Char('%');
            continue;
        }
        ++p;
        flushLiteral();
        QString piece = QString::fromLatin1(qt);
        if (noPadding && piece.size() == 2 && piece[0] == piece[1])
            piece.chop(1);
        out += piece;
    }
    flushLiteral();
    return out;
}

qint64 OleDateToMSecs(double oleDate)
{
    return static_cast<qint64>(std::llround((oleDate - kOleDateOf1970) * kMSecsPerDay));
}

} // namespace chartqt
