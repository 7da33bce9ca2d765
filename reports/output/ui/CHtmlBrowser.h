#pragma once
// The embedded web browser as the HTML views use it. The browser engine is
// large and only these windows need it, so it lives in a module of its own
// (reports/output/ui/browser), loaded when the first such window opens; this
// is all the program sees of it.

#include <QString>
#include <QtPlugin>

#include <functional>

class QPageLayout;
class QPrinter;
class QUrl;
class QWidget;

class CHtmlBrowser {
public:
    virtual ~CHtmlBrowser() = default;

    // The browser's window; it owns this object and goes with its parent.
    virtual QWidget* Widget() = 0;

    // Asked before every navigation with the address; false cancels it. An
    // empty function lets every navigation through. Links of the form
    // "app:" + command reach the check (and load nothing if let through).
    virtual void SetNavigationCheck(std::function<bool(const QString& url)> check) = 0;
    // Told when a load starts and when it ends (with its success). Empty
    // functions tell nobody.
    virtual void SetLoadWatch(std::function<void()> started, std::function<void(bool ok)> finished) = 0;

    virtual void Load(const QUrl& url) = 0;
    virtual void Reload() = 0;
    virtual QUrl Url() const = 0;

    // The page printed; done is called once, with the result, from the
    // event loop.
    virtual void Print(QPrinter* printer, std::function<void(bool ok)> done) = 0;
    virtual void PrintToPdf(const QString& path, const QPageLayout& layout, std::function<void(bool ok)> done) = 0;
};

// The module's entry object.
class CHtmlBrowserModule {
public:
    virtual ~CHtmlBrowserModule() = default;
    // A new browser window as a child of parent.
    virtual CHtmlBrowser* CreateBrowser(QWidget* parent) = 0;
};

#define QUORIX_HTML_BROWSER_MODULE_IID "org.quorix.HtmlBrowserModule/1"
Q_DECLARE_INTERFACE(CHtmlBrowserModule, QUORIX_HTML_BROWSER_MODULE_IID)

// The module's file in the modules folder.
inline constexpr char kHtmlBrowserModuleFile[] = "quorix-htmlbrowser.so";
