#include "comm/OrraSettings.h"

namespace {

COrraSettings* g_registered = nullptr;

} // namespace

COrraSettings& GetOrraSettings()
{
    static COrraSettings defaults;
    return g_registered ? *g_registered : defaults;
}

void SetOrraSettings(COrraSettings* settings)
{
    g_registered = settings;
}
