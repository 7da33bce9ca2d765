#include "reports/model/CPDFReptProp.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CPDFReptProp, CObject, 1)

CPDFReptProp::CPDFReptProp() {}
CPDFReptProp::CPDFReptProp(const CPDFReptProp& other) : CObject() { *this = other; }
CPDFReptProp& CPDFReptProp::operator=(const CPDFReptProp&) { return *this; }
bool CPDFReptProp::operator==(const CPDFReptProp&) const { return true; }
float CPDFReptProp::GetPageWidth() { return 8.5f; }
float CPDFReptProp::GetPageHeight() { return 11.0f; }
void CPDFReptProp::SetPaperSize(int n) { m_nPaperSize = n; }
void CPDFReptProp::SetCustomSize(int w, int h) { m_nCustomWidth = w; m_nCustomHeight = h; }
int CPDFReptProp::GetMargin(int) const { return 0; }
void CPDFReptProp::SetMargin(int, int) {}
BOOL CPDFReptProp::GetPdfBreak(int) const { return TRUE; }
void CPDFReptProp::SetPdfBreak(int, BOOL) {}
BOOL CPDFReptProp::GetHtmlBreak(int) const { return TRUE; }
void CPDFReptProp::SetHtmlBreak(int, BOOL) {}
void CPDFReptProp::SetFontSize(int n) { m_nFontSize = n; }
void CPDFReptProp::SetScale(int n) { m_nScale = n; }
void CPDFReptProp::SetOrientation(int n) { m_nOrientation = n; }
void CPDFReptProp::SetYScaleOrientation(int n) { m_nYScaleOrientation = n; }
void CPDFReptProp::Serialize(CArchive&) {}
