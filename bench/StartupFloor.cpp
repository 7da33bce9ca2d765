// The floor of the program's start with a large project: a plain program
// doing the least such a start must do. It reads the project file once,
// opens every data file of the month's folder and reads its first 4 KB, and
// fills a tree in a shown main window with the sites, one item with an icon
// per logger under its site and one item per parameter under it, then lets
// the window paint and quits.
//
//   StartupFloor PROJECT MONTH_FOLDER LOGGERS LOGGERS_PER_SITE PARAMETERS_PER_LOGGER

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMainWindow>
#include <QPixmap>
#include <QTimer>
#include <QTreeWidget>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool ReadProjectOnce(const char* path)
{
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) && !file.readAll().isEmpty();
}

// The first 4 KB of each file of the folder; the number of files read.
int ReadDataFileHeads(const QString& folder)
{
    int nRead = 0;
    char head[4096];
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        const int fd = ::open(QFile::encodeName(folder + QLatin1Char('/') + name).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::read(fd, head, sizeof head) > 0)
            ++nRead;
        ::close(fd);
    }
    return nRead;
}

QIcon SolidIcon(Qt::GlobalColor color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

void FillTree(QTreeWidget& tree, int nLoggers, int nPerSite, int nParameters)
{
    const QIcon siteIcon = SolidIcon(Qt::darkGreen);
    const QIcon loggerIcon = SolidIcon(Qt::darkBlue);
    const QIcon parameterIcon = SolidIcon(Qt::gray);
    QTreeWidgetItem* site = nullptr;
    for (int i = 0; i < nLoggers; ++i) {
        if (i % nPerSite == 0) {
            site = new QTreeWidgetItem(&tree, QStringList(QStringLiteral("Site %1").arg(i / nPerSite + 1)));
            site->setIcon(0, siteIcon);
            site->setExpanded(true);
        }
        auto* logger = new QTreeWidgetItem(site, QStringList(QStringLiteral("Logger %1").arg(i + 1)));
        logger->setIcon(0, loggerIcon);
        logger->setData(0, Qt::UserRole, i);
        for (int j = 0; j < nParameters; ++j) {
            auto* parameter = new QTreeWidgetItem(logger, QStringList(QStringLiteral("Parameter %1").arg(j + 1)));
            parameter->setIcon(0, parameterIcon);
            parameter->setData(0, Qt::UserRole, j);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6 || std::atoi(argv[4]) <= 0) {
        std::fprintf(stderr, "usage: %s PROJECT MONTH_FOLDER LOGGERS LOGGERS_PER_SITE PARAMETERS_PER_LOGGER\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    if (!ReadProjectOnce(argv[1])) {
        std::fprintf(stderr, "%s: cannot read the project %s\n", argv[0], argv[1]);
        return 1;
    }
    if (ReadDataFileHeads(QString::fromLocal8Bit(argv[2])) == 0) {
        std::fprintf(stderr, "%s: no data files in %s\n", argv[0], argv[2]);
        return 1;
    }
    QMainWindow window;
    auto* tree = new QTreeWidget(&window);
    tree->setHeaderHidden(true);
    FillTree(*tree, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    window.setCentralWidget(tree);
    window.resize(800, 600);
    window.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
