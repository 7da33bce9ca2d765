// The main frame's other windows: the floating full-screen bar, the
// docking panels, the device tool bar's two image sets, the MDI
// background, the project quick tour, the DDE server it lends to one open
// project at a time, and the line on which other copies of the program hand
// it files.

#include "shell/CMainFrame.h"

#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/ResourceStore.h"
#include "reports/document/CReportBarLink.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "services/CDDEServer.h"
#include "shell/CInstanceChannel.h"
#include "shell/CMainFrameHooks.h"
#include "shell/CPanelStandInBar.h"
#include "shell/CZentroBar.h"
#include "shell/CProjectTourDlg.h"
#include "shell/CTrueColorCoolToolBar.h"

#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// The full-screen bar and its one button.
constexpr UINT kFullScreenBarButtons[] = {CMainFrame::kCmdViewFullScreen};
constexpr DWORD kFullScreenBarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC |
                                      CBRS_GRIPPER;
constexpr const char* kFullScreenBarTitle = "Full Screen";
// One picture serves the button's normal, hot and disabled looks.
constexpr UINT kFullScreenBitmap = 468;
constexpr int kFullScreenImageSize = 24;

// The docking panels, in the order CMainFrame::Panel gives them. The
// report and companion-viewer panels share an id.
struct PanelLayout {
    const char* title;
    UINT nID;
    CRect rect;
    UINT nDockBar;
};
constexpr DWORD kPanelStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | CBRS_SIZE_DYNAMIC;
const PanelLayout kPanels[CMainFrame::kPanelCount] = {
    {"Navigation Panel", 124, CRect(0, 0, 250, 300), AFX_IDW_DOCKBAR_LEFT},
    {"Basemap Tool", 135, CRect(0, 0, 120, 200), AFX_IDW_DOCKBAR_RIGHT},
    {"Report Tool", 126, CRect(0, 0, 240, 200), AFX_IDW_DOCKBAR_RIGHT},
    {"Instrument Tool", 126, CRect(0, 0, 174, 200), AFX_IDW_DOCKBAR_RIGHT},
};

// The tool bars' images are 24 pixels square. The main tool bar's normal,
// hot and disabled looks:
constexpr int kToolBarImageSize = 24;
constexpr UINT kMainToolBarBitmaps[3] = {402, 404, 403};
// The device tool bar's, for an enabled device and for a disabled one.
constexpr UINT kEnabledDeviceBitmaps[3] = {580, 580, 576};
constexpr UINT kDisabledDeviceBitmaps[3] = {577, 577, 578};
constexpr COLORREF kToolBarMaskColor = RGB(215, 215, 215);

constexpr const char* kProjectSetupText = "Project Setup";
constexpr const char* kProjectSetupWallpaper = "TESSEL_PROJECT";

constexpr const char* kDdeServerFatalText =
    "FATAL ERRROR with DDE server.  The program will become unstable.  Please close and restart Quorix to "
    "continue.";

BOOL LoadImageSet(std::array<CImageList, 3>& images, const UINT (&bitmaps)[3])
{
    for (size_t i = 0; i < images.size(); ++i) {
        if (!images[i].Create(bitmaps[i], kToolBarImageSize, 0, kToolBarMaskColor))
            return FALSE;
    }
    return TRUE;
}

} // namespace

// ---------------------------------------------------------------------------
// Full-screen bar

BOOL CMainFrame::CreateFullScreenBar()
{
    auto pBar = std::make_unique<CTrueColorCoolToolBar>();
    CTrueColorCoolToolBar& bar = *pBar;
    m_pFullScreenBar = std::move(pBar);
    if (!bar.CreateEx(this, TBSTYLE_FLAT, kFullScreenBarStyle, CRect(0, 0, 0, 0), kFullScreenBarId) ||
        !bar.SetButtons(kFullScreenBarButtons, static_cast<int>(std::size(kFullScreenBarButtons))))
        return FALSE;
    bar.SetWindowText(kFullScreenBarTitle);
    // A missing picture leaves the button with its text: worth a line in
    // the log, not a program that does not start.
    if (!bar.SetTrueColorImages(kFullScreenImageSize, kFullScreenBitmap, kFullScreenBitmap, kFullScreenBitmap))
        GetLogFile().Log("The Full Screen bar's picture is missing from the program's resources.");
    // Outside full screen the bar waits docked at the top, hidden.
    ShowControlBar(&bar, FALSE, FALSE);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Docking panels

BOOL CMainFrame::CreatePanels()
{
    for (int nPanel = 0; nPanel < kPanelCount; ++nPanel) {
        const PanelLayout& layout = kPanels[nPanel];
        std::unique_ptr<COXSizeControlBar> pBar = Hooks().CreatePanel(nPanel);
        if (pBar == nullptr && nPanel == kPanelZentro)
            pBar = std::make_unique<CZentroBar>();
        if (pBar == nullptr)
            pBar = std::make_unique<CPanelStandInBar>();
        if (!pBar->Create(this, layout.title, layout.nID, kPanelStyle, layout.rect))
            return FALSE;
        pBar->EnableDocking(layout.nDockBar == AFX_IDW_DOCKBAR_LEFT ? CBRS_ALIGN_LEFT : CBRS_ALIGN_RIGHT);
        DockControlBar(pBar.get(), layout.nDockBar);
        if (nPanel != kPanelNavigation)
            ShowControlBar(pBar.get(), FALSE, FALSE);
        else
            SetNavPanelWnd(pBar.get());
        m_panels[static_cast<size_t>(nPanel)] = std::move(pBar);
    }
    m_pReportBarLink = dynamic_cast<CReportBarLink*>(GetPanel(kPanelReport));
    m_pZentroBar = dynamic_cast<CZentroBar*>(GetPanel(kPanelZentro));
    return TRUE;
}

COXSizeControlBar* CMainFrame::GetPanel(int nPanel) const
{
    if (nPanel < 0 || nPanel >= kPanelCount)
        return nullptr;
    return m_panels[static_cast<size_t>(nPanel)].get();
}

void CMainFrame::ShowOnlyPanel(int nPanel, BOOL bShow)
{
    for (int nOther : {kPanelBasemap, kPanelReport, kPanelZentro}) {
        COXSizeControlBar* pBar = GetPanel(nOther);
        if (pBar == nullptr)
            continue;
        if (nOther == nPanel)
            ShowControlBar(pBar, bShow, FALSE);
        else if (bShow)
            ShowControlBar(pBar, FALSE, FALSE);
    }
}

void CMainFrame::ShowReportBar(BOOL bShow)
{
    ShowOnlyPanel(kPanelReport, bShow);
    if (auto* pBar = dynamic_cast<CReportBarLink*>(GetPanel(kPanelReport)))
        pBar->ShowFirstPage();
}

void CMainFrame::OnViewReportTools()
{
    COXSizeControlBar* pBar = GetPanel(kPanelReport);
    ShowReportBar(pBar == nullptr || pBar->m_hWnd == nullptr || !pBar->IsWindowVisible());
}

void CMainFrame::ShowBasemapBar(BOOL bShow)
{
    ShowOnlyPanel(kPanelBasemap, bShow);
}

BOOL CMainFrame::IsBasemapBarVisible() const
{
    CControlBar* pBar = GetPanel(kPanelBasemap);
    return pBar != nullptr && pBar->m_hWnd != nullptr && pBar->IsWindowVisible() ? TRUE : FALSE;
}

void CMainFrame::ShowZentroBar(BOOL bShow)
{
    ShowOnlyPanel(kPanelZentro, bShow);
}

BOOL CMainFrame::IsZentroBarVisible() const
{
    CControlBar* pBar = GetPanel(kPanelZentro);
    return pBar != nullptr && pBar->m_hWnd != nullptr && pBar->IsWindowVisible() ? TRUE : FALSE;
}

void CMainFrame::SetZentroBarPage(int nPage)
{
    if (auto* pBar = dynamic_cast<CZentroBar*>(GetPanel(kPanelZentro)))
        pBar->ShowPage(nPage);
}

void CMainFrame::SetZentroBarDocument(CQuorixDoc* pDoc)
{
    if (auto* pBar = dynamic_cast<CZentroBar*>(GetPanel(kPanelZentro)))
        pBar->SetDocument(pDoc);
}

// ---------------------------------------------------------------------------
// Tool bar images

// Missing pictures leave the buttons with their texts.
void CMainFrame::LoadMainToolbarImages()
{
    if (!LoadImageSet(m_mainToolbarImages, kMainToolBarBitmaps)) {
        GetLogFile().Log("The Main Toolbar's pictures are missing from the program's resources.");
        return;
    }
    m_wndToolBar.SetImageLists(&m_mainToolbarImages[0], &m_mainToolbarImages[1], &m_mainToolbarImages[2]);
}

// Missing pictures leave the buttons with their texts.
void CMainFrame::LoadDeviceToolbarImages()
{
    if (!LoadImageSet(m_deviceImages, kEnabledDeviceBitmaps) ||
        !LoadImageSet(m_disabledDeviceImages, kDisabledDeviceBitmaps)) {
        GetLogFile().Log("The Device Toolbar's pictures are missing from the program's resources.");
        return;
    }
    SetDeviceToolbarImages(FALSE);
}

void CMainFrame::SetDeviceToolbarImages(BOOL bDisabled)
{
    const std::array<CImageList, 3>& images = bDisabled ? m_disabledDeviceImages : m_deviceImages;
    if (m_wndDeviceToolBar.SetImageLists(&images[0], &images[1], &images[2]))
        m_bDeviceImagesDisabled = bDisabled ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// MDI background

void CMainFrame::SetProjectSetupWallpaper()
{
    m_backgroundPainter.SetText(kProjectSetupText);
    m_backgroundPainter.SetPaintType(COXBackgroundPainter::Tile);
    if (!m_backgroundPainter.SetWallpaper(kProjectSetupWallpaper))
        GetLogFile().Log("The Project Setup wallpaper is missing from the program's resources.");
}

void CMainFrame::ClearWallpaper()
{
    m_backgroundPainter.SetText("");
    m_backgroundPainter.SetWallpaper(static_cast<LPCTSTR>(nullptr));
    m_backgroundPainter.SetWallpaper(0u);
}

// ---------------------------------------------------------------------------
// Project quick tour

void CMainFrame::CreateProjectTour()
{
    auto* pTour = new (std::nothrow) CProjectTourDlg;
    if (pTour == nullptr)
        return;
    // A dialog whose window was never made is not deleted by its window.
    if (!pTour->Create()) {
        if (pTour->m_hWnd == nullptr)
            delete pTour;
        return;
    }
    m_pProjectTour = pTour;
    ShowProjectTour(FALSE);
}

void CMainFrame::ShowProjectTour(BOOL bShow)
{
    if (m_pProjectTour == nullptr)
        return;
    m_pProjectTour->ShowTour(bShow ? SW_SHOW : SW_HIDE);
    if (bShow)
        PositionProjectTour();
}

// Near the frame's bottom right corner, but never high up over its bars.
void CMainFrame::PositionProjectTour()
{
    if (m_pProjectTour == nullptr || m_pProjectTour->m_hWnd == nullptr || m_hWnd == nullptr)
        return;
    CRect frame;
    GetWindowRect(&frame);
    CRect tour;
    m_pProjectTour->GetWindowRect(&tour);
    const int x = frame.right - kTourRightMargin - tour.Width();
    int y = frame.bottom - kTourBottomMargin - tour.Height();
    if (y - frame.top < kTourMinTopOffset)
        y = frame.top + kTourMinTopOffset;
    m_pProjectTour->m_hWnd->move(x, y);
}

void CMainFrame::ShowHelpPage(LPCTSTR lpszPage)
{
    if (m_pProjectTour != nullptr)
        m_pProjectTour->ShowPage(lpszPage);
}

// ---------------------------------------------------------------------------
// Notification-area icon

// With UseTrayIcon a minimised window leaves the task bar for the icon;
// without an icon it stays where the user can find it.
BOOL CMainFrame::OnQtEvent(QEvent* event)
{
    if (OnDropEvent(event))
        return TRUE;
    if (event->type() == QEvent::WindowStateChange && m_hWnd != nullptr && m_hWnd->isMinimized() &&
        GetAppProfile().m_bUseTrayIcon && m_trayIcon.Exists()) {
        m_trayIcon.Show(TRUE);
        QPointer<QWidget> alive(m_hWnd);
        QTimer::singleShot(0, m_hWnd, [alive] {
            if (alive != nullptr)
                alive->hide();
        });
    }
    return CMDIFrameWnd::OnQtEvent(event);
}

void CMainFrame::OnTrayOpen()
{
    if (!GetAppProfile().m_bUseTrayIcon || m_hWnd == nullptr)
        return;
    m_trayIcon.Show(FALSE);
    m_hWnd->showNormal();
    m_hWnd->activateWindow();
}

// ---------------------------------------------------------------------------
// DDE server

void CMainFrame::CreateDdeServer()
{
    m_pDdeServer = Hooks().CreateDdeServer();
}

std::unique_ptr<CDDEServer> CMainFrame::TakeDdeServer()
{
    return std::move(m_pDdeServer);
}

// The server of a closing project stays with the frame, so that the next
// project opened (or the same one reloaded) is served as the first was.
void CMainFrame::ReturnDdeServer(std::unique_ptr<CDDEServer> pServer)
{
    if (pServer == nullptr)
        return;
    if (m_pDdeServer != nullptr) {
        // Two servers at once: something handed out a second one. The
        // frame keeps its own; the one given back ends with this call.
        GetLogFile().Log(kDdeServerFatalText);
        AfxMessageBox(kDdeServerFatalText, MB_OK | MB_ICONSTOP);
        return;
    }
    m_pDdeServer = std::move(pServer);
}

// ---------------------------------------------------------------------------
// Files handed over by other copies of the program

void CMainFrame::ListenToOtherCopies()
{
    if (!Hooks().ListenToOtherCopies())
        return;
    auto pChannel = std::make_unique<CInstanceChannel>([this](const COPYDATASTRUCT& message) {
        return static_cast<BOOL>(SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&message)));
    });
    if (pChannel->Listen(CInstanceChannel::DefaultName()))
        m_pInstanceChannel = std::move(pChannel);
    else
        GetLogFile().Log("Another copy of the program already listens for files; this one opens none handed over.");
}

// A file to open: an absolute path to a file that exists. It opens once
// the sender has its answer, so a long opening does not keep it waiting.
BOOL CMainFrame::OnCopyData(CWnd* /*pWnd*/, COPYDATASTRUCT* pCopyDataStruct)
{
    if (pCopyDataStruct == nullptr || pCopyDataStruct->dwData != CInstanceChannel::kCopyDataOpenFile)
        return FALSE; // no other data is this window's
    const auto* bytes = static_cast<const char*>(pCopyDataStruct->lpData);
    const std::string path(bytes != nullptr ? bytes : "", bytes != nullptr ? pCopyDataStruct->cbData : 0);
    const QFileInfo file(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
    if (path.empty() || path.find('\0') != std::string::npos || !file.isAbsolute() || !file.isFile()) {
        GetLogFile().Log("Refused a file handed over by another copy of the program: not an existing file.");
        return FALSE;
    }
    const CString name(path.c_str());
    QPointer<QWidget> alive(m_hWnd);
    QTimer::singleShot(0, m_hWnd, [alive, name] {
        if (alive == nullptr || AfxGetApp() == nullptr)
            return;
        if (AfxGetApp()->OpenDocumentFile(name) == nullptr) {
            CString text;
            text.Format("Could not open %s, handed over by another copy of the program.", name.GetString());
            GetLogFile().Log(text);
        }
    });
    return TRUE;
}
