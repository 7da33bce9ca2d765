#pragma once
// The chart views the graph views build on: a view that shows one Qt chart
// filling its window (SRGraphView) and the same with the chart's title
// component (SREGraphView). Mouse input reaches the view's own message map,
// not the chart; what the view does not handle is dropped.

#include "platform/ui/CView.h"

class QChart;
class QChartView;

class SRGraphView : public CView {
    DECLARE_DYNAMIC(SRGraphView)
public:
    QChart* GetChart() const;
    QChartView* GetChartView() const { return m_pChartView; }
    void OnDraw(CDC* pDC) override;

protected:
    QWidget* CreateViewWidget(QWidget* parent) override;

private:
    QChartView* m_pChartView = nullptr;
};

class SREGraphView : public SRGraphView {
    DECLARE_DYNAMIC(SREGraphView)
public:
    // The chart's title component: its text and font are the chart's title.
    bool HasTitle() const;
};
