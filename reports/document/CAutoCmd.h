#pragma once
// One queued automatic output of a report: where it goes, in which format,
// and the tick after which it may run. The report document owns its queue.

#include "platform/afx/AfxTypes.h"

class CAutoCmd {
public:
    CAutoCmd(int nDestination, int nFormat, DWORD dwDueTick)
        : m_nDestination(nDestination), m_nFormat(nFormat), m_dwDueTick(dwDueTick)
    {
    }

    int GetDestination() const { return m_nDestination; }
    int GetFormat() const { return m_nFormat; }
    DWORD GetDueTick() const { return m_dwDueTick; }

private:
    int m_nDestination;
    int m_nFormat;
    DWORD m_dwDueTick;
};
