#include "reports/sidebar/CPendingEdit.h"

#include "platform/win/WinTime.h"

namespace {

CPendingEdit::TickSource g_pendingEditTicks = nullptr;

} // namespace

void CPendingEdit::SetTickSource(TickSource source)
{
    g_pendingEditTicks = source;
}

DWORD CPendingEdit::Now()
{
    return g_pendingEditTicks != nullptr ? g_pendingEditTicks() : GetTickCount();
}

void CPendingEdit::OnKey(DWORD dwSingleTimeout, int nMultiplier)
{
    // A key at tick 0 still counts as pending.
    const DWORD dwNow = Now() != 0 ? Now() : 1;
    DWORD dwTimeout = dwSingleTimeout;
    if (IsPending()) {
        m_dwAverage = (m_dwAverage + (dwNow - m_dwLastKey)) / 2;
        dwTimeout = static_cast<DWORD>(nMultiplier > 0 ? nMultiplier : 0) * m_dwAverage;
    }
    m_timer.StartAt(dwTimeout, dwNow);
    m_dwLastKey = dwNow;
}

BOOL CPendingEdit::TakeExpired()
{
    if (!IsPending() || !m_timer.IsExpiredAt(Now()))
        return FALSE;
    Clear();
    return TRUE;
}
