#pragma once
// The chart of a data document: the title (device name and id) in blue
// Arial above, the readings as one blue line of value against time, the
// value axis over the document's graph range and the parameter's label in
// blue below. The chart follows every update of its document.

#include "platform/ui/CView.h"

class CDataDoc;
class QChart;
class QChartView;

class CDataView : public CView {
    DECLARE_DYNCREATE(CDataView)
public:
    CDataDoc* GetDataDoc() const;

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // The chart draws itself.
    void OnDraw(CDC* pDC) override;

    // The chart shown, for the program's own checks; null before the view
    // has a window.
    QChart* GetChart() const;

protected:
    QWidget* CreateViewWidget(QWidget* parent) override;

private:
    void BuildChart();

    QChartView* m_pChartView = nullptr;
};
