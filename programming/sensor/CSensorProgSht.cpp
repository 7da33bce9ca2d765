#include "programming/sensor/CSensorProgSht.h"

IMPLEMENT_DYNAMIC(CSensorProgSht, CPelkToolSheet)
IMPLEMENT_DYNAMIC(CStageMaxProgSht, CSensorProgSht)
IMPLEMENT_DYNAMIC(CAPGProgSht, CSensorProgSht)
IMPLEMENT_DYNAMIC(CCameraProgSht, CSensorProgSht)
IMPLEMENT_DYNAMIC(CW850ProgSht, CSensorProgSht)

CSensorProgSht::CSensorProgSht(LPCTSTR caption, CWnd* pParentWnd) : CPelkToolSheet(caption, pParentWnd)
{
}

CStageMaxProgSht::CStageMaxProgSht(CWnd* pParentWnd) : CSensorSheetOf(" StageMax Setup ", pParentWnd)
{
}

CAPGProgSht::CAPGProgSht(CWnd* pParentWnd) : CSensorSheetOf(" APG DO-500 Setup ", pParentWnd)
{
}

CCameraProgSht::CCameraProgSht(CWnd* pParentWnd) : CSensorSheetOf("Camera Setup ", pParentWnd)
{
}

CW850ProgSht::CW850ProgSht(CWnd* pParentWnd) : CSensorSheetOf("W850 Wave Sensor Setup ", pParentWnd)
{
}

CStageMaxProgSht* CStageMaxProgSht::FromPage(const CPropertyPage* pPage)
{
    return static_cast<CStageMaxProgSht*>(SheetOfClass(pPage, RUNTIME_CLASS(CStageMaxProgSht)));
}

CAPGProgSht* CAPGProgSht::FromPage(const CPropertyPage* pPage)
{
    return static_cast<CAPGProgSht*>(SheetOfClass(pPage, RUNTIME_CLASS(CAPGProgSht)));
}

CCameraProgSht* CCameraProgSht::FromPage(const CPropertyPage* pPage)
{
    return static_cast<CCameraProgSht*>(SheetOfClass(pPage, RUNTIME_CLASS(CCameraProgSht)));
}

CW850ProgSht* CW850ProgSht::FromPage(const CPropertyPage* pPage)
{
    return static_cast<CW850ProgSht*>(SheetOfClass(pPage, RUNTIME_CLASS(CW850ProgSht)));
}
