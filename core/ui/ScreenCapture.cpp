#include "core/ui/ScreenCapture.h"

#include "core/CDebugObj.h"
#include "platform/afx/AtomicReplace.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/QtBridge.h"

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// The rectangle of the target's client area, or of the desktop.
CRect TargetClientRect(CWnd* pTarget)
{
    if (pTarget == nullptr)
        return GetScreenRect();
    CRect client;
    pTarget->GetClientRect(&client);
    return client;
}

bool CornerInside(const CRect& area, int x, int y)
{
    return x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
}

int SaveImage(const QImage& image, const CScreenCaptureContext& request)
{
    if (request.m_nKind != CScreenCaptureContext::KindJpeg) {
        GetDebugObj().DiagPrintf("Capture: unknown image kind %d.\r\n", request.m_nKind);
        return 0;
    }
    if (request.m_strOutputPath.IsEmpty())
        return 1;
    // Encoded in memory, then written beside the picture and renamed: a
    // capture that fails or is killed leaves the last picture whole.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(std::clamp(request.m_nQuality, 0, 100));
    writer.setOptimizedWrite(request.m_nEncoderOption != 0);
    if (!writer.write(image)) {
        GetDebugObj().DiagPrintf("Capture: fail to save image '%s': %s\r\n", request.m_strOutputPath.GetString(),
                                 AfxFromQt(writer.errorString()).GetString());
        return 0;
    }
    int error = 0;
    if (!ReplaceFileContent(request.m_strOutputPath.GetStdString(),
                            std::string_view(encoded.constData(), static_cast<size_t>(encoded.size())), &error)) {
        GetDebugObj().DiagPrintf("Capture: fail to save image '%s': %s\r\n", request.m_strOutputPath.GetString(),
                                 std::strerror(error));
        return 0;
    }
    return 1;
}

// The common part of the entry points; a null target with bDesktop means
// the whole screen.
int CaptureToBitmap(CScreenCaptureContext& request, bool bDesktop)
{
    if (request.m_pSourceWnd == nullptr || request.m_pSourceWnd->m_hWnd == nullptr ||
        (!bDesktop && (request.m_pTargetWnd == nullptr || request.m_pTargetWnd->m_hWnd == nullptr))) {
        GetDebugObj().DiagPrintf("Capture: invalid wnd object.\r\n");
        return 0;
    }
    CRect rect = request.m_rect;
    rect.NormalizeRect();
    int nMode = CaptureWholeWindow;
    if (!rect.IsRectEmpty()) {
        const CRect area = TargetClientRect(bDesktop ? nullptr : request.m_pTargetWnd);
        if (!CornerInside(area, rect.left, rect.top) || !CornerInside(area, rect.right, rect.bottom))
            return 0;
        nMode = CaptureSourceRect;
    }
    QImage image;
    if (bDesktop && nMode == CaptureWholeWindow)
        image = CopyScreenRectToBitmap(GetScreenRect());
    else
        image = CopyWindowToBitmap(request.m_pSourceWnd, bDesktop ? request.m_pSourceWnd : request.m_pTargetWnd,
                                   nMode, rect);
    if (image.isNull()) {
        GetDebugObj().DiagPrintf("Capture: fail to copy window to bitmap.\r\n");
        return 0;
    }
    return SaveImage(image, request);
}

CWnd* TopLevelOwner(CWnd* pWnd)
{
    CWnd* top = pWnd->GetTopLevelParent();
    while (top != nullptr) {
        CWnd* owner = top->GetOwner();
        if (owner == nullptr || owner == top)
            break;
        top = owner->GetTopLevelParent();
    }
    return top;
}

} // namespace

CRect GetScreenRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return CRect(0, 0, 0, 0);
    const QRect geometry = screen->geometry();
    return CRect(geometry.left(), geometry.top(), geometry.left() + geometry.width(),
                 geometry.top() + geometry.height());
}

QImage CopyScreenRectToBitmap(const CRect& screenRect)
{
    if (screenRect.IsRectEmpty())
        return QImage();
    const CRect screen = GetScreenRect();
    const int left = std::max(0, static_cast<int>(screenRect.left));
    const int top = std::max(0, static_cast<int>(screenRect.top));
    const int width = std::min(static_cast<int>(screen.Width()), static_cast<int>(screenRect.right)) - left;
    const int height = std::min(static_cast<int>(screen.Height()), static_cast<int>(screenRect.bottom)) - top;
    if (width <= 0 || height <= 0)
        return QImage();

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // Top-level windows are drawn in the order Qt lists them, dialogs over
    // the windows they belong to.
    QList<QWidget*> windows = QApplication::topLevelWidgets();
    std::stable_sort(windows.begin(), windows.end(), [](const QWidget* a, const QWidget* b) {
        return a->parentWidget() == nullptr && b->parentWidget() != nullptr;
    });
    for (QWidget* window : windows) {
        if (!window->isVisible() || window->isMinimized())
            continue;
        const QPoint origin = window->mapToGlobal(QPoint(0, 0));
        painter.drawPixmap(origin - QPoint(left, top), window->grab());
    }
    painter.end();
    return image;
}

QImage CopyWindowToBitmap(CWnd* pSourceWnd, CWnd* pTargetWnd, int nMode, const CRect& rect)
{
    if (pTargetWnd == nullptr || pTargetWnd->m_hWnd == nullptr)
        return QImage();
    CRect screenRect;
    switch (nMode) {
    case CaptureWholeWindow:
        pTargetWnd->GetWindowRect(&screenRect);
        break;
    case CaptureSourceClient:
        if (pSourceWnd == nullptr)
            return QImage();
        pSourceWnd->GetClientRect(&screenRect);
        pSourceWnd->ClientToScreen(&screenRect);
        break;
    case CaptureSourceRect:
        if (pSourceWnd == nullptr)
            return QImage();
        screenRect = rect;
        pSourceWnd->ClientToScreen(&screenRect);
        break;
    default:
        return QImage();
    }
    return CopyScreenRectToBitmap(screenRect);
}

int CaptureWindow(CScreenCaptureContext& request)
{
    return CaptureToBitmap(request, false);
}

int CaptureTopLevelParent(CScreenCaptureContext& request)
{
    if (request.m_pTargetWnd != nullptr)
        request.m_pTargetWnd = request.m_pTargetWnd->GetTopLevelParent();
    return CaptureToBitmap(request, false);
}

int CaptureTopLevelOwner(CScreenCaptureContext& request)
{
    if (request.m_pTargetWnd != nullptr)
        request.m_pTargetWnd = TopLevelOwner(request.m_pTargetWnd);
    return CaptureToBitmap(request, false);
}

int CaptureDesktop(CScreenCaptureContext& request)
{
    request.m_pTargetWnd = nullptr;
    return CaptureToBitmap(request, true);
}
