#include "platform/ui/LogFontQt.h"

#include <QString>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr BYTE kLogFontPitchMask = 0x03;
constexpr BYTE kLogFontFamilyMask = 0xF0;

} // namespace

QFont AfxFontFromLogFont(const LOGFONT& logFont)
{
    QFont font;
    if (logFont.lfFaceName[0] != '\0')
        font.setFamily(QString::fromUtf8(logFont.lfFaceName));
    if ((logFont.lfPitchAndFamily & kLogFontPitchMask) == FIXED_PITCH)
        font.setStyleHint(QFont::Monospace);
    else if ((logFont.lfPitchAndFamily & kLogFontFamilyMask) == FF_SWISS)
        font.setStyleHint(QFont::SansSerif);
    const int height = std::abs(static_cast<int>(logFont.lfHeight));
    if (height > 0)
        font.setPixelSize(height);
    // Qt's weights run from 1 to 1000, as the logical font's do.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(static_cast<int>(logFont.lfWeight), 1, 1000)));
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    return font;
}
