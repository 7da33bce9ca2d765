#pragma once
// The strip chart of a report: a static control that draws one horizontal
// band per report item, stacked from top to bottom, each with a title, time
// (or record-index) and value axes with labels, grid lines and ticks, and
// the item's data lines, over a background in the colours of item 0's graph.
//
// The report's view creates the control, gives it the report document
// (SetReportDoc), builds it once (BuildChart) and refreshes it when the
// report has been recomputed (RefreshChart). The control reads the report,
// its items and their parameters and never changes them; building takes the
// items' chart series over from their data buffers.
//
// With n items each band is 100 / n percent of the height (integer
// division); a report without items shows the background alone.

#include "platform/ui/CStdCtrls.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class CMySRGDynData;
class CReportDoc;
class CReportItem;
class QChart;
class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsView;

class CCtrlSRChart : public CStatic {
    DECLARE_DYNAMIC(CCtrlSRChart)
public:
    // A band's ranges and label steps: x in OLE dates (layout 0, the step in
    // seconds) or record indexes (layout 1), y in values.
    struct CBandScale {
        double xLow = 0.0;
        double xHigh = 0.0;
        double xStep = 0.0;
        double yLow = 0.0;
        double yHigh = 0.0;
        double yStep = 0.0;
    };

    CCtrlSRChart();
    ~CCtrlSRChart() override;

    void SetReportDoc(CReportDoc* pDoc) { m_pReportDoc = pDoc; }
    CReportDoc* GetReportDoc() const { return m_pReportDoc; }

    // FALSE, doing nothing, without a report document; else builds the
    // chart and returns TRUE.
    BOOL BuildChart();
    // Recomputes every band's scales and re-applies colours, fonts and
    // styles from the current properties.
    void RefreshChart();
    BOOL IsBuilt() const { return m_bBuilt; }

    // Thin forwards to the chart's data.
    virtual void ForwardGraphOption(int value);
    virtual double GetValue(int group, int index);
    virtual void ApplyDataFlag(int group, int index);
    virtual void SetValue(int group, int index, double value);

    int GetDataGroupCount() const { return static_cast<int>(m_groups.size()); }
    int GetBandCount() const { return static_cast<int>(m_bands.size()); }
    // Percent of the control (0-100); {-1} edges are the toolkit default.
    CRect GetBandRect(int band) const;
    const CBandScale& GetBandScale(int band) const;
    // The band's chart (title, axes, series); null outside the bands.
    QChart* GetBandChart(int band) const;
    QGraphicsView* GetChartView() const { return m_pView; }
    QGraphicsRectItem* GetBackground() const { return m_pBackground; }

private:
    struct CDataGroup {
        std::unique_ptr<CMySRGDynData> values;
        // Shared by an item's groups; null for record-index groups.
        std::shared_ptr<CMySRGDynData> times;
        std::vector<int> flagged;
    };
    struct CBand {
        QChart* chart = nullptr;
        int item = 0;
        CBandScale scale;
    };

    void EnsureSurface();
    // Removes the components; the data groups stay.
    void ClearChart();
    void FillDataGroups();
    void BuildBackground();
    void BuildBand(int i);
    void CalcBandScale(int i);
    void ApplyBandStyle(int i);
    void ApplyBandScale(int i);
    void LayoutBands();
    int BandHeightPercent() const;

    CReportDoc* m_pReportDoc = nullptr;
    BOOL m_bBuilt = FALSE;
    QGraphicsView* m_pView = nullptr;
    QGraphicsScene* m_pScene = nullptr;
    QGraphicsRectItem* m_pBackground = nullptr;
    std::vector<CDataGroup> m_groups;
    std::vector<CBand> m_bands;
    std::vector<int> m_options;
    QPointer<QObject> m_pResizeWatcher;
};
