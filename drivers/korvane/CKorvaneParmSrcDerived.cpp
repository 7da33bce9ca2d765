// The token programs of the logger family's derived parameters.

#include "drivers/korvane/CKorvaneParmSrc.h"

#include "drivers/korvane/CDerivedProgramBuilder.h"

void CKorvaneParmSrc::buildDerivedParm()
{
    CDerivedProgramBuilder builder(m_ParmRefs);
    builder.BuildAll(m_DerivedParms);
}
