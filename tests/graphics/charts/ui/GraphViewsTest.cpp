// The graph views: the one-parameter graph's title and its fitting to the
// view's width, and where the views' clicks go.

#include "tests/graphics/charts/ui/ChartsUiTestSupport.h"

#include "graphics/charts/ui/CGraphViews.h"
#include "graphics/charts/ui/ChartQt.h"
#include "platform/ui/LogFontQt.h"
#include "tests/support/Screenshot.h"

#include <QChart>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QWidget>

#include <cmath>
#include <tuple>
#include <vector>

namespace {

// A parent window that notes the mouse messages it is sent or posted.
class CClickParent : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_MOUSEMOVE && message <= WM_RBUTTONUP)
            heard.emplace_back(message, wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> heard;
};

void Click(QWidget* widget, Qt::MouseButton button, QPoint at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
    QMouseEvent move(QEvent::MouseMove, at + QPoint(5, 5), widget->mapToGlobal(at + QPoint(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

} // namespace

class GraphViewsTest : public ChartsUiTest {
protected:
    template <class View>
    View* MakeView(CWnd& host)
    {
        auto* view = new View;
        EXPECT_TRUE(view->CreateView(&host, AFX_IDW_PANE_FIRST, nullptr));
        view->m_hWnd->setGeometry(0, 0, 400, 200);
        view->m_hWnd->show();
        return view;
    }
};

TEST_F(GraphViewsTest, TheEmbeddedGraphIsTitledWithTheParameterAndItsDataSource)
{
    auto* view = MakeView<CBaseEmbedGraphView>(parent);
    view->SetParm(&source.Parm(0));
    view->OnInitialUpdate();
    EXPECT_TRUE(view->AreFontsCreated());
    EXPECT_EQ(view->GetNormalFont().pixelSize(), 11);
    EXPECT_TRUE(view->GetBoldFont().bold());
    const CString expected = "Turbidity (NTU) - " + source.GetNameWithID();
    EXPECT_EQ(view->GetChart()->title(), QString::fromUtf8(expected.GetString()));
    EXPECT_EQ(view->GetSeriesTitle(), source.GetNameWithID());
    EXPECT_TRUE(quorix_test::SaveScreenshot(view->m_hWnd, "embedded-graph-view.png"));
}

// A title wider than 60 % of the view is drawn in a font scaled by that
// width over the title's: one of 300 pixels in a view of 400 (room 240) at
// 0.8 of its height, an 8-point title of height -11 at -8. A title that
// fits keeps its font.
TEST_F(GraphViewsTest, ATitleWiderThanSixTenthsOfTheViewIsScaledDownToFit)
{
    auto* view = MakeView<CBaseEmbedGraphView>(parent);
    view->SetParm(&source.Parm(0));
    view->OnInitialUpdate();
    LOGFONT title;
    title.lfHeight = -11;
    const CString text = source.Parm(0).GetNameUnit() + " - " + source.GetNameWithID();
    const int textWidth = QFontMetrics(AfxFontFromLogFont(title)).horizontalAdvance(QString::fromUtf8(text.GetString()));
    ASSERT_GT(textWidth, 0);
    const struct {
        const char* name;
        int viewWidth;
        LONG height;
    } cases[] = {
        // 4/3 of the title's width leaves 0.8 of it as room.
        {"300 in 400", (textWidth * 4 + 2) / 3, -8},
        {"fits", textWidth * 2, -11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->m_hWnd->resize(c.viewWidth, 200);
        view->FitTitleFont(&title);
        EXPECT_EQ(view->GetScaledTitleFont().lfHeight, c.height);
        EXPECT_EQ(view->GetChart()->titleFont().pixelSize(), -c.height);
        EXPECT_EQ(view->GetChart()->title(), QString::fromUtf8(text.GetString()));
    }
}

// The static graph hands its clicks to the parent without their position
// and swallows moves; the other views swallow left clicks and moves.
TEST_F(GraphViewsTest, ClicksOnTheStaticGraphReachTheParentWithoutTheirPosition)
{
    const struct {
        const char* name;
        Qt::MouseButton button;
        std::vector<UINT> expected;
    } cases[] = {
        {"right", Qt::RightButton, {WM_RBUTTONDOWN, WM_RBUTTONUP}},
        {"left", Qt::LeftButton, {WM_LBUTTONDOWN, WM_LBUTTONUP}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CClickParent host;
        ASSERT_TRUE(host.Create(nullptr, "Host", WS_VISIBLE, CRect(0, 0, 400, 200), nullptr, 0));
        auto* view = MakeView<CStaticGraphView>(host);
        Click(view->m_hWnd, c.button, QPoint(120, 80));
        ASSERT_TRUE(WaitFor([&] { return host.heard.size() >= c.expected.size(); }));
        QCoreApplication::processEvents();
        ASSERT_EQ(host.heard.size(), c.expected.size());
        for (std::size_t k = 0; k < c.expected.size(); ++k) {
            EXPECT_EQ(std::get<0>(host.heard[k]), c.expected[k]);
            EXPECT_EQ(std::get<1>(host.heard[k]), 0u);
            EXPECT_EQ(std::get<2>(host.heard[k]), 0);
        }
        host.DestroyWindow();
    }

    CClickParent host;
    ASSERT_TRUE(host.Create(nullptr, "Host", WS_VISIBLE, CRect(0, 0, 400, 200), nullptr, 0));
    auto* embedded = MakeView<CBaseEmbedGraphView>(host);
    auto* plain = MakeView<CBaseGraphView>(host);
    plain->OnInitialUpdate();
    EXPECT_TRUE(plain->AreFontsCreated());
    Click(embedded->m_hWnd, Qt::LeftButton, QPoint(50, 50));
    Click(plain->m_hWnd, Qt::LeftButton, QPoint(50, 50));
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.heard.empty());
    host.DestroyWindow();
}
