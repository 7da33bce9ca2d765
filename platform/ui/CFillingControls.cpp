#include "platform/ui/CFillingControls.h"

namespace {
thread_local int t_nFillingControls = 0;
}

CFillingControls::CFillingControls()
{
    ++t_nFillingControls;
}

CFillingControls::~CFillingControls()
{
    --t_nFillingControls;
}

bool CFillingControls::IsActive()
{
    return t_nFillingControls > 0;
}
