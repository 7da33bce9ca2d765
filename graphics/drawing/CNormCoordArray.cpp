#include "graphics/drawing/CNormCoordArray.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CNormCoordArray, CObject, VERSIONABLE_SCHEMA | 2)

void CNormCoordArray::Serialize(CArchive&) {}
void CNormCoordArray::SetExtent(int cx, int cy)
{
    m_cx = cx;
    m_cy = cy;
}
void CNormCoordArray::AddPoint(int, int) {}
CPoint CNormCoordArray::GetPoint(int) const { return CPoint(); }
CPoint CNormCoordArray::GetLastPoint() const { return CPoint(); }
void CNormCoordArray::SetPoint(int, int, int) {}
void CNormCoordArray::CopyFrom(const CNormCoordArray&) {}
