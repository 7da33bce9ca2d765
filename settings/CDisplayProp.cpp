#include "settings/CDisplayProp.h"

#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "platform/afx/CArchive.h"

#include <memory>

IMPLEMENT_SERIAL(CDisplayProp, CObject, 1)

namespace {

constexpr int kTimeAxisSettings[CGraphAxisProp::NumSettings] = {4, 4, 0, 1, 0, 2, 1};
constexpr int kValueAxisSettings[CGraphAxisProp::NumSettings] = {4, 0, 0, 1, 0, 4, 1};

// The defaults of the settings, for a program that has none registered.
constexpr const char* kDefaultTimeAxisLabelFmt = "%m/%d/%Y %#I:%M %p";
constexpr const char* kDefaultValAxisLabelFmt = "%7.2f";
constexpr int kDefaultTraceWidth = 1;

constexpr COLORREF kShadowText = 0xB3B3B3;
constexpr COLORREF kShadowBack = 0xE6E6E6;

void SetBoldFont(CFontProp& font, int nPointSize)
{
    font.SetPointSize(nPointSize);
    font.m_LogFont.lfWeight = FW_BOLD;
}

// What the defaults take from the settings.
struct CProfileDefaults {
    CString timeFmt = kDefaultTimeAxisLabelFmt;
    CString valueFmt = kDefaultValAxisLabelFmt;
    int nTraceWidth = kDefaultTraceWidth;

    static const CAppProfile* Profile() { return HasSettingsServices() ? &GetAppProfile() : nullptr; }

    explicit CProfileDefaults(const CAppProfile* profile)
    {
        if (profile == nullptr)
            return;
        timeFmt = profile->m_strTimeAxisLabelFmt;
        valueFmt = profile->m_strValAxisLabelFmt;
        nTraceWidth = profile->m_nTraceWidth;
    }

    bool Match(const CAppProfile* profile) const
    {
        if (profile == nullptr)
            return timeFmt == kDefaultTimeAxisLabelFmt && valueFmt == kDefaultValAxisLabelFmt
                && nTraceWidth == kDefaultTraceWidth;
        return timeFmt == profile->m_strTimeAxisLabelFmt && valueFmt == profile->m_strValAxisLabelFmt
            && nTraceWidth == profile->m_nTraceWidth;
    }
};

} // namespace

CDisplayProp::CDisplayProp()
{
    SetBoldFont(m_Wnd1.m_Font, 180);
    m_Wnd1.m_Font.m_Colors.m_nOpaque = 0;

    m_Wnd2.m_dwStyle = 512;
    SetBoldFont(m_Wnd2.m_Font, 120);
    CColorProp& wnd2 = m_Wnd2.m_Font.m_Colors;
    wnd2.m_crText = 0;
    wnd2.m_crBack = 0xE0FFFF;
    wnd2.m_nOpaque = CColorProp::OpaqueDefault;
    wnd2.m_crAlarmText = 0xFFFFFF;
    wnd2.m_crAlarmBack = 0x0000FF;
    wnd2.m_nAlarmOpaque = CColorProp::OpaqueDefault;

    const CProfileDefaults fromProfile(CProfileDefaults::Profile());
    m_TimeAxis.SetSettings(kTimeAxisSettings);
    m_TimeAxis.m_strLabelFmt = fromProfile.timeFmt;
    m_ValueAxis.SetSettings(kValueAxisSettings);
    m_ValueAxis.m_strLabelFmt = fromProfile.valueFmt;
    m_ValueAxis.m_Font.m_LogFont.lfPitchAndFamily = FF_SWISS | FIXED_PITCH;
    m_ValueAxis.m_Font.SetFaceName("");

    SetBoldFont(m_Font3, 160);
    m_Font3.m_ptPosition = CPoint(50, 50);
    m_Font3.m_Colors.m_crText = kShadowText;
    m_Font3.m_Colors.m_crBack = kShadowBack;
    m_Font3.m_Colors.m_nOpaque = 0;

    m_Graph.m_dwWord = 5;
    m_Graph.m_Color1.m_crText = 0xFF0000;
    m_Graph.m_Color1.m_nOpaque = 4;
    m_Graph.m_Color2.m_crText = 0xFFFFFF;
    m_Graph.m_Color2.m_crBack = 0xFFFFFF;
    m_Graph.m_Color2.m_nOpaque = CColorProp::OpaqueDefault;
    SetBoldFont(m_Graph.m_Font, 160);
    m_Graph.m_Font.m_ptPosition = CPoint(55, 45);
    m_Graph.m_Font.m_Colors.m_crText = kShadowText;
    m_Graph.m_Font.m_Colors.m_crBack = kShadowBack;
    m_Graph.m_Font.m_Colors.m_nOpaque = 0;
    m_Graph.m_nTraceWidth = fromProfile.nTraceWidth;
    m_Graph.m_nTransient = 0;
}

CDisplayProp& CDisplayProp::operator=(const CDisplayProp& other)
{
    m_Wnd1 = other.m_Wnd1;
    m_Wnd2 = other.m_Wnd2;
    m_TimeAxis = other.m_TimeAxis;
    m_ValueAxis = other.m_ValueAxis;
    m_Font3 = other.m_Font3;
    m_Graph = other.m_Graph;
    return *this;
}

// A project's load asks this of each of its parameters.
bool CDisplayProp::IsDefault() const
{
    return *this == *Defaults();
}

const std::shared_ptr<const CDisplayProp>& CDisplayProp::Defaults()
{
    struct CMade {
        CProfileDefaults from{nullptr};
        std::shared_ptr<const CDisplayProp> prop;
    };
    static thread_local CMade made;
    const CAppProfile* profile = CProfileDefaults::Profile();
    if (!made.prop || !made.from.Match(profile)) {
        made.prop = std::make_shared<const CDisplayProp>();
        made.from = CProfileDefaults(profile);
    }
    return made.prop;
}

bool CDisplayProp::operator==(const CDisplayProp& other) const
{
    return m_Wnd1 == other.m_Wnd1 && m_Wnd2 == other.m_Wnd2 && m_TimeAxis == other.m_TimeAxis
        && m_ValueAxis == other.m_ValueAxis && m_Font3 == other.m_Font3 && m_Graph == other.m_Graph;
}

void CDisplayProp::Serialize(CArchive& ar)
{
    int nVersion = Version;
    if (ar.IsStoring())
        ar << Version;
    else
        ar >> nVersion;
    m_Wnd1.Serialize(ar);
    m_Wnd2.Serialize(ar);
    m_TimeAxis.Serialize(ar);
    m_ValueAxis.Serialize(ar);
    if (!ar.IsStoring() && nVersion < 2)
        m_ValueAxis.CopyScale(m_TimeAxis);
    m_Font3.Serialize(ar);
    m_Graph.Serialize(ar);
}
