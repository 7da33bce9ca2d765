#pragma once
// An application with skins. It starts with the three built-in skins
// ("Classic", "Office 2003", "Office XP"), takes more with AddSkin and owns
// them all; SetCurrentSkin makes one of them, by name, the look of every
// window of the application.

#include "platform/ui/CWinApp.h"
#include "platform/ui/COXSkin.h"

#include <memory>
#include <vector>

class COXSkinnedApp : public CWinApp {
    DECLARE_DYNAMIC(COXSkinnedApp)
public:
    explicit COXSkinnedApp(LPCTSTR lpszAppName = nullptr);
    ~COXSkinnedApp() override;

    // Takes the skin; FALSE (and the skin freed) when one of that name is
    // already there.
    BOOL AddSkin(std::unique_ptr<COXSkin> pSkin);
    // Makes the skin of that name current; FALSE when there is none, and
    // the current skin stays.
    BOOL SetCurrentSkin(LPCTSTR lpszName);
    // The current skin; null before one was chosen.
    COXSkin* GetCurrentSkin() const { return m_pCurrentSkin; }
    COXSkin* FindSkin(LPCTSTR lpszName) const;

private:
    std::vector<std::unique_ptr<COXSkin>> m_skins;
    COXSkin* m_pCurrentSkin = nullptr;
};
