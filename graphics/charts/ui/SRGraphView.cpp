#include "graphics/charts/ui/SRGraphView.h"

#include "platform/ui/WndWidgets.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QWidget>

IMPLEMENT_DYNAMIC(SRGraphView, CView)
IMPLEMENT_DYNAMIC(SREGraphView, SRGraphView)

QWidget* SRGraphView::CreateViewWidget(QWidget* parent)
{
    // The chart is drawn inside the view's widget and lets the mouse through
    // to it, so that the view's message map hears every click.
    auto* holder = new CAfxWidget;
    holder->setParent(parent);
    auto* layout = new QGridLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pChartView = new QChartView(holder);
    m_pChartView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pChartView->setRenderHint(QPainter::Antialiasing);
    m_pChartView->chart()->legend()->hide();
    layout->addWidget(m_pChartView, 0, 0);
    if (auto* grid = qobject_cast<QGridLayout*>(parent != nullptr ? parent->layout() : nullptr))
        grid->addWidget(holder, 0, 0);
    return holder;
}

QChart* SRGraphView::GetChart() const
{
    return m_pChartView != nullptr ? m_pChartView->chart() : nullptr;
}

// The chart draws itself in its own widget.
void SRGraphView::OnDraw(CDC*) {}

bool SREGraphView::HasTitle() const
{
    return GetChart() != nullptr;
}
