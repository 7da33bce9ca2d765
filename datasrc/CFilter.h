#pragma once
// The interrogation filter of a data source: an enabled flag that selects
// the time-window mode, a daily window and a value filter. In time-window
// mode the drivers keep samples whose time lies outside the window but mark
// them deleted.
//
// Archive (version 1): version, enabled flag, the daily window's record, the
// value filter's record. Loading reads the same items whatever the version.

#include "core/CValFilter.h"
#include "datasrc/CFilterWindow.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

#include <memory>

class CTime;

class CFilter : public CObject {
    DECLARE_DYNAMIC(CFilter)
public:
    static constexpr int Version = 1;
    // The enabled flag's value that turns the time window on.
    static constexpr int TimeWindowMode = 1;

    // The filter always has a window: its record is part of the filter's,
    // so a filter without one could be neither stored nor loaded.
    explicit CFilter(std::unique_ptr<CFilterWindow> window);
    ~CFilter() override;

    CFilter(const CFilter&) = delete;
    CFilter& operator=(const CFilter&) = delete;

    void Serialize(CArchive& ar) override;

    int GetEnabled() const { return m_nEnabled; }
    void SetEnabled(int nEnabled) { m_nEnabled = nEnabled; }
    BOOL IsTimeWindowMode() const { return m_nEnabled == TimeWindowMode; }

    // TRUE when the filter is in time-window mode and the time lies outside
    // its daily window: a sample of that time is to be marked deleted.
    BOOL IsOutsideWindow(const CTime& time) const;

    CFilterWindow& GetWindow() { return *m_pWindow; }
    const CFilterWindow& GetWindow() const { return *m_pWindow; }
    CValFilter& GetValFilter() { return m_ValFilter; }
    const CValFilter& GetValFilter() const { return m_ValFilter; }

private:
    int m_nEnabled = 0;
    std::unique_ptr<CFilterWindow> m_pWindow;
    CValFilter m_ValFilter;
};
