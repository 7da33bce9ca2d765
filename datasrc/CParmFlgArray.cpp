#include "datasrc/CParmFlgArray.h"

IMPLEMENT_SERIAL(CParmFlgArray, CPtrArray, 1)
