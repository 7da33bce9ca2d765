#include "platform/ui/AfxWaitCursor.h"

#include "platform/afx/AfxTypes.h"

#include <QGuiApplication>

namespace {

int g_nHolds = 0;
// The holds taken before the innermost lift began: only holds above it
// show the cursor, so an operation run from a modal dialog shows it over
// the dialog and takes it away when it ends, while the dialog is still up.
int g_nLiftedHolds = 0;
// Whether our wait cursor is on Qt's override-cursor stack: this layer puts
// at most one entry there and takes off only its own.
bool g_bShown = false;

bool HasGuiApplication()
{
    // A tool or test without a display has no cursor to change.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

void UpdateWaitCursor()
{
    const bool bWanted = g_nHolds > g_nLiftedHolds;
    if (bWanted && !g_bShown && HasGuiApplication()) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        g_bShown = true;
    } else if (!bWanted && g_bShown) {
        g_bShown = false;
        if (HasGuiApplication())
            QGuiApplication::restoreOverrideCursor();
    }
}

} // namespace

void AfxBeginWaitCursor()
{
    ++g_nHolds;
    UpdateWaitCursor();
}

void AfxEndWaitCursor()
{
    if (g_nHolds == 0) {
        TRACE("AfxEndWaitCursor: the wait cursor is not held\n");
        return;
    }
    --g_nHolds;
    UpdateWaitCursor();
}

void AfxRestoreWaitCursor()
{
    if (g_bShown && HasGuiApplication())
        QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
    else
        UpdateWaitCursor();
}

int AfxGetWaitCursorCount()
{
    return g_nHolds;
}

bool AfxIsWaitCursorShown()
{
    return g_bShown;
}

CWaitCursorLift::CWaitCursorLift() : m_nLiftedBefore(g_nLiftedHolds)
{
    g_nLiftedHolds = g_nHolds;
    UpdateWaitCursor();
}

CWaitCursorLift::~CWaitCursorLift()
{
    g_nLiftedHolds = m_nLiftedBefore;
    UpdateWaitCursor();
}
