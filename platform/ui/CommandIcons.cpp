#include "platform/ui/CommandIcons.h"

#include "platform/afx/AfxTypes.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/ResourceStore.h"

#include <QIcon>
#include <QStandardPaths>

namespace {

// Without a desktop (a bare X session, the offscreen platform) Qt knows no
// theme and looks for none in the system's icon folders, and with one the
// desktop's theme may lack a name: either way the installed fallback theme
// fills in.
void UseFallbackIconTheme()
{
    static const bool done = [] {
        QStringList paths = QIcon::themeSearchPaths();
        const QStringList systemFolders = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                                    QStringLiteral("icons"),
                                                                    QStandardPaths::LocateDirectory);
        for (const QString& folder : systemFolders)
            if (!paths.contains(folder))
                paths << folder;
        QIcon::setThemeSearchPaths(paths);
        const QString fallback = QString::fromLatin1(kAfxFallbackIconTheme);
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(fallback);
        QIcon::setFallbackThemeName(fallback);
        return true;
    }();
    (void)done;
}

} // namespace

QIcon AfxCommandIcon(UINT nID)
{
    const CCommandPictureName name = AfxFindCommandPictureName(nID);
    if (!name.file.IsEmpty())
        return QIcon(AfxToQt(name.file));
    if (name.themeName.IsEmpty())
        return {};
    UseFallbackIconTheme();
    QIcon icon = QIcon::fromTheme(AfxToQt(name.themeName));
    if (icon.isNull())
        TRACE("AfxCommandIcon: icon \"%s\" of command %u is not installed\n", name.themeName.GetString(), nID);
    return icon;
}
