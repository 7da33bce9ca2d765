#include "reports/output/ui/browser/CWebEngineBrowser.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

#include <utility>

namespace {

// The browser page that asks its browser before every navigation.
class CWebEngineBrowserPage : public QWebEnginePage {
public:
    CWebEngineBrowserPage(CWebEngineBrowser* browser) : QWebEnginePage(browser), m_pBrowser(browser) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        return m_pBrowser->AcceptNavigation(url);
    }

private:
    CWebEngineBrowser* m_pBrowser;
};

// An "app:" request that gets past the navigation check loads nothing.
class CWebEngineAppHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestAborted); }
};

} // namespace

CWebEngineBrowser::CWebEngineBrowser(QWidget* parent) : QWebEngineView(parent)
{
    setPage(new CWebEngineBrowserPage(this));
    QWebEngineProfile* profile = page()->profile();
    if (profile->urlSchemeHandler("app") == nullptr)
        profile->installUrlSchemeHandler("app", new CWebEngineAppHandler(profile));
    connect(this, &QWebEngineView::loadStarted, this, [this]() {
        if (m_started)
            m_started();
    });
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (m_finished)
            m_finished(ok);
    });
    connect(this, &QWebEngineView::printFinished, this, [this](bool ok) {
        if (auto done = std::exchange(m_printed, nullptr))
            done(ok);
    });
    connect(this, &QWebEngineView::pdfPrintingFinished, this, [this](const QString&, bool ok) {
        if (auto done = std::exchange(m_pdfPrinted, nullptr))
            done(ok);
    });
}

void CWebEngineBrowser::SetNavigationCheck(std::function<bool(const QString& url)> check)
{
    m_check = std::move(check);
}

void CWebEngineBrowser::SetLoadWatch(std::function<void()> started, std::function<void(bool ok)> finished)
{
    m_started = std::move(started);
    m_finished = std::move(finished);
}

bool CWebEngineBrowser::AcceptNavigation(const QUrl& url) const
{
    return !m_check || m_check(url.toString());
}

void CWebEngineBrowser::Print(QPrinter* printer, std::function<void(bool ok)> done)
{
    m_printed = std::move(done);
    print(printer);
}

void CWebEngineBrowser::PrintToPdf(const QString& path, const QPageLayout& layout, std::function<void(bool ok)> done)
{
    m_pdfPrinted = std::move(done);
    printToPdf(path, layout);
}
