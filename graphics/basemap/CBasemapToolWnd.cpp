#include "graphics/basemap/CBasemapToolWnd.h"

#include "graphics/basemap/CBasemapCompPickerCtrl.h"

#include "platform/ui/CWinApp.h"
#include "platform/ui/CommandIcons.h"
#include "platform/ui/QtBridge.h"

#include <QDockWidget>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <initializer_list>
#include <optional>
#include <vector>

namespace {

struct ToolButtonDef {
    UINT nID = 0;
    const char* tip = "";
    bool bRowEnd = false;
};

// Tool tips are the short names of the commands; rows end where marked.
const std::vector<ToolButtonDef> kToolBarButtons[CBasemapToolWnd::kBarCount] = {
    {{32831, "Select object"}, {32832, "Freehand"}, {32833, "Draw Line"}, {32834, "Draw Polyline", true},
     {32835, "Draw Rectangle"}, {32836, "Draw Rounded Rectangle"}, {32837, "Draw Ellipse/Circle"},
     {32839, "Draw Polygon", true}, {32825, "Draw Text"}, {32841, "Mirror Horizontal"},
     {32840, "Mirror Vertical", true}, {32842, "Rotate Counter CW"}, {32843, "Rotate CW"}, {32844, "Send to Front"},
     {32845, "Send to Back"}},
    {{36312, " Parameter Readout"}, {36128, "Chart"}, {36115, "Thermometer"}, {36116, "Tank", true},
     {36117, "Half Gauge"}, {36118, "Full Gauge"}, {36119, "Percent"}, {36120, "Wind Gauge"}},
    {{36111, "Background Image"}, {32838, "Data Component"}, {36317, "Floxweb Link", true},
     {36121, "Image Viewer", true}},
    {{32829, "Fill Color"}, {32828, "Line Color"}, {36141, "Text Color", true}, {36140, "Background Color"},
     {36142, "Line Thickness"}, {32827, "Line Style", true}, {32846, "Font"}, {32826, "Toggle grid"},
     {36143, "Grid Property"}, {32830, "Redraw", true}, {36139, "Zoom"}},
    {{36038, "Edit Mode"}, {36037, "Import Image"}, {36040, "Fit to Window"}, {36039, "Show/Hide Outlines"}},
};

const char* const kToolBarCaptions[CBasemapToolWnd::kBarCount] = {"Drawing", "Display", "Control", "Property",
                                                                   "Map View"};

constexpr UINT kToolBarIds[CBasemapToolWnd::kBarCount] = {32860, 32863, 32861, 32862, 32864};

bool IsColorButton(UINT nID)
{
    return nID == CBasemapToolWnd::ID_BACK_COLOR || nID == CBasemapToolWnd::ID_LINE_COLOR ||
           nID == CBasemapToolWnd::ID_FILL_COLOR || nID == CBasemapToolWnd::ID_TEXT_COLOR;
}

bool IsPickerButton(UINT nID)
{
    return IsColorButton(nID) || nID == CBasemapToolWnd::ID_LINE_THICKNESS || nID == CBasemapToolWnd::ID_LINE_STYLE ||
           nID == CBasemapToolWnd::ID_DATA_COMPONENT || nID == CBasemapToolWnd::ID_LINK_COMPONENT;
}

QColor ToolColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// A button face: the command's picture, and for a colour button the
// colour bar along the bottom (5 pixels, framed in the shadow colour) under
// a smaller picture.
QIcon ToolButtonIcon(UINT nID, bool bColorBar, COLORREF color)
{
    const QIcon picture = AfxCommandIcon(nID);
    if (!bColorBar)
        return picture;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    picture.paint(&painter, QRect(2, 0, 11, 11));
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(0, 11, 15, 4);
    // The colour 0xFFFFFFFF stands for none: the bar stays empty.
    if (color != 0xFFFFFFFF)
        painter.fillRect(1, 12, 14, 3, ToolColor(color));
    return QIcon(pixmap);
}

} // namespace

CBasemapToolWnd::CBasemapToolWnd()
{
    m_values = {{ID_BACK_COLOR, RGB(255, 255, 255)}, {ID_LINE_COLOR, RGB(0, 0, 255)}, {ID_FILL_COLOR, RGB(0, 0, 255)},
                {ID_TEXT_COLOR, RGB(0, 0, 0)},       {ID_LINE_THICKNESS, 0},           {ID_LINE_STYLE, 0},
                {ID_DATA_COMPONENT, 0},              {ID_LINK_COMPONENT, 0}};
}

CBasemapToolWnd::~CBasemapToolWnd() = default;

COLORREF CBasemapToolWnd::PickerColor(int nIndex)
{
    static constexpr COLORREF kColors[kColorCount] = {
        RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),   RGB(0, 0, 128),
        RGB(128, 0, 128),   RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0),
        RGB(0, 255, 0),     RGB(255, 255, 0), RGB(0, 0, 255),   RGB(255, 0, 255),   RGB(0, 255, 255),
        RGB(255, 255, 255), RGB(255, 128, 0), RGB(128, 64, 0),  RGB(0, 128, 255),   RGB(255, 128, 192)};
    return nIndex >= 0 && nIndex < kColorCount ? kColors[nIndex] : 0xFFFFFFFF;
}

BOOL CBasemapToolWnd::CreateToolWnd(CWnd* pParent, UINT nID)
{
    if (!Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, nID))
        return FALSE;
    CreateToolBars();
    return TRUE;
}

void CBasemapToolWnd::CreateToolBars()
{
    auto* layout = new QVBoxLayout(m_hWnd);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int nBar = 0; nBar < kBarCount; ++nBar) {
        auto* pBar = new QToolBar(QString(kToolBarCaptions[nBar]), m_hWnd);
        pBar->setObjectName(QStringLiteral("toolbar%1").arg(kToolBarIds[nBar]));
        pBar->setIconSize(QSize(16, 16));
        pBar->setMinimumHeight(kBarHeights[nBar]);
        for (const ToolButtonDef& def : kToolBarButtons[nBar]) {
            if (IsPickerButton(def.nID)) {
                AddPicker(pBar, def.nID);
            } else {
                QAction* action = pBar->addAction(ToolButtonIcon(def.nID, false, 0), QString(def.tip).trimmed());
                action->setObjectName(QStringLiteral("command%1").arg(def.nID));
                const UINT nCommand = def.nID;
                QObject::connect(action, &QAction::triggered, m_hWnd, [nCommand] {
                    if (CWnd* pMain = AfxGetMainWnd())
                        pMain->SendMessage(WM_COMMAND, nCommand);
                });
            }
            if (def.bRowEnd)
                pBar->addSeparator();
        }
        layout->addWidget(pBar);
        m_bars[static_cast<std::size_t>(nBar)] = pBar;
    }
    layout->addStretch();
}

void CBasemapToolWnd::AddPicker(QToolBar* pBar, UINT nID)
{
    const char* tip = "";
    for (const auto& bar : kToolBarButtons)
        for (const ToolButtonDef& def : bar)
            if (def.nID == nID)
                tip = def.tip;
    auto* button = new QToolButton(pBar);
    button->setObjectName(QStringLiteral("command%1").arg(nID));
    button->setToolTip(tip);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(button);
    auto* grid = new QWidget(menu);
    auto* cells = new QGridLayout(grid);
    cells->setSpacing(1);
    cells->setContentsMargins(2, 2, 2, 2);
    int nCount = 0;
    int nColumns = 1;
    QSize cellSize(18, 18);
    if (IsColorButton(nID)) {
        nCount = kColorCount;
        nColumns = 5;
    } else if (nID == ID_LINE_THICKNESS) {
        nCount = kThicknessCount;
        cellSize = QSize(120, 18);
    } else if (nID == ID_LINE_STYLE) {
        nCount = kStyleCount;
        cellSize = QSize(100, 18);
    } else {
        nCount = kCompCount;
        nColumns = 6;
        cellSize = QSize(26, 26);
    }
    static constexpr Qt::PenStyle kStyles[kStyleCount] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                          Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    // The picture strip is read only for the component picker, the one
    // that shows it: the bar makes its eight pickers at the program's start.
    const bool bComponents = !IsColorButton(nID) && nID != ID_LINE_THICKNESS && nID != ID_LINE_STYLE;
    std::optional<CBasemapCompPickerCtrl> pictures;
    if (bComponents)
        pictures.emplace();
    for (int i = 0; i < nCount; ++i) {
        auto* swatch = new QToolButton(grid);
        swatch->setObjectName(QStringLiteral("swatch%1").arg(i));
        swatch->setFixedSize(cellSize);
        swatch->setAutoRaise(true);
        QPixmap face(cellSize - QSize(4, 4));
        face.fill(Qt::white);
        {
            QPainter painter(&face);
            if (IsColorButton(nID)) {
                face.fill(ToolColor(PickerColor(i)));
            } else if (nID == ID_LINE_THICKNESS) {
                painter.fillRect(QRect(4, face.height() / 2 - (i + 1) / 2, face.width() - 8, i + 1), Qt::black);
            } else if (nID == ID_LINE_STYLE) {
                painter.setPen(QPen(Qt::black, 1, kStyles[i]));
                painter.drawLine(4, face.height() / 2, face.width() - 4, face.height() / 2);
            } else {
                pictures->PaintButtonImage(painter, i, QPoint(0, 0));
            }
        }
        swatch->setIcon(QIcon(face));
        swatch->setIconSize(face.size());
        const LPARAM value = IsColorButton(nID) ? static_cast<LPARAM>(PickerColor(i)) : static_cast<LPARAM>(i);
        QObject::connect(swatch, &QToolButton::clicked, menu, [this, nID, value, menu] {
            menu->close();
            Pick(nID, value);
        });
        cells->addWidget(swatch, i / nColumns, i % nColumns);
    }
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(grid);
    menu->addAction(action);
    button->setMenu(menu);
    QObject::connect(button, &QToolButton::clicked, m_hWnd, [this, nID] { ResendValue(nID); });
    pBar->addWidget(button);
    RepaintButton(nID);
}

QToolButton* CBasemapToolWnd::GetButton(UINT nID) const
{
    return m_hWnd != nullptr ? m_hWnd->findChild<QToolButton*>(QStringLiteral("command%1").arg(nID)) : nullptr;
}

LPARAM CBasemapToolWnd::GetValue(UINT nID) const
{
    const auto found = m_values.find(nID);
    return found != m_values.end() ? found->second : 0;
}

void CBasemapToolWnd::Pick(UINT nID, LPARAM value)
{
    m_values[nID] = value;
    SendSetting(nID, value);
    RepaintButton(nID);
}

void CBasemapToolWnd::ResendValue(UINT nID)
{
    if (nID == ID_DATA_COMPONENT || nID == ID_LINK_COMPONENT) {
        // The component buttons are commands of the active view.
        if (CWnd* pMain = AfxGetMainWnd())
            pMain->SendMessage(WM_COMMAND, nID);
        return;
    }
    SendSetting(nID, GetValue(nID));
}

void CBasemapToolWnd::SendSetting(UINT nID, LPARAM value)
{
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SendMessage(kMsgToolSetting, nID, value);
}

void CBasemapToolWnd::RepaintButton(UINT nID)
{
    QToolButton* button = GetButton(nID);
    if (button == nullptr)
        return;
    button->setIcon(ToolButtonIcon(nID, IsColorButton(nID), static_cast<COLORREF>(GetValue(nID))));
}

CBasemapToolWnd& CBasemapBar::GetToolWnd()
{
    MakeShownContents();
    return m_toolWnd;
}

// Its five tool bars, their pictures and eight pickers are much of what
// the frame would make at start, for a bar only the map's editing shows.
void CBasemapBar::OnFirstShow()
{
    if (!m_toolWnd.CreateToolWnd(this, kToolWndID)) {
        TRACE("CBasemapBar: the basemap tools could not be made\n");
        return;
    }
    // The tool window covers the bar's whole client area.
    auto* dock = qobject_cast<QDockWidget*>(m_hWnd);
    QWidget* client = dock != nullptr ? dock->widget() : nullptr;
    if (client != nullptr) {
        QLayout* layout = client->layout();
        if (layout == nullptr) {
            layout = new QVBoxLayout(client);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        m_toolWnd.m_hWnd->setParent(client);
        layout->addWidget(m_toolWnd.m_hWnd);
        m_toolWnd.m_hWnd->show();
    }
}
