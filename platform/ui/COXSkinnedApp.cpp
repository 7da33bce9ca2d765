#include "platform/ui/COXSkinnedApp.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

IMPLEMENT_DYNAMIC(COXSkinnedApp, CWinApp)

COXSkinnedApp::COXSkinnedApp(LPCTSTR lpszAppName) : CWinApp(lpszAppName)
{
    m_skins.push_back(std::make_unique<COXSkinClassic>());
    m_skins.push_back(std::make_unique<COXSkin2003>());
    m_skins.push_back(std::make_unique<COXSkinXP>());
}

COXSkinnedApp::~COXSkinnedApp()
{
    // The application's style draws with the current skin: it must not
    // outlive the skins.
    if (m_pCurrentSkin != nullptr && qApp != nullptr)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

COXSkin* COXSkinnedApp::FindSkin(LPCTSTR lpszName) const
{
    const CString name(lpszName != nullptr ? lpszName : "");
    for (const std::unique_ptr<COXSkin>& pSkin : m_skins)
        if (pSkin->GetName() == name)
            return pSkin.get();
    return nullptr;
}

BOOL COXSkinnedApp::AddSkin(std::unique_ptr<COXSkin> pSkin)
{
    if (pSkin == nullptr || FindSkin(pSkin->GetName()) != nullptr)
        return FALSE;
    m_skins.push_back(std::move(pSkin));
    return TRUE;
}

BOOL COXSkinnedApp::SetCurrentSkin(LPCTSTR lpszName)
{
    COXSkin* pSkin = FindSkin(lpszName);
    if (pSkin == nullptr)
        return FALSE;
    if (qApp != nullptr)
        QApplication::setStyle(pSkin->CreateStyle());
    m_pCurrentSkin = pSkin;
    return TRUE;
}
