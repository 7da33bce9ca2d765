// Screenshots of the windows the GUI tests build, for a person to look at.
// Every test program writes into one folder of the build tree
// (build/screenshots/), whatever folder the test happens to run in.
#pragma once

#include <QtCore/QDir>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <string>

namespace quorix_test {

// The folder the screenshots go to; made on first use.
inline QString ScreenshotFolder()
{
#ifdef QUORIX_SCREENSHOT_DIR
    const QString folder = QStringLiteral(QUORIX_SCREENSHOT_DIR);
#else
    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
#endif
    QDir().mkpath(folder);
    return folder;
}

// Full path of a screenshot called name (a file name such as "start-dialog.png").
inline QString ScreenshotPath(const QString& name)
{
    return QDir(ScreenshotFolder()).absoluteFilePath(name);
}

// Grabs the widget as it is drawn now and saves it; false when either fails.
inline bool SaveScreenshot(QWidget* widget, const QString& name)
{
    if (widget == nullptr) {
        return false;
    }
    const QPixmap shot = widget->grab();
    return !shot.isNull() && shot.save(ScreenshotPath(name));
}

inline bool SaveScreenshot(QWidget* widget, const std::string& name)
{
    return SaveScreenshot(widget, QString::fromStdString(name));
}

inline bool SaveScreenshot(QWidget* widget, const char* name)
{
    return SaveScreenshot(widget, QString::fromUtf8(name));
}

}  // namespace quorix_test
