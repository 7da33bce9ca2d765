#include "protocols/CQualSenseGLPFile.h"

BOOL CQualSenseGLPFile::IsValid() const
{
    const int nCapacity = GetCapacity();
    return m_Header[kMarkerOffset] == kValidMarker && nCapacity <= kMaxRecords && GetCount() <= nCapacity
                   && GetNext() < nCapacity
               ? TRUE
               : FALSE;
}
