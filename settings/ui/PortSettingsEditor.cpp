#include "settings/ui/PortSettingsEditor.h"

#include "comm/CCommPortInfo.h"
#include "platform/ui/AfxMessageBox.h"

namespace {

CPortSettingsEditor* g_pEditor = nullptr;

} // namespace

CPortSettingsEditor* GetPortSettingsEditor()
{
    return g_pEditor;
}

void SetPortSettingsEditor(CPortSettingsEditor* pEditor)
{
    g_pEditor = pEditor;
}

BOOL EditPortSettingsCopy(CCommPortInfo& portInfo, CWnd* pParentWnd)
{
    if (g_pEditor == nullptr) {
        AfxMessageBox("The port settings dialog is not installed; the port settings cannot be edited.",
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CCommPortInfo copy;
    copy.Copy(portInfo);
    if (!g_pEditor->EditPortSettings(copy, pParentWnd))
        return FALSE;
    portInfo.Copy(copy);
    return TRUE;
}
