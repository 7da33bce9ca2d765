#include "reports/model/CReptHeadFoot.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CReptHeadFoot, CObject, 1)

CReptHeadFoot::CReptHeadFoot() {}
const CString& CReptHeadFoot::GetText(int, int) const { return m_cells[0][0]; }
void CReptHeadFoot::SetText(int, int, const CString&) {}
void CReptHeadFoot::Serialize(CArchive&) {}
