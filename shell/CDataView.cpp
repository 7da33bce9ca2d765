#include "shell/CDataView.h"

#include "platform/ui/QtBridge.h"
#include "shell/CDataDoc.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QGridLayout>
#include <QImage>
#include <QLineSeries>
#include <QValueAxis>

IMPLEMENT_DYNCREATE(CDataView, CView)

namespace {

constexpr const char* kTitleFont = "Arial";
constexpr int kTitlePointSize = 12;
constexpr const char* kTimeAxisFormat = "MM/dd/yyyy hh:mm";

QColor ChartColor()
{
    return QColor(GetRValue(CDataDoc::kChartColor), GetGValue(CDataDoc::kChartColor),
                  GetBValue(CDataDoc::kChartColor));
}

} // namespace

CDataDoc* CDataView::GetDataDoc() const
{
    return dynamic_cast<CDataDoc*>(GetDocument());
}

QWidget* CDataView::CreateViewWidget(QWidget* parent)
{
    m_pChartView = new QChartView(parent);
    m_pChartView->setRenderHint(QPainter::Antialiasing);
    // The chart fills its frame: a child frame lays out its pane in a grid.
    if (auto* grid = qobject_cast<QGridLayout*>(parent != nullptr ? parent->layout() : nullptr))
        grid->addWidget(m_pChartView, 0, 0);
    return m_pChartView;
}

QChart* CDataView::GetChart() const
{
    return m_pChartView != nullptr ? m_pChartView->chart() : nullptr;
}

void CDataView::OnInitialUpdate()
{
    BuildChart();
}

void CDataView::OnUpdate(CView*, LPARAM, CObject*)
{
    BuildChart();
}

void CDataView::OnDraw(CDC*) {}

// The whole chart is made again from the document: a data file is small
// (a month of one parameter) and changes only by its scale.
void CDataView::BuildChart()
{
    CDataDoc* doc = GetDataDoc();
    if (m_pChartView == nullptr || doc == nullptr)
        return;
    auto* chart = new QChart;
    chart->setTitle(AfxToQt(doc->GetChartTitle()));
    chart->setTitleFont(QFont(kTitleFont, kTitlePointSize));
    chart->setTitleBrush(ChartColor());
    chart->legend()->hide();

    auto* series = new QLineSeries;
    series->setColor(ChartColor());
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(doc->GetPoints().size()));
    for (const CDataDoc::ChartPoint& point : doc->GetPoints())
        points.append(QPointF(static_cast<double>(point.time) * 1000.0, point.value));
    series->replace(points);
    chart->addSeries(series);

    auto* timeAxis = new QDateTimeAxis;
    timeAxis->setFormat(kTimeAxisFormat);
    chart->addAxis(timeAxis, Qt::AlignBottom);
    series->attachAxis(timeAxis);

    auto* valueAxis = new QValueAxis;
    valueAxis->setRange(doc->GetGraphMin(), doc->GetGraphMax());
    valueAxis->setTitleText(AfxToQt(doc->GetParmLabel()));
    valueAxis->setTitleBrush(ChartColor());
    chart->addAxis(valueAxis, Qt::AlignLeft);
    series->attachAxis(valueAxis);

    if (!doc->GetWatermarkPath().IsEmpty()) {
        const QImage watermark(AfxToQt(doc->GetWatermarkPath()));
        if (!watermark.isNull()) {
            chart->setPlotAreaBackgroundBrush(QBrush(watermark));
            chart->setPlotAreaBackgroundVisible(true);
        }
    }
    QChart* previous = m_pChartView->chart();
    m_pChartView->setChart(chart);
    delete previous;
}
