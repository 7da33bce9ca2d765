#include "widgets/DesktopOpener.h"

#include <QDesktopServices>
#include <QString>

namespace {

class CSystemDesktopOpener : public CDesktopOpener {
public:
    bool Open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

CDesktopOpener* g_pOpener = nullptr;

} // namespace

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
