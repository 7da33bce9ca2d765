// The application's skin: the program's own "Marlo Skin" beside the
// built-in ones, chosen by the AppSkin setting at start-up and again when
// the setting changes.

#include "shell/CQuorixApp.h"

#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "project/CQuorixDoc.h"
#include "settings/CAppProfile.h"
#include "shell/COXSkinMarlo.h"

void CQuorixApp::ApplySkin()
{
    if (FindSkin(COXSkinMarlo::kName) == nullptr)
        AddSkin(std::make_unique<COXSkinMarlo>());
    // A skin that cannot be found is no reason not to start.
    const CString name = m_settings.GetAppProfile().GetSkinName();
    if (!SetCurrentSkin(name))
        m_logFile.LogPrintf("The skin '%s' is missing; the windows keep their look.", name.GetString());
}

BOOL CQuorixApp::SelectSkinFromSetting()
{
    COXSkin* pBefore = GetCurrentSkin();
    const CString name = m_settings.GetAppProfile().GetSkinName();
    if (!SetCurrentSkin(name)) {
        m_logFile.LogPrintf("The skin '%s' is missing; the windows keep their look.", name.GetString());
        return FALSE;
    }
    if (GetCurrentSkin() == pBefore || m_pProjectTemplate == nullptr)
        return TRUE;
    POSITION pos = m_pProjectTemplate->GetFirstDocPosition();
    while (pos != nullptr) {
        if (CDocument* pDoc = m_pProjectTemplate->GetNextDoc(pos))
            pDoc->UpdateAllViews(nullptr, CQuorixDoc::kHintValueColorsOrSkin);
    }
    return TRUE;
}
