#pragma once
// The graphs of a report: traces per graph, axis and gap handling, and eight
// labelled time markers.
//
// Archive (version 4): version, traces per graph, combine Y axis, the marker
// count (8), each marker's time and text, the disjoint switch. Version 1
// ends after the two ints; version 2 holds five markers as five times then
// five texts; versions 3 and later hold the counted list; the disjoint
// switch is read from version 4.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <array>

class CArchive;

class CGraphProperty : public CObject {
    DECLARE_SERIAL(CGraphProperty)
public:
    static constexpr int Version = 4;
    static constexpr int kNumMarkers = 8;
    static constexpr int kMinTracesPerGraph = 1;
    static constexpr int kMaxTracesPerGraph = 12;

    // One trace per graph, markers unset; the disjoint switch from the
    // application settings.
    CGraphProperty();

    int GetTracesPerGraph() const { return m_nTracesPerGraph; }
    void SetTracesPerGraph(int nTraces);
    BOOL GetCombineYAxis() const { return m_bCombineYAxis; }
    void SetCombineYAxis(BOOL bCombine);
    BOOL GetDisjointGraph() const { return m_bDisjointGraph; }
    void SetDisjointGraph(BOOL bDisjoint);
    // Marker index 0 to 7.
    CTime GetMarkerTime(int nMarker) const;
    void SetMarkerTime(int nMarker, CTime time);
    const CString& GetMarkerText(int nMarker) const;
    void SetMarkerText(int nMarker, const CString& text);

    void Serialize(CArchive& ar) override;

private:
    void CopyFrom(const CGraphProperty& other);
    void Load(CArchive& ar);

    int m_nTracesPerGraph = 1;
    BOOL m_bCombineYAxis = FALSE;
    BOOL m_bDisjointGraph = FALSE;
    std::array<CTime, kNumMarkers> m_markerTimes{};
    std::array<CString, kNumMarkers> m_markerTexts{};
};
