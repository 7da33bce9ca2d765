#pragma once
// The page properties command of a custom display page: "Basemap
// Properties" filled from the page's record, view and page document, and
// what the user changed applied back.

class CCustomVwPropSheet;
class CQuorixCustomView;

// Fills the sheet from the page.
void FillPagePropertySheet(CCustomVwPropSheet& sheet, CQuorixCustomView& view);
// Takes the sheet's values into the page; TRUE when the grid or the
// background changed (the page is then marked modified and repainted).
// The snap state alone is applied without counting as a change.
bool ApplyPagePropertySheet(const CCustomVwPropSheet& sheet, CQuorixCustomView& view);
// Runs the sheet for the page and applies it on OK.
void RunPagePropertySheet(CQuorixCustomView& view);
