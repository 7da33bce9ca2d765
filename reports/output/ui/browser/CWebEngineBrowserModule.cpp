#include "reports/output/ui/browser/CWebEngineBrowserModule.h"

#include "reports/output/ui/browser/CWebEngineBrowser.h"

#include <QWebEngineUrlScheme>

CWebEngineBrowserModule::CWebEngineBrowserModule()
{
    // The engine takes new schemes only before its first profile exists,
    // which the first browser makes.
    QWebEngineUrlScheme scheme("app");
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

CHtmlBrowser* CWebEngineBrowserModule::CreateBrowser(QWidget* parent)
{
    return new CWebEngineBrowser(parent);
}
