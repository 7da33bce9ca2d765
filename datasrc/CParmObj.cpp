#include "datasrc/CParmObj.h"

#include "core/CTimeStampData.h"
#include "drivers/base/sampledb/CParmData.h"
#include "datasrc/CBaseDataSrc.h"
#include "model/CParmDB.h"
#include "model/CParmNID.h"
#include "model/ParmFunctions.h"
#include "model/ParmLibServices.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "platform/afx/SerializedBytes.h"
#include "platform/afx/CPtrArray.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

IMPLEMENT_SERIAL(CParmObj, CObject, 1)

namespace {

// The version from which each item of the record is stored.
enum ItemVersion : int {
    FirstVersion = 1,          // data NID, status, header code, precision, view flags
    DisplayPropVersion = 2,
    CalibrateVersion = 3,
    FirstTimeVersion = 4,
    CustomTextVersion = 5,
    CoefficientVersion = 6,
    EnabledVersion = 7,
    DisplayNIDVersion = 8,
    UniqueIDVersion = 9,
    DataFlagVersion = 10,
    NDBCText1Version = 11,
    CustomColumnVersion = 12,
    NDBCText23Version = 13,
    PostTimeVersion = 14,
    CAPTextVersion = 15
};

// Parameter groups whose values are compass directions in degrees.
constexpr int kDirectionGroups[] = {48, 50, 196};

constexpr double kFullCircle = 360.0;

// Export text n (1 to 3) of a set, or null for another number.
template <class Text, int N>
Text* ExportText(Text (&texts)[N], int n)
{
    if (n < 1 || n > N)
        return nullptr;
    return &texts[n - 1];
}

const CString kNoText;

// The name, then " (unit)" when there is a unit; nothing is trimmed.
CString NameUnit(const CString& name, const CString& unit)
{
    if (unit.IsEmpty())
        return name;
    return name + " (" + unit + ")";
}

} // namespace

// The default time is worked out once for both: it is a local time, and a
// project loads tens of thousands of parameters.
CParmObj::CParmObj() : CParmObj(DefaultFirstTime())
{
}

CParmObj::CParmObj(CTime defaultFirstTime) : m_FirstTime(defaultFirstTime), m_PostTime(defaultFirstTime)
{
}

CParmObj::~CParmObj() = default;

// A local time: worked out again when TZ changes or a second has passed
// (the zone file may have been replaced meanwhile), as the time conversions
// look at the zone again, rather than for each parameter made.
CTime CParmObj::DefaultFirstTime()
{
    struct Worked {
        bool valid = false;
        bool hadTz = false;
        std::string tz;
        std::chrono::steady_clock::time_point until;
        CTime time;
    };
    static thread_local Worked worked;
    const char* tz = std::getenv("TZ");
    const auto now = std::chrono::steady_clock::now();
    const bool sameZone = worked.valid && worked.hadTz == (tz != nullptr) && (tz == nullptr || worked.tz == tz);
    if (!sameZone || now >= worked.until) {
        worked.time = CTime(2004, 3, 1, 0, 0, 0);
        worked.valid = true;
        worked.hadTz = tz != nullptr;
        worked.tz = tz != nullptr ? tz : "";
        worked.until = now + std::chrono::seconds(1);
    }
    return worked.time;
}

CDisplayProp& CParmObj::HeldDisplayProp() const
{
    if (!m_pDisplayProp)
        m_pDisplayProp = std::make_shared<CDisplayProp>();
    return *m_pDisplayProp;
}

// A copy shared with other parameters is made this one's own before it can
// be changed.
CDisplayProp& CParmObj::GetDisplayProp()
{
    HeldDisplayProp();
    if (m_pDisplayProp.use_count() > 1)
        m_pDisplayProp = std::make_shared<CDisplayProp>(*m_pDisplayProp);
    return *m_pDisplayProp;
}

void CParmObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
}

void CParmObj::Store(CArchive& ar)
{
    ar << Version << m_dwNID << m_nStatus << m_byHeaderCode << m_nPrecision << m_nViewFlags;
    if (m_pDisplayProp) {
        m_pDisplayProp->Serialize(ar);
    } else {
        CDisplayProp defaults;
        defaults.Serialize(ar);
    }
    ar << m_bCanCalibrate << m_FirstTime << m_PostTime;
    ar << m_bCustomText << GetCustomLongName() << GetCustomShortName() << GetCustomLongUnit() << GetCustomShortUnit();
    ar << m_dA << m_dB << m_bEnabled << m_dwDispNID << m_nUniqueID;
    m_DataFlags.Serialize(ar);
    const CString* ndbc = m_pExportTexts ? m_pExportTexts->ndbc : nullptr;
    const CString* cap = m_pExportTexts ? m_pExportTexts->cap : nullptr;
    auto text = [](const CString* texts, int i) -> const CString& { return texts != nullptr ? texts[i] : kNoText; };
    ar << text(ndbc, 0) << m_bCustomColumn << GetCustomColumnName() << text(ndbc, 1) << text(ndbc, 2);
    ar << text(cap, 0) << text(cap, 1) << text(cap, 2);
}

void CParmObj::Load(CArchive& ar)
{
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < FirstVersion || nVersion > Version)
        AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName);

    ar >> m_dwNID >> m_nStatus >> m_byHeaderCode >> m_nPrecision >> m_nViewFlags;
    if (nVersion >= DisplayPropVersion)
        LoadDisplayProp(ar);
    else
        m_pDisplayProp.reset();
    if (nVersion >= CalibrateVersion)
        ar >> m_bCanCalibrate;
    else
        m_bCanCalibrate = GetParmDB().IsCalibratable(m_dwNID) != 0;
    if (nVersion >= FirstTimeVersion)
        ar >> m_FirstTime;
    else
        m_FirstTime = DefaultFirstTime();
    if (nVersion >= PostTimeVersion)
        ar >> m_PostTime;
    else
        m_PostTime = m_FirstTime;
    LoadCustomTexts(ar, nVersion);
    if (nVersion >= CoefficientVersion) {
        ar >> m_dA >> m_dB;
    } else {
        m_dA = 0.0;
        m_dB = 1.0;
    }
    if (nVersion >= EnabledVersion)
        ar >> m_bEnabled;
    else
        m_bEnabled = TRUE;
    if (nVersion >= DisplayNIDVersion)
        ar >> m_dwDispNID;
    else
        m_dwDispNID = m_dwNID;
    if (nVersion >= UniqueIDVersion)
        ar >> m_nUniqueID;
    else
        m_nUniqueID = 0;
    if (nVersion >= DataFlagVersion)
        m_DataFlags.Serialize(ar);
    else
        m_DataFlags.DeleteAll();
    LoadExportTexts(ar, nVersion);

    // Posting to the web data service starts afresh on every load.
    m_PostTime = CTime(static_cast<__time64_t>(-1));
}

namespace {

// The stored form of the display settings when reading that form gives
// them back unchanged, else nothing: only then may a record that is the
// same byte for byte be passed over instead of read field by field.
std::vector<BYTE> FormReadBackAs(const CDisplayProp& prop)
{
    CDisplayProp storing(prop);
    std::vector<BYTE> stored = SerializeToBytes(storing);
    CMemFile file(stored.data(), static_cast<UINT>(stored.size()));
    CArchive ar(&file, CArchive::load);
    CDisplayProp again;
    again.Serialize(ar);
    if (again == prop && ar.IsBufferEmpty() && file.GetPosition() == file.GetLength())
        return stored;
    return {};
}

// The stored form of the display defaults, for as long as they stand: a
// project whose parameters keep the defaults stores that form for each.
struct CDefaultDisplayForm {
    std::shared_ptr<const CDisplayProp> made;
    std::vector<BYTE> bytes;

    const std::vector<BYTE>& Current()
    {
        const std::shared_ptr<const CDisplayProp>& defaults = CDisplayProp::Defaults();
        if (made != defaults) {
            made = defaults;
            bytes = FormReadBackAs(*made);
        }
        return bytes;
    }
};

// The display settings of the last parameter read with settings apart from
// the defaults, and their stored form: a project's parameters mostly share
// one set.
struct CLastDisplayProp {
    std::shared_ptr<CDisplayProp> prop;
    std::vector<BYTE> bytes;

    void Remember(const std::shared_ptr<CDisplayProp>& read)
    {
        prop = read;
        bytes = FormReadBackAs(*read);
    }
};

} // namespace

void CParmObj::LoadDisplayProp(CArchive& ar)
{
    static thread_local CDefaultDisplayForm defaults;
    static thread_local CLastDisplayProp last;
    const std::vector<BYTE>& defaultBytes = defaults.Current();
    if (!defaultBytes.empty() && ar.SkipIfNext(defaultBytes.data(), static_cast<UINT>(defaultBytes.size()))) {
        m_pDisplayProp.reset();
        return;
    }
    if (!last.bytes.empty() && ar.SkipIfNext(last.bytes.data(), static_cast<UINT>(last.bytes.size()))) {
        // The defaults follow the settings, which may have changed since.
        if (last.prop->IsDefault())
            m_pDisplayProp.reset();
        else
            m_pDisplayProp = last.prop;
        return;
    }
    CDisplayProp stored;
    stored.Serialize(ar);
    if (stored.IsDefault()) {
        m_pDisplayProp.reset();
    } else if (last.prop && stored == *last.prop) {
        m_pDisplayProp = last.prop;
    } else {
        m_pDisplayProp = std::make_shared<CDisplayProp>(stored);
        last.Remember(m_pDisplayProp);
    }
}

void CParmObj::LoadCustomTexts(CArchive& ar, int nVersion)
{
    OwnTexts texts;
    texts.columnName = GetCustomColumnName();
    m_bCustomText = FALSE;
    if (nVersion >= CustomTextVersion)
        ar >> m_bCustomText >> texts.longName >> texts.shortName >> texts.longUnit >> texts.shortUnit;
    HoldOwnTexts(std::move(texts));
}

// The NDBC texts, the custom column and the CAP texts, which later versions
// added one group at a time.
void CParmObj::LoadExportTexts(CArchive& ar, int nVersion)
{
    ExportTexts texts;
    m_bCustomColumn = FALSE;
    CString columnName;

    if (nVersion >= NDBCText1Version)
        ar >> texts.ndbc[0];
    if (nVersion >= CustomColumnVersion)
        ar >> m_bCustomColumn >> columnName;
    SetColumnName(columnName);
    if (nVersion >= NDBCText23Version)
        ar >> texts.ndbc[1] >> texts.ndbc[2];
    if (nVersion >= CAPTextVersion)
        ar >> texts.cap[0] >> texts.cap[1] >> texts.cap[2];

    const auto isEmpty = [](const CString& text) { return text.IsEmpty(); };
    if (std::all_of(std::begin(texts.ndbc), std::end(texts.ndbc), isEmpty) &&
        std::all_of(std::begin(texts.cap), std::end(texts.cap), isEmpty))
        m_pExportTexts.reset();
    else
        m_pExportTexts = std::make_unique<ExportTexts>(std::move(texts));
}

const CString& CParmObj::OwnText(CString OwnTexts::*text) const
{
    return m_pOwnTexts ? (*m_pOwnTexts).*text : kNoText;
}

void CParmObj::SetOwnText(CString OwnTexts::*text, const CString& value)
{
    OwnTexts texts = m_pOwnTexts ? std::move(*m_pOwnTexts) : OwnTexts();
    texts.*text = value;
    HoldOwnTexts(std::move(texts));
}

void CParmObj::HoldOwnTexts(OwnTexts texts)
{
    const CString OwnTexts::*all[] = {&OwnTexts::longName, &OwnTexts::shortName, &OwnTexts::longUnit,
                                      &OwnTexts::shortUnit, &OwnTexts::columnName};
    if (std::all_of(std::begin(all), std::end(all),
                    [&texts](const CString OwnTexts::*text) { return (texts.*text).IsEmpty(); }))
        m_pOwnTexts.reset();
    else if (m_pOwnTexts)
        *m_pOwnTexts = std::move(texts);
    else
        m_pOwnTexts = std::make_unique<OwnTexts>(std::move(texts));
}

CString* CParmObj::WritableExportText(CString (ExportTexts::*set)[ExportTextCount], int n)
{
    if (n < 1 || n > ExportTextCount)
        return nullptr;
    if (!m_pExportTexts)
        m_pExportTexts = std::make_unique<ExportTexts>();
    return ExportText((*m_pExportTexts).*set, n);
}

BOOL CParmObj::IsDirection() const
{
    const int nGroup = GetNIDGroupIndex(m_dwNID);
    for (int group : kDirectionGroups) {
        if (nGroup == group)
            return TRUE;
    }
    return FALSE;
}

CString CParmObj::GetLongName() const
{
    return m_bCustomText ? OwnText(&OwnTexts::longName) : GetParmDB().GetNIDGroupName(m_dwDispNID);
}

CString CParmObj::GetShortName() const
{
    return m_bCustomText ? OwnText(&OwnTexts::shortName) : GetParmDB().GetShortGroupName(m_dwDispNID);
}

CString CParmObj::GetLongUnit() const
{
    return m_bCustomText ? OwnText(&OwnTexts::longUnit) : GetParmDB().GetNIDItemName(m_dwDispNID);
}

CString CParmObj::GetShortUnit() const
{
    return m_bCustomText ? OwnText(&OwnTexts::shortUnit) : GetParmDB().GetShortUnitName(m_dwDispNID);
}

CString CParmObj::GetDataLongName() const
{
    return m_bCustomText ? OwnText(&OwnTexts::longName) : GetParmDB().GetNIDGroupName(m_dwNID);
}

CString CParmObj::GetDataLongUnit() const
{
    return m_bCustomText ? OwnText(&OwnTexts::longUnit) : GetParmDB().GetNIDItemName(m_dwNID);
}

CString CParmObj::GetNameUnit() const
{
    return NameUnit(GetLongName(), GetLongUnit());
}

CString CParmObj::GetShortNameUnit() const
{
    return NameUnit(GetShortName(), GetShortUnit());
}

CString CParmObj::GetDataSrcNameWithID() const
{
    return m_pOwner != nullptr ? m_pOwner->GetNameWithID() : CString();
}

CString CParmObj::GetDataNameUnit() const
{
    return NameUnit(GetDataLongName(), GetDataLongUnit());
}

void CParmObj::GetDisplayUnitList(CStringArray& units) const
{
    units.RemoveAll();
    const CParmDB& parmDB = GetParmDB();
    const int nGroup = GetNIDGroupIndex(m_dwNID);
    const int nUnits = parmDB.GetNIDUnitCount(m_dwNID);
    for (int nUnit = 0; nUnit < nUnits; ++nUnit) {
        const DWORD dwNID = MakeParmNID(nGroup, nUnit);
        units.Add(dwNID == m_dwDispNID ? GetLongUnit() : parmDB.GetNIDItemName(dwNID));
    }
}

double CParmObj::TranslateValue(double x) const
{
    const double v = x * m_dB + m_dA;
    if (!IsDirection())
        return v;
    // Whole degrees, halves away from zero, then into 0 to 359. Done in
    // floating point so that a wild value cannot overflow an integer.
    double degrees = std::fmod(std::round(v), kFullCircle);
    if (degrees < 0.0)
        degrees += kFullCircle;
    return degrees;
}

int CParmObj::ApplyDataFlags(CTimeStampData& sample) const
{
    const double v = sample.GetValue();
    for (int i = 0; i < m_DataFlags.GetSize(); ++i) {
        const CParmFlg* pRule = m_DataFlags.GetAt(i);
        if (pRule != nullptr && pRule->Matches(v))
            sample.SetStatus(sample.GetStatus() | pRule->GetStatusBit());
    }
    return m_DataFlags.GetSize();
}

CParmFlg* CParmObj::FindDataFlag(int nDataFlag) const
{
    for (int i = 0; i < m_DataFlags.GetSize(); ++i) {
        CParmFlg* pRule = m_DataFlags.GetAt(i);
        if (pRule != nullptr && pRule->m_nDataFlag == nDataFlag)
            return pRule;
    }
    return nullptr;
}

const CTimeStampData* CParmObj::GetLastRec() const
{
    return m_pParmData != nullptr ? &m_pParmData->GetLastRec() : nullptr;
}

CTimeStampData CParmObj::GetLatestSample() const
{
    if (m_pParmData == nullptr) {
        CTimeStampData none;
        none.SetInvalid();
        return none;
    }
    return m_pParmData->GetSample(-1);
}

// The alarms are kept by the live values' cache, in the list the alarm
// subsystem gave it; the walk stops at the first active one of the level.
BOOL CParmObj::HasActiveAlarmOfLevel(int nLevel) const
{
    CParmAlarmList* pAlarms = m_pParmData != nullptr ? m_pParmData->GetAlarmList() : nullptr;
    if (pAlarms == nullptr)
        return FALSE;
    for (int i = 0; i < pAlarms->GetSize(); ++i) {
        const CParmAlarm* pAlarm = pAlarms->GetAlarmAt(i);
        if (pAlarm != nullptr && pAlarm->IsActive() && (nLevel == kAnyAlarmLevel || pAlarm->GetCategory() == nLevel))
            return TRUE;
    }
    return FALSE;
}

int CParmObj::GetDataSrcFailCount() const
{
    if (m_pOwner == nullptr || !m_pOwner->IsEnabled())
        return -1;
    return m_pOwner->GetConsecutiveFailCount();
}

CString CParmObj::GetPrintableName() const
{
    return ToAsciiText(GetLongName());
}

CString CParmObj::GetPrintableUnit() const
{
    return ToAsciiText(GetLongUnit());
}

CString CParmObj::GetPrintableNameUnit() const
{
    CString text = GetPrintableName();
    const CString unit = GetPrintableUnit();
    if (!unit.IsEmpty())
        text += " (" + unit + ")";
    return text;
}

CString CParmObj::GetColumnName() const
{
    return GetCustomColumnName().Left(MaxColumnNameLength);
}

CString CParmObj::GetNDBCText(int n) const
{
    const CString* pText = m_pExportTexts ? ExportText(m_pExportTexts->ndbc, n) : nullptr;
    return pText != nullptr ? *pText : CString();
}

void CParmObj::SetNDBCText(int n, const CString& text)
{
    if (CString* pText = WritableExportText(&ExportTexts::ndbc, n))
        *pText = text;
}

CString CParmObj::GetCAPText(int n) const
{
    const CString* pText = m_pExportTexts ? ExportText(m_pExportTexts->cap, n) : nullptr;
    return pText != nullptr ? *pText : CString();
}

void CParmObj::SetCAPText(int n, const CString& text)
{
    if (CString* pText = WritableExportText(&ExportTexts::cap, n))
        *pText = text;
}
