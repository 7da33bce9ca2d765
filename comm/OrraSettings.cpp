#include "comm/OrraSettings.h"

namespace {

COrraSettings* g_orraSettingsRegistered = nullptr;

} // namespace

COrraSettings& GetOrraSettings()
{
    static COrraSettings defaults;
    return g_orraSettingsRegistered ? *g_orraSettingsRegistered : defaults;
}

void SetOrraSettings(COrraSettings* settings)
{
    g_orraSettingsRegistered = settings;
}
