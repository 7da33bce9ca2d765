// The token programs of the logger family's derived parameters.

#include "drivers/korvane/CKorvaneParmSrc.h"

void CKorvaneParmSrc::buildDerivedParm()
{
    // The programs are not built yet: every derived parameter keeps the
    // program it has, and one without a program computes nothing.
}
