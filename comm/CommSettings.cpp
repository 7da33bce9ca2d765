#include "comm/CommSettings.h"

namespace {

class CDefaultCommSettings final : public CCommSettings {
public:
    int GetDefaultIPPort() override { return DefaultIPPortDefault; }
    BOOL IsAdvanceInterface() override { return FALSE; }
    int GetDetectCOMPort() override { return 0; }
};

CDefaultCommSettings g_defaultSettings;
CCommSettings* g_registeredSettings = nullptr;

} // namespace

CCommSettings& GetCommSettings()
{
    return g_registeredSettings != nullptr ? *g_registeredSettings : g_defaultSettings;
}

void SetCommSettings(CCommSettings* settings)
{
    g_registeredSettings = settings;
}
