#pragma once
// A millisecond time-out over the 32-bit system tick count, which wraps to 0
// after about 49.7 days: elapsed time is computed modulo 2^32, so a timer
// started just before the wrap still expires after its time-out.

#include "platform/afx/AfxTypes.h"

class CTickTimer {
public:
    explicit CTickTimer(DWORD dwTimeoutMs = 0) { Start(dwTimeoutMs); }

    void Start(DWORD dwTimeoutMs);
    // Starts again from now with the same time-out.
    void Restart();
    bool IsExpired() const;

    // The same, at a given tick count instead of the system's.
    void StartAt(DWORD dwTimeoutMs, DWORD dwNowTick);
    bool IsExpiredAt(DWORD dwNowTick) const;
    DWORD GetElapsedAt(DWORD dwNowTick) const;
    // Milliseconds left until expiry at a given tick count; 0 once expired.
    DWORD GetRemainingAt(DWORD dwNowTick) const;
    DWORD GetRemaining() const;

    DWORD GetTimeout() const { return m_dwTimeout; }

private:
    DWORD m_dwStart = 0;
    DWORD m_dwStartComplement = ~DWORD{0}; // ~start, kept beside it for the wrap
    DWORD m_dwTimeout = 0;
};
