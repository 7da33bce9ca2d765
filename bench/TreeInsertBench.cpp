// Filling a tree control as the site tree fills it for a project of 1,000
// loggers of 20 parameters (a site, a logger item with an image under it,
// 20 parameter items under each logger, all appended), against filling a
// plain QTreeWidget with the same items, texts, data and icons in the same
// run. The tree's window is hidden, as the navigation panel's is while the
// program starts; the second argument shows it instead.
// Counters:
//   tree_ms   21,001 items through CTreeCtrl::InsertItem;
//   plain_ms  the same items put straight into a QTreeWidget;
//   ratio     tree_ms / plain_ms (the cost of the control's layer).

#include "platform/ui/CImageList.h"
#include "platform/ui/CTreeCtrl.h"

#include "bench/BenchApplication.h"
#include "bench/BenchClock.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QTreeWidget>

#include <cstdio>
#include <vector>

namespace {

using benchclock::Clock;
using benchclock::Seconds;
constexpr int kLoggers = 1000;
constexpr int kParms = 20;
constexpr int kImages = 4;
constexpr int kLoggerImage = 2;
constexpr UINT kTreeId = 100;

struct CTreeRig {
    explicit CTreeRig(bool bShown)
    {
        page.Create(nullptr, "Panel", bShown ? WS_VISIBLE : 0, CRect(0, 0, 240, 600), nullptr, 0);
        tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT,
                    CRect(0, 0, 240, 600), &page, kTreeId);
        QImage strip(16 * kImages, 16, QImage::Format_RGB32);
        strip.fill(Qt::darkCyan);
        images.Create(16, 16, ILC_COLOR32, kImages, 0);
        images.AddImage(strip, RGB(255, 0, 255));
        tree.SetImageList(&images, TVSIL_NORMAL);
        plain = new QTreeWidget(page.m_hWnd);
        plain->setHeaderHidden(true);
        plain->setGeometry(0, 0, 240, 600);
        for (int i = 0; i < kImages; ++i)
            icons.push_back(images.Icon(i));
    }

    CWnd page;
    CTreeCtrl tree;
    CImageList images;
    QTreeWidget* plain = nullptr;
    std::vector<QIcon> icons;
};

void FillTree(CTreeCtrl& tree)
{
    char text[48];
    HTREEITEM hSite = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, "Site", 0, 0, 0, 0, 0,
                                      TVI_ROOT, TVI_LAST);
    LPARAM nData = 1;
    for (int i = 0; i < kLoggers; ++i) {
        std::snprintf(text, sizeof text, "Logger %d[%d]", i + 1, 100 + i);
        HTREEITEM hDev = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, kLoggerImage,
                                         kLoggerImage, 0, 0, nData++, hSite, TVI_LAST);
        for (int n = 0; n < kParms; ++n) {
            std::snprintf(text, sizeof text, "Parameter %d (mm)", n + 1);
            tree.InsertItem(TVIF_TEXT | TVIF_PARAM, text, 0, 0, 0, 0, nData++, hDev, TVI_LAST);
        }
    }
}

QTreeWidgetItem* PlainItem(const char* text, const QIcon& icon, qulonglong data)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromUtf8(text));
    item->setData(0, Qt::UserRole, data);
    item->setIcon(0, icon);
    return item;
}

void FillPlain(QTreeWidget& tree, const std::vector<QIcon>& icons)
{
    char text[48];
    QTreeWidgetItem* site = PlainItem("Site", icons[0], 0);
    tree.addTopLevelItem(site);
    qulonglong nData = 1;
    for (int i = 0; i < kLoggers; ++i) {
        std::snprintf(text, sizeof text, "Logger %d[%d]", i + 1, 100 + i);
        QTreeWidgetItem* dev = PlainItem(text, icons[kLoggerImage], nData++);
        site->addChild(dev);
        for (int n = 0; n < kParms; ++n) {
            std::snprintf(text, sizeof text, "Parameter %d (mm)", n + 1);
            dev->addChild(PlainItem(text, icons[0], nData++));
        }
    }
}

void BM_TreeInsert(benchmark::State& state)
{
    BenchApplication();
    CTreeRig rig(state.range(0) != 0);
    double treeSeconds = 0;
    double plainSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        FillTree(rig.tree);
        const double treeTime = Seconds(start);
        const auto middle = Clock::now();
        FillPlain(*rig.plain, rig.icons);
        const double plainTime = Seconds(middle);
        if (rig.tree.GetCount() != 1 + kLoggers * (1 + kParms)) {
            state.SkipWithError("the tree does not hold every item");
            break;
        }
        rig.tree.DeleteAllItems();
        rig.plain->clear();
        QApplication::processEvents();
        treeSeconds += treeTime;
        plainSeconds += plainTime;
        state.SetIterationTime(treeTime);
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0) {
        state.counters["tree_ms"] = treeSeconds / n * 1e3;
        state.counters["plain_ms"] = plainSeconds / n * 1e3;
        state.counters["ratio"] = treeSeconds / plainSeconds;
    }
}

} // namespace

BENCHMARK(BM_TreeInsert)
    ->ArgName("shown")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
