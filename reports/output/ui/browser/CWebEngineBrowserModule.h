#pragma once
// The browser module's entry object: it makes the browsers. Before the first
// one it makes the program's "app:" links known to the engine, which starts
// no navigation for a scheme it does not know (the navigation then reaches
// the view's check, which cancels it).

#include "reports/output/ui/CHtmlBrowser.h"

#include <QObject>

class CWebEngineBrowserModule : public QObject, public CHtmlBrowserModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QUORIX_HTML_BROWSER_MODULE_IID)
    Q_INTERFACES(CHtmlBrowserModule)
public:
    CWebEngineBrowserModule();
    CHtmlBrowser* CreateBrowser(QWidget* parent) override;
};
