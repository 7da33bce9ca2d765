#include "graphics/charts/ui/CCtrlSRChart.h"

#include "core/CStatisticObj.h"
#include "datasrc/CParmObj.h"
#include "graphics/charts/ui/ChartQt.h"
#include "platform/ui/LogFontQt.h"
#include "reports/model/CReportDoc.h"
#include "reports/model/CReptDataBuf.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QEvent>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPointer>
#include <QValueAxis>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>

IMPLEMENT_DYNAMIC(CCtrlSRChart, CStatic)

namespace {

constexpr const char* kIndexLabelFmt = "%1.0f";

// The display property of an item's parameter; a default one for an item
// without a parameter, so that such a band still draws.
const CDisplayProp& DisplayOf(const CReportItem* item)
{
    static const CDisplayProp fallback;
    const CReptParm* parm = item != nullptr ? item->GetReptParm() : nullptr;
    return parm != nullptr && parm->GetParm() != nullptr ? parm->GetParm()->GetDisplayProp() : fallback;
}

// The interval count of an axis; a count below 1 in the settings would
// divide the range by zero or step it backwards, so it counts as 1.
int IntervalsOf(const CGraphAxisProp& axis)
{
    return std::max(axis.m_nSetting[0], 1);
}

// An empty range becomes its value +- 0.5.
void WidenEmpty(double& low, double& high)
{
    if (!(high > low)) {
        low -= 0.5;
        high = low + 1.0;
    }
}

void StyleAxis(QAbstractAxis* axis, const CGraphAxisProp& prop)
{
    axis->setLabelsFont(AfxFontFromLogFont(prop.m_Font.m_LogFont));
    axis->setLabelsColor(chartqt::ColorOf(prop.m_Font.m_Colors.m_crText));
    axis->setGridLineColor(chartqt::ColorOf(prop.m_dwWord[0]));
    axis->setLinePenColor(chartqt::ColorOf(prop.m_dwWord[1]));
    axis->setGridLineVisible(true);
}

const CStatisticObj* StatsOf(const CReportItem& item)
{
    const CReptDataBuf& buf = item.GetReptParm()->GetDataBuf();
    const CStatisticObj* stats = buf.GetSeriesStats(item.GetStatKind());
    return stats != nullptr ? stats : buf.GetSeriesStats(0);
}

// Lays the bands out again whenever the control's widget changes size.
class CResizeWatcher : public QObject {
public:
    CResizeWatcher(QWidget* watched, std::function<void()> onResize)
        : QObject(watched), m_onResize(std::move(onResize))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_onResize();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onResize;
};

} // namespace

CCtrlSRChart::CCtrlSRChart() = default;

CCtrlSRChart::~CCtrlSRChart()
{
    // The widget may outlive this object; its resizes must not reach it.
    delete m_pResizeWatcher.data();
    if (m_pView != nullptr)
        m_pView->setScene(nullptr);
    delete m_pScene;
}

BOOL CCtrlSRChart::BuildChart()
{
    if (m_pReportDoc == nullptr || !m_pReportDoc->IsKindOf(RUNTIME_CLASS(CReportDoc)))
        return FALSE;
    EnsureSurface();
    ClearChart();
    // The items' series were handed over by the first build and are the
    // chart's now: taking them again would own them twice.
    if (!m_bBuilt)
        FillDataGroups();
    BuildBackground();
    for (int i = 0; i < m_pReportDoc->GetReportItemCount(); ++i)
        BuildBand(i);
    LayoutBands();
    m_bBuilt = TRUE;
    return TRUE;
}

void CCtrlSRChart::RefreshChart()
{
    if (m_pReportDoc == nullptr)
        return;
    if (m_pScene == nullptr)
        return;
    for (int i = 0; i < GetBandCount(); ++i) {
        CalcBandScale(i);
        ApplyBandScale(i);
        ApplyBandStyle(i);
    }
    BuildBackground();
    LayoutBands();
}

void CCtrlSRChart::EnsureSurface()
{
    // Made on the first build: Qt's scene needs the running application.
    if (m_pScene == nullptr)
        m_pScene = new QGraphicsScene;
    if (m_pView != nullptr || m_hWnd == nullptr)
        return;
    m_pView = new QGraphicsView(m_pScene, m_hWnd);
    m_pView->setFrameShape(QFrame::NoFrame);
    m_pView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pView->setRenderHint(QPainter::Antialiasing);
    m_pView->setGeometry(m_hWnd->rect());
    m_pView->show();
    m_pResizeWatcher = new CResizeWatcher(m_hWnd, [this] {
        if (m_bBuilt)
            LayoutBands();
    });
}

void CCtrlSRChart::ClearChart()
{
    m_pScene->clear();
    m_pBackground = nullptr;
    m_bands.clear();
}

void CCtrlSRChart::FillDataGroups()
{
    const int layout = m_pReportDoc->GetReportChartLayout();
    for (int i = 0; i < m_pReportDoc->GetReportItemCount(); ++i) {
        const CReportItem* item = m_pReportDoc->GetReportItemAt(i);
        CReptParm* parm = item->GetReptParm();
        CReptDataBuf* buf = parm != nullptr ? &parm->GetDataBuf() : nullptr;
        const int kind = item->GetStatKind();
        // The chart deletes what it takes over from the buffer.
        auto take = [buf](int series) {
            return std::unique_ptr<CMySRGDynData>(buf != nullptr ? buf->Detach(series) : nullptr);
        };
        if (layout == 0) {
            std::shared_ptr<CMySRGDynData> times(take(CReptDataBuf::kTimeSeries));
            m_groups.push_back({take(0), times, {}});
            m_groups.push_back({kind != 0 ? take(kind) : nullptr, times, {}});
        } else {
            m_groups.push_back({take(kind), nullptr, {}});
        }
    }
}

void CCtrlSRChart::BuildBackground()
{
    if (m_pBackground == nullptr) {
        m_pBackground = m_pScene->addRect(QRectF(), Qt::NoPen);
        m_pBackground->setZValue(-1.0);
    }
    const CReportItem* first = m_pReportDoc->GetReportItemAt(0);
    const CColorProp& colors = DisplayOf(first).m_Graph.m_Color2;
    QLinearGradient fill(0.0, 0.0, 0.0, 1.0);
    fill.setCoordinateMode(QGradient::ObjectMode);
    fill.setColorAt(0.0, chartqt::ColorOf(colors.m_crText));
    fill.setColorAt(1.0, chartqt::ColorOf(colors.m_crBack));
    m_pBackground->setBrush(fill);
}

void CCtrlSRChart::BuildBand(int i)
{
    const int layout = m_pReportDoc->GetReportChartLayout();
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    // A band is as high as its share of the control, however small.
    chart->setMinimumSize(0.0, 0.0);
    chart->setMargins(QMargins(4, 2, 4, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    QAbstractAxis* xAxis = nullptr;
    if (layout == 0) {
        auto* timeAxis = new QDateTimeAxis;
        // The setting is filled from the date and time formats when the
        // settings load; until then the parameter's own format stands in.
        const CString& setting = GetAppProfile().m_strTimeAxisLabelFmt;
        const CString& own = DisplayOf(m_pReportDoc->GetReportItemAt(i)).m_TimeAxis.m_strLabelFmt;
        timeAxis->setFormat(chartqt::QtTimeFormat((setting.IsEmpty() ? own : setting).GetString()));
        xAxis = timeAxis;
    } else {
        auto* indexAxis = new QValueAxis;
        indexAxis->setLabelFormat(QString::fromLatin1(kIndexLabelFmt));
        xAxis = indexAxis;
    }
    auto* yAxis = new QValueAxis;
    yAxis->setLabelFormat(QString::fromUtf8(GetAppProfile().m_strValAxisLabelFmt.GetString()));
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);

    const int firstGroup = layout == 0 ? 2 * i : i;
    const int groupCount = layout == 0 ? 2 : 1;
    for (int g = firstGroup; g < firstGroup + groupCount; ++g) {
        const CDataGroup& group = m_groups[static_cast<std::size_t>(g)];
        auto* series = new QLineSeries;
        if (group.values != nullptr) {
            for (int k = 0; k < group.values->GetSize(); ++k) {
                const double y = group.values->GetValueAt(k, 0);
                const double x = group.times != nullptr ? static_cast<double>(chartqt::OleDateToMSecs(
                                                              group.times->GetValueAt(k, 0)))
                                                        : static_cast<double>(k);
                // A value that is no number has no place on the chart.
                if (std::isfinite(y) && std::isfinite(x))
                    series->append(x, y);
            }
        }
        chart->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
    }
    m_pScene->addItem(chart);
    m_bands.push_back({chart, i, {}});
    CalcBandScale(i);
    ApplyBandScale(i);
    ApplyBandStyle(i);
}

void CCtrlSRChart::CalcBandScale(int i)
{
    CBand& band = m_bands[static_cast<std::size_t>(i)];
    const CReportItem* item = m_pReportDoc->GetReportItemAt(band.item);
    if (item == nullptr || item->GetReptParm() == nullptr)
        return;
    const CReptParm& parm = *item->GetReptParm();
    const CStatisticObj* stats = StatsOf(*item);
    CBandScale& s = band.scale;

    if (m_pReportDoc->GetReportChartLayout() == 0) {
        CLocalClock clock;
        s.xLow = ToOleDate(parm.GetFirstSampleTime(), clock);
        s.xHigh = ToOleDate(parm.GetLastSampleTime(), clock);
        const LONGLONG span = parm.GetLastSampleTime().GetTime() - parm.GetFirstSampleTime().GetTime();
        s.xStep = static_cast<double>(span / IntervalsOf(m_pReportDoc->GetTimeAxisProp()));
    } else {
        s.xLow = 0.0;
        s.xHigh = stats != nullptr ? static_cast<double>(stats->GetCount()) : 0.0;
        WidenEmpty(s.xLow, s.xHigh);
        s.xStep = (s.xHigh - s.xLow) / IntervalsOf(m_pReportDoc->GetTimeAxisProp());
    }

    s.yLow = stats != nullptr ? stats->GetMin().GetValue() : 0.0;
    s.yHigh = stats != nullptr ? stats->GetMax().GetValue() : 0.0;
    if (!std::isfinite(s.yLow) || !std::isfinite(s.yHigh))
        s.yLow = s.yHigh = 0.0;
    WidenEmpty(s.yLow, s.yHigh);
    const double margin = m_pReportDoc->GetValueAxisProp().m_dStep;
    if (margin > 0.0) {
        const double widen = (s.yHigh - s.yLow) * margin / 100.0;
        s.yLow -= widen;
        s.yHigh += widen;
    }
    const CGraphAxisProp& own = DisplayOf(item).m_ValueAxis;
    if (own.m_nScale == 0) {
        s.yLow = own.m_dScaleMin;
        s.yHigh = own.m_dScaleMax;
    }
    s.yStep = (s.yHigh - s.yLow) / IntervalsOf(m_pReportDoc->GetValueAxisProp());
}

void CCtrlSRChart::ApplyBandScale(int i)
{
    const CBand& band = m_bands[static_cast<std::size_t>(i)];
    const CBandScale& s = band.scale;
    const QList<QAbstractAxis*> xAxes = band.chart->axes(Qt::Horizontal);
    const QList<QAbstractAxis*> yAxes = band.chart->axes(Qt::Vertical);
    if (xAxes.isEmpty() || yAxes.isEmpty())
        return;
    const int xTicks = IntervalsOf(m_pReportDoc->GetTimeAxisProp()) + 1;
    if (auto* timeAxis = qobject_cast<QDateTimeAxis*>(xAxes.first())) {
        timeAxis->setRange(QDateTime::fromMSecsSinceEpoch(chartqt::OleDateToMSecs(s.xLow), Qt::UTC),
                           QDateTime::fromMSecsSinceEpoch(chartqt::OleDateToMSecs(s.xHigh), Qt::UTC));
        timeAxis->setTickCount(xTicks);
    } else if (auto* indexAxis = qobject_cast<QValueAxis*>(xAxes.first())) {
        indexAxis->setRange(s.xLow, s.xHigh);
        indexAxis->setTickCount(xTicks);
    }
    if (auto* valueAxis = qobject_cast<QValueAxis*>(yAxes.first())) {
        valueAxis->setRange(s.yLow, s.yHigh);
        valueAxis->setTickCount(IntervalsOf(m_pReportDoc->GetValueAxisProp()) + 1);
    }
}

void CCtrlSRChart::ApplyBandStyle(int i)
{
    const CBand& band = m_bands[static_cast<std::size_t>(i)];
    const CReportItem* item = m_pReportDoc->GetReportItemAt(band.item);
    const CDisplayProp& display = DisplayOf(item);
    const int layout = m_pReportDoc->GetReportChartLayout();
    QChart* chart = band.chart;

    if (layout == 0) {
        const CReptParm* parm = item->GetReptParm();
        chart->setTitle(parm != nullptr && parm->GetParm() != nullptr
                            ? QString::fromUtf8(parm->GetParm()->GetNameUnit().GetString())
                            : QString());
    } else {
        chart->setTitle(QString::fromUtf8(item->GetStatTitle().GetString()));
    }
    chart->setTitleFont(AfxFontFromLogFont(display.m_Graph.m_Font.m_LogFont));
    chart->setTitleBrush(chartqt::ColorOf(display.m_Graph.m_Font.m_Colors.m_crText));

    const CGraphAxisProp& xProp = layout == 0 ? display.m_TimeAxis : m_pReportDoc->GetTimeAxisProp();
    const CGraphAxisProp& yProp = layout == 0 ? display.m_ValueAxis : m_pReportDoc->GetValueAxisProp();
    for (QAbstractAxis* axis : chart->axes(Qt::Horizontal))
        StyleAxis(axis, xProp);
    for (QAbstractAxis* axis : chart->axes(Qt::Vertical))
        StyleAxis(axis, yProp);

    QPen pen(chartqt::ColorOf(display.m_Graph.m_Color1.m_crText));
    pen.setWidth(std::max(display.m_Graph.m_nTraceWidth, 1));
    for (QAbstractSeries* series : chart->series())
        if (auto* line = qobject_cast<QLineSeries*>(series))
            line->setPen(pen);
}

int CCtrlSRChart::BandHeightPercent() const
{
    const int n = m_pReportDoc != nullptr ? m_pReportDoc->GetReportItemCount() : 0;
    return n > 0 ? 100 / n : 0;
}

CRect CCtrlSRChart::GetBandRect(int band) const
{
    if (band < 0 || band >= GetBandCount())
        return CRect();
    const int h = BandHeightPercent();
    const int right = m_pReportDoc->GetReportChartLayout() == 0 ? GetAppProfile().m_nReptGraphRightMargin : -1;
    return CRect(-1, band * h, right, band * h + h);
}

const CCtrlSRChart::CBandScale& CCtrlSRChart::GetBandScale(int band) const
{
    static const CBandScale none;
    return band >= 0 && band < GetBandCount() ? m_bands[static_cast<std::size_t>(band)].scale : none;
}

QChart* CCtrlSRChart::GetBandChart(int band) const
{
    return band >= 0 && band < GetBandCount() ? m_bands[static_cast<std::size_t>(band)].chart : nullptr;
}

void CCtrlSRChart::LayoutBands()
{
    if (m_pView != nullptr && m_hWnd != nullptr)
        m_pView->setGeometry(m_hWnd->rect());
    if (m_pScene == nullptr)
        return;
    const QSizeF size = m_hWnd != nullptr ? QSizeF(m_hWnd->size()) : QSizeF();
    m_pScene->setSceneRect(QRectF(QPointF(0, 0), size));
    if (m_pBackground != nullptr)
        m_pBackground->setRect(QRectF(QPointF(0, 0), size));
    for (int i = 0; i < GetBandCount(); ++i) {
        const CRect r = GetBandRect(i);
        const double left = r.left < 0 ? 0.0 : size.width() * r.left / 100.0;
        const double right = r.right < 0 ? size.width() : size.width() * r.right / 100.0;
        const double top = size.height() * r.top / 100.0;
        const double bottom = size.height() * r.bottom / 100.0;
        m_bands[static_cast<std::size_t>(i)].chart->setGeometry(QRectF(left, top, right - left, bottom - top));
    }
}

void CCtrlSRChart::ForwardGraphOption(int value)
{
    m_options.push_back(value);
}

double CCtrlSRChart::GetValue(int group, int index)
{
    if (group < 0 || group >= GetDataGroupCount() || m_groups[static_cast<std::size_t>(group)].values == nullptr)
        return 0.0;
    return m_groups[static_cast<std::size_t>(group)].values->GetValueAt(index, 0);
}

void CCtrlSRChart::ApplyDataFlag(int group, int index)
{
    if (group >= 0 && group < GetDataGroupCount())
        m_groups[static_cast<std::size_t>(group)].flagged.push_back(index);
}

void CCtrlSRChart::SetValue(int group, int index, double value)
{
    if (group >= 0 && group < GetDataGroupCount() && m_groups[static_cast<std::size_t>(group)].values != nullptr)
        m_groups[static_cast<std::size_t>(group)].values->SetValueAt(index, value);
}
