// Painting a page of 1,000 groups of drawing components (rectangles,
// ellipses, rounded rectangles, polygons and polylines, each with its own
// pen and brush) over a 1920 x 1080 background, against plain QPainter
// calls drawing the same figures with the same colours, in the same run.
// Counters:
//   groups_ms   one page drawn through the groups (CDrawingObj::DrawAll);
//   plain_ms    the same page drawn with QPainter directly;
//   ratio       groups_ms / plain_ms (the cost of the drawing model).

#include "graphics/drawing/CDrawingObj.h"

#include "graphics/drawing/CDrawingComp.h"
#include "platform/ui/CDC.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ViewCx = 1920;
constexpr int ViewCy = 1080;
constexpr int GroupCount = 1000;

// One figure of the page, as both painters draw it.
struct SFigure {
    WORD wType;
    std::vector<POINT> points;
    COLORREF crPen;
    int nPenWidth;
    COLORREF crBrush;
};

std::vector<SFigure> MakeFigures()
{
    std::mt19937 random(48);
    std::uniform_int_distribution<int> x(0, ViewCx - 120);
    std::uniform_int_distribution<int> y(0, ViewCy - 120);
    std::uniform_int_distribution<int> size(20, 110);
    std::uniform_int_distribution<int> channel(0, 255);
    std::uniform_int_distribution<int> width(1, 3);
    const WORD types[] = {DC_RECTANGLE, DC_ELLIPSE, DC_ROUNDRECT, DC_POLYGON, DC_POLYLINE};
    std::vector<SFigure> figures;
    for (int i = 0; i < GroupCount; ++i) {
        SFigure figure;
        figure.wType = types[i % 5];
        const int left = x(random);
        const int top = y(random);
        const int cx = size(random);
        const int cy = size(random);
        if (figure.wType == DC_POLYGON || figure.wType == DC_POLYLINE)
            figure.points = {{left, top}, {left + cx, top + cy / 3}, {left + cx / 2, top + cy}, {left, top + cy / 2}};
        else
            figure.points = {{left, top}, {left + cx, top + cy}};
        figure.crPen = RGB(channel(random), channel(random), channel(random));
        figure.nPenWidth = width(random);
        figure.crBrush = RGB(channel(random), channel(random), channel(random));
        figures.push_back(figure);
    }
    return figures;
}

std::vector<std::unique_ptr<CDrawingObj>> MakeGroups(const std::vector<SFigure>& figures, CDC* pDC)
{
    std::vector<std::unique_ptr<CDrawingObj>> groups;
    for (const SFigure& figure : figures) {
        auto group = std::make_unique<CDrawingObj>();
        const LOGPEN pen{PS_SOLID, {figure.nPenWidth, 0}, figure.crPen};
        const LOGBRUSH brush{BS_SOLID, figure.crBrush, 0};
        const POINT first = figure.points.front();
        if (figure.wType == DC_POLYLINE)
            group->AddOpenComp(figure.wType, pen, first.x, first.y, ViewCx, ViewCy);
        else
            group->AddCloseComp(figure.wType, pen, brush, first.x, first.y, ViewCx, ViewCy);
        for (size_t i = 1; i < figure.points.size(); ++i) {
            if (figure.points.size() == 2)
                group->TrackCreateLast(pDC, figure.points[i].x, figure.points[i].y);
            else
                group->AddPointToLast(figure.points[i].x, figure.points[i].y);
        }
        group->EndCreateLast(pDC);
        groups.push_back(std::move(group));
    }
    return groups;
}

QColor Color(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

QPolygon Polygon(const std::vector<POINT>& points)
{
    QPolygon polygon;
    for (const POINT& point : points)
        polygon << QPoint(point.x, point.y);
    return polygon;
}

// The page as a program would draw it without the drawing model.
void DrawPlain(QPainter& painter, const std::vector<SFigure>& figures)
{
    for (const SFigure& figure : figures) {
        QPen pen(Color(figure.crPen));
        pen.setWidth(figure.nPenWidth <= 1 ? 0 : figure.nPenWidth);
        painter.setPen(pen);
        const POINT a = figure.points[0];
        switch (figure.wType) {
        case DC_POLYLINE:
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(Polygon(figure.points));
            break;
        case DC_POLYGON:
            painter.setBrush(Color(figure.crBrush));
            painter.drawPolygon(Polygon(figure.points));
            break;
        default: {
            painter.setBrush(Color(figure.crBrush));
            const POINT b = figure.points[1];
            const QRect rect(a.x, a.y, b.x - a.x - 1, b.y - a.y - 1);
            if (figure.wType == DC_ELLIPSE)
                painter.drawEllipse(rect);
            else if (figure.wType == DC_ROUNDRECT)
                painter.drawRoundedRect(rect, rect.width() / 8.0, rect.height() / 8.0, Qt::AbsoluteSize);
            else
                painter.drawRect(rect);
            break;
        }
        }
    }
}

QImage Background()
{
    QImage background(ViewCx, ViewCy, QImage::Format_RGB32);
    QPainter painter(&background);
    QLinearGradient gradient(0, 0, ViewCx, ViewCy);
    gradient.setColorAt(0, QColor(20, 60, 120));
    gradient.setColorAt(1, QColor(220, 230, 200));
    painter.fillRect(background.rect(), gradient);
    return background;
}

void BM_PageOfGroups(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "DrawingGroupsBench";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(argc, argv);

    const QImage background = Background();
    QImage surface(ViewCx, ViewCy, QImage::Format_RGB32);
    QPainter painter(&surface);
    CDC dc(&painter);
    const std::vector<SFigure> figures = MakeFigures();
    const auto groups = MakeGroups(figures, &dc);

    double groupsSeconds = 0;
    double plainSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        painter.drawImage(0, 0, background);
        for (const auto& group : groups)
            group->DrawAll(&dc);
        const auto middle = Clock::now();
        painter.drawImage(0, 0, background);
        DrawPlain(painter, figures);
        const auto end = Clock::now();
        const double groupsTime = std::chrono::duration<double>(middle - start).count();
        groupsSeconds += groupsTime;
        plainSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(groupsTime);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["groups_ms"] = groupsSeconds / n * 1000.0;
    state.counters["plain_ms"] = plainSeconds / n * 1000.0;
    state.counters["ratio"] = plainSeconds > 0 ? groupsSeconds / plainSeconds : 0.0;
}

} // namespace

BENCHMARK(BM_PageOfGroups)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
