#include "reports/output/ui/ReportFontDialog.h"

#include "platform/ui/CommonDialogs.h"
#include "settings/CFontProp.h"

BOOL ChooseReportFont(CFontProp& font, CWnd* pParent)
{
    const LOGFONT& log = font.m_LogFont;
    CFontDialog dialog(log.lfFaceName, font.m_nPointSize, log.lfWeight, log.lfItalic != 0,
                       CF_EFFECTS | CF_SCREENFONTS, pParent);
    dialog.SetChosenFont(log.lfFaceName, font.m_nPointSize, log.lfWeight, log.lfItalic != 0, log.lfUnderline != 0,
                         log.lfStrikeOut != 0, font.m_Colors.m_crText);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    font.SetFaceName(dialog.GetFaceName());
    font.SetPointSize(dialog.GetSize());
    font.m_LogFont.lfWeight = dialog.GetWeight();
    font.m_LogFont.lfItalic = dialog.IsItalic() ? 1 : 0;
    font.m_LogFont.lfUnderline = dialog.IsUnderline() ? 1 : 0;
    font.m_LogFont.lfStrikeOut = dialog.IsStrikeOut() ? 1 : 0;
    font.m_Colors.m_crText = dialog.GetColor();
    return TRUE;
}
