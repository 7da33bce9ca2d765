// The token programs of the logger family's derived parameters.

#include "drivers/korvane/loggers/CKorvaneParmSrc.h"

#include "drivers/korvane/derived/CDerivedProgramBuilder.h"

void CKorvaneParmSrc::buildDerivedParm()
{
    CDerivedProgramBuilder builder(m_ParmRefs);
    builder.BuildAll(m_DerivedParms);
}
