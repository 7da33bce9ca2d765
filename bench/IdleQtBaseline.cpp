// The floor of the idle benchmark: a plain Qt program with what the
// program keeps on screen while idle and nothing else: a main window with a
// menu bar, tool bars and a status bar, a tree of a site per 20 loggers and
// 20 parameter items under each logger, and the main frame's two timers
// (200 and 517 ms) whose slots do nothing. The first argument is the number
// of loggers (0: an empty tree).
//
// It catches SIGTERM once its window is up, as the program does at the end
// of its start, so the benchmark tells both "ready" the same way; SIGTERM
// then ends it.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr int kLoggersPerSite = 20;
constexpr int kParmsPerLogger = 20;
constexpr int kToolBars = 3;
constexpr int kButtonsPerToolBar = 12;
constexpr int kMainTimerMs = 200;
constexpr int kPanelTimerMs = 517;

void EndOnStop(int)
{
    ::_exit(0);
}

void FillTree(QTreeWidget& tree, int nLoggers)
{
    QTreeWidgetItem* pSite = nullptr;
    for (int i = 0; i < nLoggers; ++i) {
        if (i % kLoggersPerSite == 0) {
            pSite = new QTreeWidgetItem(&tree, {QString("Site %1").arg(i / kLoggersPerSite + 1, 2, 10, QChar('0'))});
            pSite->setExpanded(true);
        }
        auto* pLogger = new QTreeWidgetItem(pSite, {QString("Logger %1").arg(i + 1, 4, 10, QChar('0'))});
        for (int p = 0; p < kParmsPerLogger; ++p)
            new QTreeWidgetItem(pLogger, {QString("Parameter %1").arg(p + 1)});
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int nLoggers = argc > 1 ? std::atoi(argv[1]) : 0;
    QMainWindow window;
    for (const char* name : {"&File", "&Edit", "&View", "&Project", "&Tools", "&Window", "&Help"})
        window.menuBar()->addMenu(name)->addAction("Item");
    for (int b = 0; b < kToolBars; ++b) {
        QToolBar* pBar = window.addToolBar(QString("Bar %1").arg(b));
        for (int i = 0; i < kButtonsPerToolBar; ++i)
            pBar->addAction(QString("B%1").arg(i));
    }
    window.statusBar()->showMessage("Ready");
    auto* pTree = new QTreeWidget(&window);
    FillTree(*pTree, nLoggers);
    window.setCentralWidget(pTree);
    window.show();

    QTimer mainTimer;
    QObject::connect(&mainTimer, &QTimer::timeout, [] {});
    mainTimer.start(kMainTimerMs);
    QTimer panelTimer;
    QObject::connect(&panelTimer, &QTimer::timeout, [] {});
    panelTimer.start(kPanelTimerMs);

    std::signal(SIGTERM, EndOnStop);
    return app.exec();
}
