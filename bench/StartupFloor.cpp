// The floor of the program's start with a large project: a plain program
// doing the least such a start must do, in a main window with the program's
// furniture (its menus, a tool bar of as many buttons, a status bar with its
// indicators, a workspace for documents, the navigation panel and the
// diagnostic output panel). It
//   - reads the project file with one read and passes once over its bytes;
//   - copies it, as every open keeps a copy, into the backup folder beside
//     it ("<project>.Backup/YYMMDD-HHMM/", local time), with one
//     copy_file_range loop and one fsync;
//   - opens every data file of the month's folder by name within the folder,
//     reads its first 4 KB and closes it, in batches through io_uring (the
//     folder listed once, in the order the file system gives);
//   - builds the tree of the sites, one item with an icon per logger under
//     its site and one per parameter under it, detached, and hands it to the
//     navigation panel's tree in one call;
// then lets the window paint and quits.
//
//   StartupFloor PROJECT MONTH_FOLDER LOGGERS LOGGERS_PER_SITE PARAMETERS_PER_LOGGER

#include <QApplication>
#include <QDockWidget>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <liburing.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr unsigned kBatch = 64;
constexpr unsigned kHeadBytes = 4096;

// One read of the whole file and one pass over its bytes (what the least
// parse must touch); false when it could not be read.
bool ReadProjectOnce(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size <= 0) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[size]);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, bytes.get() + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    unsigned sum = 0;
    for (std::size_t i = 0; i < got; ++i)
        sum += bytes[i];
    volatile unsigned seen = sum;
    (void)seen;
    return got == size;
}

// Copies the project into its backup folder of this minute, made where
// missing, as the program's open does (the data folder is not copied, and
// the project has no reports, views or notes). One copy_file_range loop,
// then one fsync of the copy: on ext4 that fsync also commits the new
// folders' and the copy's names, so the copy is on the disk when this
// returns, as durable as the program's. false when it could not be made.
bool CopyIntoBackup(const char* projectPath)
{
    const std::string project = projectPath;
    const std::size_t slash = project.rfind('/');
    const std::size_t dot = project.rfind('.');
    const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                 ? project.substr(0, dot)
                                 : project;
    const std::string backups = stem + ".Backup";
    const time_t now = ::time(nullptr);
    struct tm local {};
    char minute[32];
    if (::localtime_r(&now, &local) == nullptr || std::strftime(minute, sizeof minute, "%y%m%d-%H%M", &local) == 0)
        return false;
    const std::string folder = backups + "/" + minute;
    for (const std::string& made : {backups, folder}) {
        if (::mkdir(made.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    const std::string name = slash == std::string::npos ? project : project.substr(slash + 1);
    const int from = ::open(projectPath, O_RDONLY | O_CLOEXEC);
    const int to = ::open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool copied = from >= 0 && to >= 0;
    while (copied) {
        const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            copied = n == 0;
            break;
        }
    }
    copied = copied && ::fsync(to) == 0;
    if (from >= 0)
        ::close(from);
    if (to >= 0)
        copied = ::close(to) == 0 && copied;
    return copied;
}

// The names of the folder's entries other than "." and "..", as the file
// system lists them.
std::vector<std::string> ListFolder(int folder)
{
    std::vector<std::string> names;
    alignas(8) char buffer[64 * 1024];
    for (;;) {
        const long n = ::syscall(SYS_getdents64, folder, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (long offset = 0; offset < n;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
            offset += entry->d_reclen;
            if (entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN)
                names.emplace_back(entry->d_name);
        }
    }
    return names;
}

// Submits what is prepared and reaps count completions, handing each one's
// result to results[its index]; false when the ring failed.
bool RunBatch(io_uring& ring, unsigned count, std::vector<int>& results)
{
    unsigned submitted = 0;
    while (submitted < count) {
        const int sent = io_uring_submit(&ring);
        if (sent == -EINTR || sent == -EAGAIN)
            continue;
        if (sent <= 0)
            return false;
        submitted += static_cast<unsigned>(sent);
    }
    for (unsigned n = 0; n < count; ++n) {
        io_uring_cqe* cqe = nullptr;
        int waited = io_uring_wait_cqe(&ring, &cqe);
        while (waited == -EINTR)
            waited = io_uring_wait_cqe(&ring, &cqe);
        if (waited < 0)
            return false;
        results[io_uring_cqe_get_data64(cqe)] = cqe->res;
        io_uring_cqe_seen(&ring, cqe);
    }
    return true;
}

// The first 4 KB of each file of the folder, opened by name within it, read
// and closed a batch at a time; the number of files read, or -1 when the
// folder or the ring could not be had.
int ReadDataFileHeads(const char* path)
{
    const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return -1;
    const std::vector<std::string> names = ListFolder(folder);
    io_uring ring{};
    if (io_uring_queue_init(kBatch, &ring, 0) != 0) {
        ::close(folder);
        return -1;
    }
    std::unique_ptr<char[]> heads(new char[kBatch * kHeadBytes]);
    std::vector<int> fds(kBatch);
    std::vector<int> reads(kBatch);
    std::vector<int> closes(kBatch);
    int nRead = 0;
    bool ok = true;
    for (std::size_t first = 0; ok && first < names.size(); first += kBatch) {
        const auto count = static_cast<unsigned>(std::min<std::size_t>(kBatch, names.size() - first));
        for (unsigned i = 0; i < count; ++i) {
            io_uring_sqe* sqe = io_uring_get_sqe(&ring);
            io_uring_prep_openat(sqe, folder, names[first + i].c_str(), O_RDONLY | O_CLOEXEC, 0);
            io_uring_sqe_set_data64(sqe, i);
        }
        ok = RunBatch(ring, count, fds);
        unsigned open = 0;
        for (unsigned i = 0; ok && i < count; ++i) {
            reads[i] = -1;
            if (fds[i] < 0)
                continue;
            io_uring_sqe* sqe = io_uring_get_sqe(&ring);
            io_uring_prep_read(sqe, fds[i], heads.get() + i * kHeadBytes, kHeadBytes, 0);
            io_uring_sqe_set_data64(sqe, i);
            ++open;
        }
        ok = ok && RunBatch(ring, open, reads);
        for (unsigned i = 0; ok && i < count; ++i) {
            if (fds[i] < 0)
                continue;
            if (reads[i] > 0)
                ++nRead;
            io_uring_sqe* sqe = io_uring_get_sqe(&ring);
            io_uring_prep_close(sqe, fds[i]);
            io_uring_sqe_set_data64(sqe, i);
        }
        ok = ok && RunBatch(ring, open, closes);
    }
    io_uring_queue_exit(&ring);
    ::close(folder);
    return ok ? nRead : -1;
}

QIcon SolidIcon(Qt::GlobalColor color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// The sites with their loggers and parameters, made apart from any tree.
QList<QTreeWidgetItem*> BuildSites(int nLoggers, int nPerSite, int nParameters)
{
    const QIcon siteIcon = SolidIcon(Qt::darkGreen);
    const QIcon loggerIcon = SolidIcon(Qt::darkBlue);
    const QIcon parameterIcon = SolidIcon(Qt::gray);
    QList<QTreeWidgetItem*> sites;
    QTreeWidgetItem* site = nullptr;
    for (int i = 0; i < nLoggers; ++i) {
        if (i % nPerSite == 0) {
            site = new QTreeWidgetItem(QStringList(QStringLiteral("Site %1").arg(i / nPerSite + 1)));
            site->setIcon(0, siteIcon);
            sites.append(site);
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
    return sites;
}

// The program's main window furniture: its top menus, a main tool bar of
// 20 buttons in its groups, a status bar with the sample and link quality
// indicators in its bold font, a workspace, and the navigation and
// diagnostic output panels. Returns the navigation panel's tree.
QTreeWidget* FurnishWindow(QMainWindow& window)
{
    static const char* const kMenus[] = {"&File", "&Edit", "&View", "&Devices", "&Alarms",
                                         "&Reports", "&Tools", "&Window", "&Help"};
    for (const char* title : kMenus) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 1; i <= 8; ++i)
            menu->addAction(QStringLiteral("Command %1").arg(i));
    }
    QToolBar* tools = window.addToolBar(QStringLiteral("Main Toolbar"));
    const QIcon button = SolidIcon(Qt::darkCyan);
    static const int kGroups[] = {4, 2, 3, 2, 3, 6};
    int nButton = 0;
    for (int group : kGroups) {
        for (int i = 0; i < group; ++i)
            tools->addAction(button, QStringLiteral("Button %1").arg(++nButton));
        tools->addSeparator();
    }
    QStatusBar* status = window.statusBar();
    status->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    status->showMessage(QStringLiteral("Ready"));
    status->addPermanentWidget(new QLabel(QStringLiteral("Sample")));
    status->addPermanentWidget(new QLabel(QStringLiteral("Link")));
    window.setCentralWidget(new QMdiArea(&window));

    auto* navigation = new QDockWidget(QStringLiteral("Navigation"), &window);
    auto* tree = new QTreeWidget(navigation);
    tree->setHeaderHidden(true);
    navigation->setWidget(tree);
    window.addDockWidget(Qt::LeftDockWidgetArea, navigation);
    auto* output = new QDockWidget(QStringLiteral("Diagnostic Output"), &window);
    auto* text = new QPlainTextEdit(output);
    text->setReadOnly(true);
    output->setWidget(text);
    window.addDockWidget(Qt::BottomDockWidgetArea, output);
    return tree;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6 || std::atoi(argv[4]) <= 0) {
        std::fprintf(stderr, "usage: %s PROJECT MONTH_FOLDER LOGGERS LOGGERS_PER_SITE PARAMETERS_PER_LOGGER\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QMainWindow window;
    QTreeWidget* tree = FurnishWindow(window);
    if (!ReadProjectOnce(argv[1])) {
        std::fprintf(stderr, "%s: cannot read the project %s\n", argv[0], argv[1]);
        return 1;
    }
    if (!CopyIntoBackup(argv[1])) {
        std::fprintf(stderr, "%s: cannot copy the project %s into its backup folder\n", argv[0], argv[1]);
        return 1;
    }
    if (ReadDataFileHeads(argv[2]) <= 0) {
        std::fprintf(stderr, "%s: no data files read in %s\n", argv[0], argv[2]);
        return 1;
    }
    const QList<QTreeWidgetItem*> sites = BuildSites(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    tree->addTopLevelItems(sites);
    for (QTreeWidgetItem* site : sites)
        site->setExpanded(true);
    window.resize(800, 600);
    window.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
