#pragma once
// The HTML views' browser over QtWebEngine: a web view that asks its check
// before every navigation and tells its watcher of loads.

#include "reports/output/ui/CHtmlBrowser.h"

#include <QWebEngineView>

class CWebEngineBrowser : public QWebEngineView, public CHtmlBrowser {
    Q_OBJECT
public:
    explicit CWebEngineBrowser(QWidget* parent);

    QWidget* Widget() override { return this; }
    void SetNavigationCheck(std::function<bool(const QString& url)> check) override;
    void SetLoadWatch(std::function<void()> started, std::function<void(bool ok)> finished) override;
    void Load(const QUrl& url) override { load(url); }
    void Reload() override { reload(); }
    QUrl Url() const override { return url(); }
    void Print(QPrinter* printer, std::function<void(bool ok)> done) override;
    void PrintToPdf(const QString& path, const QPageLayout& layout, std::function<void(bool ok)> done) override;

    // The page's question before a navigation.
    bool AcceptNavigation(const QUrl& url) const;

private:
    std::function<bool(const QString&)> m_check;
    std::function<void()> m_started;
    std::function<void(bool)> m_finished;
    std::function<void(bool)> m_printed;
    std::function<void(bool)> m_pdfPrinted;
};
