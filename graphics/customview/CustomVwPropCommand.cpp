#include "graphics/customview/CustomVwPropCommand.h"

#include "graphics/customview/CCustomVwPropSheet.h"
#include "graphics/customview/CQuorixCustomView.h"
#include "project/CCustViewInfo.h"
#include "settings/CCustViewProfile.h"
#include "settings/CDrawProfile.h"
#include "settings/SettingsServices.h"

void FillPagePropertySheet(CCustomVwPropSheet& sheet, CQuorixCustomView& view)
{
    if (const CCustViewInfo* pInfo = view.GetCurrentRecord()) {
        sheet.m_GenPage.m_bAutoOpen = pInfo->GetAutoOpen();
        sheet.m_GenPage.m_strName = pInfo->GetName();
    }
    sheet.m_GridPage.m_nGridWidth = view.m_nGridWidth;
    sheet.m_GridPage.m_nGridHeight = view.m_nGridHeight;
    sheet.m_GridPage.m_bGridOn = view.m_bGridOn;
    sheet.m_GridPage.m_bSnap = view.m_bSnapToGrid;
    const CCustomPageContent& page = view.GetCustomDoc().GetPage();
    sheet.m_BkgndPage.m_crBackground = page.crBackground;
    sheet.m_BkgndPage.m_bEnabled = page.nShowImage ? 1 : 0;
    sheet.m_BkgndPage.m_strFile = view.GetCustomDoc().GetBasemapImagePath();
}

namespace {

bool ApplyPageGrid(const CCustomVwPropGridPg& grid, CQuorixCustomView& view)
{
    const bool bChanged = grid.m_nGridWidth != view.m_nGridWidth || grid.m_nGridHeight != view.m_nGridHeight
                          || grid.m_bGridOn != view.m_bGridOn;
    view.m_nGridWidth = static_cast<short>(grid.m_nGridWidth);
    view.m_nGridHeight = static_cast<short>(grid.m_nGridHeight);
    view.m_bGridOn = grid.m_bGridOn;
    view.m_bSnapToGrid = grid.m_bSnap;
    CDrawProfile& defaults = GetCustViewProfile().GetDrawProfile();
    defaults.m_nGridWidth = grid.m_nGridWidth;
    defaults.m_nGridHeight = grid.m_nGridHeight;
    defaults.m_bSnapToGrid = grid.m_bSnap;
    defaults.m_bGridShown = grid.m_bGridOn;
    return bChanged;
}

bool ApplyPageBackground(const CCustomVwPropBkgndPg& bkgnd, CQuorixCustomView& view)
{
    CQuorixCustomDoc& doc = view.GetCustomDoc();
    const CCustomPageContent& page = doc.GetPage();
    if (bkgnd.m_bEnabled) {
        if (page.nShowImage && doc.GetBasemapImagePath() == bkgnd.m_strFile)
            return false;
        // A file that cannot be read is reported by the page document.
        doc.SetBasemapImage(bkgnd.m_strFile);
        doc.SetShowImage(1);
        view.SendMessage(CQuorixCustomView::kMsgQueryNewPalette, reinterpret_cast<WPARAM>(view.m_hWnd), 0);
        return true;
    }
    if (bkgnd.m_crBackground == page.crBackground && !page.nShowImage)
        return false;
    doc.SetShowImage(0);
    doc.SetBackgroundColor(bkgnd.m_crBackground);
    GetCustViewProfile().GetDrawProfile().m_crBackground = bkgnd.m_crBackground;
    return true;
}

} // namespace

bool ApplyPagePropertySheet(const CCustomVwPropSheet& sheet, CQuorixCustomView& view)
{
    if (CCustViewInfo* pInfo = view.GetCurrentRecord()) {
        if (pInfo->GetAutoOpen() != sheet.m_GenPage.m_bAutoOpen || pInfo->GetName() != sheet.m_GenPage.m_strName) {
            pInfo->SetAutoOpen(sheet.m_GenPage.m_bAutoOpen);
            pInfo->SetName(sheet.m_GenPage.m_strName);
            view.GetCustomDoc().SetPageName(sheet.m_GenPage.m_strName);
            view.MarkModified();
        }
    }
    const bool bGrid = ApplyPageGrid(sheet.m_GridPage, view);
    const bool bBackground = ApplyPageBackground(sheet.m_BkgndPage, view);
    if (!bGrid && !bBackground)
        return false;
    view.MarkModified();
    view.Invalidate();
    return true;
}

void RunPagePropertySheet(CQuorixCustomView& view)
{
    CCustomVwPropSheet sheet(&view);
    FillPagePropertySheet(sheet, view);
    if (sheet.DoModal() == IDOK)
        ApplyPagePropertySheet(sheet, view);
}
