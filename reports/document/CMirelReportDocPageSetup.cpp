// The report's "Page Property" command: the page setup sheet with the
// margins and page breaks of the printed HTML page and the PDF page. The
// margins also go to the browser's page setup, which the report view's
// print reads.

#include "reports/document/CMirelReportDoc.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/win/RegistryStore.h"
#include "platform/win/WinUser.h"
#include "reports/output/CPDFPageSetupPg.h"
#include "widgets/CPageSetupSht.h"

#include <cmath>
#include <cstring>

namespace {

constexpr const char* kBrowserPageSetupKey = "Software\\Microsoft\\Internet Explorer\\PageSetup";

int InchesToThousandths(float fInches)
{
    return static_cast<int>(std::lround(static_cast<double>(fInches) * 1000.0));
}

float ThousandthsToInches(int nValue)
{
    return static_cast<float>(nValue / 1000.0);
}

} // namespace

BOOL CMirelReportDoc::WriteHtmlPageMargin(LPCTSTR lpszName, LPCTSTR lpszValue)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kBrowserPageSetupKey, 0, KEY_ALL_ACCESS, &key) != 0 &&
        RegOpenKeyEx(HKEY_LOCAL_MACHINE, kBrowserPageSetupKey, 0, KEY_ALL_ACCESS, &key) != 0) {
        DWORD disposition = 0;
        if (RegCreateKeyEx(HKEY_CURRENT_USER, kBrowserPageSetupKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           &disposition) != 0) {
            AfxMessageBox("Error in Setting Up the Html Margins");
            return FALSE;
        }
    }
    const LSTATUS status = RegSetValueEx(key, lpszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                                         static_cast<DWORD>(std::strlen(lpszValue) + 1));
    RegCloseKey(key);
    return status == 0 ? TRUE : FALSE;
}

void CMirelReportDoc::SetHtmlPageMargins()
{
    m_PageProperty = m_Schedule.GetPDFProp();
    CPDFPageSetupPg pdfPage;
    pdfPage.LoadFrom(m_PageProperty);
    CPageSetupSht sheet("Page Property", nullptr, 0, &pdfPage);
    CPageSetupPg& general = sheet.m_GeneralPage;
    general.m_fLeft = ThousandthsToInches(m_PageProperty.GetMargin(CPDFReptProp::kMarginLeft));
    general.m_fTop = ThousandthsToInches(m_PageProperty.GetMargin(CPDFReptProp::kMarginTop));
    general.m_fRight = ThousandthsToInches(m_PageProperty.GetMargin(CPDFReptProp::kMarginRight));
    general.m_fBottom = ThousandthsToInches(m_PageProperty.GetMargin(CPDFReptProp::kMarginBottom));
    general.m_bBreakAfterGraph = m_PageProperty.GetHtmlBreak(CPDFReptProp::kBreakAfterGraph);
    general.m_bBreakAfterStatsSummary = m_PageProperty.GetHtmlBreak(CPDFReptProp::kBreakAfterStat);
    general.m_bBreakAfterSummary = m_PageProperty.GetHtmlBreak(CPDFReptProp::kBreakAfterSummary);
    // Cancel leaves the report, its schedule and the browser's margins as
    // they were.
    if (sheet.DoModal() != IDOK)
        return;

    const CPDFReptProp before = m_PageProperty;
    pdfPage.StoreTo(m_PageProperty);
    m_PageProperty.SetMargin(CPDFReptProp::kMarginLeft, InchesToThousandths(general.m_fLeft));
    m_PageProperty.SetMargin(CPDFReptProp::kMarginTop, InchesToThousandths(general.m_fTop));
    m_PageProperty.SetMargin(CPDFReptProp::kMarginRight, InchesToThousandths(general.m_fRight));
    m_PageProperty.SetMargin(CPDFReptProp::kMarginBottom, InchesToThousandths(general.m_fBottom));
    m_PageProperty.SetHtmlBreak(CPDFReptProp::kBreakAfterGraph, general.m_bBreakAfterGraph != 0);
    m_PageProperty.SetHtmlBreak(CPDFReptProp::kBreakAfterStat, general.m_bBreakAfterStatsSummary != 0);
    m_PageProperty.SetHtmlBreak(CPDFReptProp::kBreakAfterSummary, general.m_bBreakAfterSummary != 0);
    BOOL bBreaksChanged = FALSE;
    for (int nBreak : {CPDFReptProp::kBreakAfterStat, CPDFReptProp::kBreakAfterGraph, CPDFReptProp::kBreakAfterSummary})
        bBreaksChanged = bBreaksChanged || before.GetHtmlBreak(nBreak) != m_PageProperty.GetHtmlBreak(nBreak);
    if (m_PageProperty != m_Schedule.GetPDFProp()) {
        m_Schedule.GetPDFProp() = m_PageProperty;
        SetModifiedFlag(TRUE);
    }

    const struct {
        const char* name;
        float fInches;
    } margins[] = {
        {"margin_bottom", general.m_fBottom},
        {"margin_top", general.m_fTop},
        {"margin_right", general.m_fRight},
        {"margin_left", general.m_fLeft},
    };
    for (const auto& margin : margins) {
        CString text;
        text.Format("%f", static_cast<double>(margin.fInches));
        WriteHtmlPageMargin(margin.name, text);
    }
    if (bBreaksChanged)
        GenerateHtmlReport();
}
