#include "reports/model/CGraphProperty.h"

#include "reports/model/ReptRecordArchive.h"

#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CGraphProperty, CObject, 1)

using reptrecord::Change;

namespace {

// Version 2 files hold this many markers, as all times then all texts.
constexpr int kVersion2Markers = 5;

bool IsGraphMarker(int nMarker) { return nMarker >= 0 && nMarker < CGraphProperty::kNumMarkers; }

} // namespace

CGraphProperty::CGraphProperty() : m_bDisjointGraph(GetAppProfile().m_bDefaultDisjointGraph) {}

void CGraphProperty::CopyFrom(const CGraphProperty& other)
{
    m_nTracesPerGraph = other.m_nTracesPerGraph;
    m_bCombineYAxis = other.m_bCombineYAxis;
    m_bDisjointGraph = other.m_bDisjointGraph;
    m_markerTimes = other.m_markerTimes;
    m_markerTexts = other.m_markerTexts;
}

void CGraphProperty::SetTracesPerGraph(int nTraces) { Change(m_nTracesPerGraph, nTraces); }
void CGraphProperty::SetCombineYAxis(BOOL bCombine) { Change(m_bCombineYAxis, bCombine); }
void CGraphProperty::SetDisjointGraph(BOOL bDisjoint) { Change(m_bDisjointGraph, bDisjoint); }

CTime CGraphProperty::GetMarkerTime(int nMarker) const
{
    return IsGraphMarker(nMarker) ? m_markerTimes[static_cast<size_t>(nMarker)] : CTime();
}

void CGraphProperty::SetMarkerTime(int nMarker, CTime time)
{
    if (IsGraphMarker(nMarker))
        Change(m_markerTimes[static_cast<size_t>(nMarker)], time);
}

const CString& CGraphProperty::GetMarkerText(int nMarker) const
{
    static const CString empty;
    return IsGraphMarker(nMarker) ? m_markerTexts[static_cast<size_t>(nMarker)] : empty;
}

void CGraphProperty::SetMarkerText(int nMarker, const CString& text)
{
    if (IsGraphMarker(nMarker))
        Change(m_markerTexts[static_cast<size_t>(nMarker)], text);
}

void CGraphProperty::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        Load(ar);
        return;
    }
    ar << Version << m_nTracesPerGraph << m_bCombineYAxis << kNumMarkers;
    for (int i = 0; i < kNumMarkers; ++i)
        ar << m_markerTimes[static_cast<size_t>(i)] << m_markerTexts[static_cast<size_t>(i)];
    ar << m_bDisjointGraph;
}

// Read into a copy, so that a short record leaves this property as it was.
// A list longer than the eight markers is read past: its further pairs have
// no marker to go to.
void CGraphProperty::Load(CArchive& ar)
{
    CGraphProperty loaded;
    loaded.CopyFrom(*this);
    int nVersion = 0;
    ar >> nVersion >> loaded.m_nTracesPerGraph >> loaded.m_bCombineYAxis;
    if (nVersion == 2) {
        for (int i = 0; i < kVersion2Markers; ++i)
            ar >> loaded.m_markerTimes[static_cast<size_t>(i)];
        for (int i = 0; i < kVersion2Markers; ++i)
            ar >> loaded.m_markerTexts[static_cast<size_t>(i)];
    } else if (nVersion >= 3) {
        const int nCount = reptrecord::ReadCount(ar, "CGraphProperty");
        for (long long i = 0; i < nCount; ++i) {
            CTime time;
            CString text;
            ar >> time >> text;
            if (IsGraphMarker(static_cast<int>(i))) {
                loaded.m_markerTimes[static_cast<size_t>(i)] = time;
                loaded.m_markerTexts[static_cast<size_t>(i)] = text;
            }
        }
    }
    if (nVersion >= 4)
        ar >> loaded.m_bDisjointGraph;
    CopyFrom(loaded);
}
