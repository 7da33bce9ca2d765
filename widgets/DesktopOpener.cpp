#include "widgets/DesktopOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <utility>

namespace {

// xdg-open's exit status when it opened the address.
constexpr int kOpenerSucceeded = 0;

class CSystemDesktopOpener : public CDesktopOpener {
public:
    bool Open(const QUrl& url) override { return OpenWatched(url, {}); }

    bool OpenWatched(const QUrl& url, std::function<void()> onLateFailure) override
    {
        const QString opener = QStandardPaths::findExecutable("xdg-open");
        if (opener.isEmpty())
            return QDesktopServices::openUrl(url);
        // The process object lives until xdg-open ends, which may be when
        // the program it started ends; it is not owned by a window.
        auto* pProcess = new QProcess(QCoreApplication::instance());
        pProcess->setProgram(opener);
        pProcess->setArguments({url.toString(QUrl::FullyEncoded)});
        pProcess->setStandardOutputFile(QProcess::nullDevice());
        pProcess->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(pProcess, &QProcess::finished, pProcess,
                         [pProcess, onLateFailure = std::move(onLateFailure)](int nExitCode, QProcess::ExitStatus status) {
                             pProcess->deleteLater();
                             const bool bOpened = status == QProcess::NormalExit && nExitCode == kOpenerSucceeded;
                             if (!bOpened && onLateFailure)
                                 onLateFailure();
                         });
        pProcess->start();
        if (!pProcess->waitForStarted()) {
            delete pProcess;
            return false;
        }
        return true;
    }
};

CDesktopOpener* g_pOpener = nullptr;

} // namespace

bool CDesktopOpener::OpenWatched(const QUrl& url, std::function<void()>)
{
    return Open(url);
}

CDesktopOpener& GetDesktopOpener()
{
    static CSystemDesktopOpener desktop;
    return g_pOpener != nullptr ? *g_pOpener : desktop;
}

void SetDesktopOpener(CDesktopOpener* pOpener)
{
    g_pOpener = pOpener;
}

QUrl LocalFileUrl(const char* path)
{
    return QUrl::fromLocalFile(QString::fromUtf8(path));
}
