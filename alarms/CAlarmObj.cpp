#include "alarms/CAlarmObj.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <array>

IMPLEMENT_SERIAL(CAlarmObj, CObject, 1)

namespace {

constexpr std::array<LPCTSTR, 7> kFlagNames = {"Empty", "Invalid", "Error", "Delete", "No sensor comm", "Disable",
                                               "Unknown"};

void AddDefaultActions(CAlarmActPtrArray& actions, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        actions.Add(new CAlarmAct());
}

LPCTSTR CondTypeText(int nCondType)
{
    switch (nCondType) {
    case CAlarmObj::kLowThreshold:
        return "Low threshold";
    case CAlarmObj::kHighThreshold:
        return "High threshold";
    case CAlarmObj::kDataFlag:
        return "Data flag";
    default:
        return "";
    }
}

LPCTSTR CategoryWord(int nCategory)
{
    switch (nCategory) {
    case CAlarmObj::kAlarm:
        return " alarm";
    case CAlarmObj::kAlert:
        return " alert";
    default:
        return "";
    }
}

int ToFlag(int n)
{
    return n ? TRUE : FALSE;
}

} // namespace

CString GetAlarmFlagName(int nFlagIndex)
{
    if (nFlagIndex < 0 || nFlagIndex >= static_cast<int>(kFlagNames.size()))
        return "Unknown";
    return kFlagNames[static_cast<size_t>(nFlagIndex)];
}

CAlarmObj::CAlarmObj()
{
    AddDefaultActions(m_Actions, kDefaultActionCount);
}

CAlarmObj::~CAlarmObj() = default;

std::unique_ptr<CParmAlarm> CAlarmObj::Clone() const
{
    auto pCopy = std::make_unique<CAlarmObj>();
    pCopy->Copy(*this);
    return pCopy;
}

void CAlarmObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kVersion << static_cast<int>(m_bEnabled) << m_strExtraText << m_strDeviceName << m_strParmName
           << m_nPrecision << m_nCategory << m_nCondType << m_nCount << static_cast<int>(m_bPostProcess);
        m_LastSample.Serialize(ar);
        m_Cond.Serialize(ar);
        m_Actions.Serialize(ar);
        return;
    }
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > kVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "CAlarmObj");
    int nEnabled = 0;
    ar >> nEnabled;
    m_bEnabled = ToFlag(nEnabled);
    if (nVersion > 1)
        ar >> m_strExtraText >> m_strDeviceName >> m_strParmName >> m_nPrecision;
    if (nVersion > 2)
        ar >> m_nCategory >> m_nCondType >> m_nCount;
    if (nVersion > 3) {
        int nPost = 0;
        ar >> nPost;
        m_bPostProcess = ToFlag(nPost);
    }
    m_LastSample.Serialize(ar);
    m_Cond.Serialize(ar);
    m_Actions.Serialize(ar);
    // The dialogs always edit "Action 1" and "Action 2".
    if (m_Actions.GetSize() == 1)
        AddDefaultActions(m_Actions, 1);
}

BOOL CAlarmObj::Check(const CTimeStampData& sample, const CParmObj* pParm)
{
    if (m_bPostProcess)
        return FALSE;
    if (!m_bEnabled) {
        m_bActive = FALSE;
        m_bWasActive = FALSE;
    } else if (m_nCondType == kDataFlag) {
        CheckDataFlag(sample);
    } else {
        CheckThreshold(sample);
    }
    TakeSample(sample, pParm);
    return m_bActive;
}

// A data flag is a property of bad samples, so every sample counts.
void CAlarmObj::CheckDataFlag(const CTimeStampData& sample)
{
    m_bWasActive = m_bActive;
    const BOOL bRaised = sample.TestFlag(m_Cond.GetFlagIndex()) ? TRUE : FALSE;
    if (m_bActive) {
        m_bActive = bRaised;
        m_nRunLength = 0;
        return;
    }
    Advance(bRaised);
}

// A bad sample says nothing about the value: it neither advances nor
// restarts the run.
void CAlarmObj::CheckThreshold(const CTimeStampData& sample)
{
    if (!sample.IsGood())
        return;
    m_bWasActive = m_bActive;
    const double value = sample.GetValue();
    BOOL bPass = FALSE;
    if (m_nCondType == kLowThreshold)
        bPass = m_Cond.TestLow(value, m_bActive);
    else if (m_nCondType == kHighThreshold)
        bPass = m_Cond.TestHigh(value, m_bActive);
    else
        return;
    if (m_bActive) {
        m_bActive = bPass;
        m_nRunLength = 0;
        return;
    }
    Advance(bPass);
}

void CAlarmObj::Advance(BOOL bPass)
{
    if (!bPass) {
        m_nRunLength = 0;
        return;
    }
    ++m_nRunLength;
    if (m_nRunLength >= m_nCount)
        m_bActive = TRUE;
}

void CAlarmObj::TakeSample(const CTimeStampData& sample, const CParmObj* pParm)
{
    m_LastSample = sample;
    if (pParm == nullptr) {
        m_nPrecision = 1;
        m_strExtraText.Empty();
        m_strDeviceName.Empty();
        m_strParmName.Empty();
        return;
    }
    m_nPrecision = pParm->GetPrecision();
    m_strExtraText.Empty();
    SetNames(pParm);
    // The comparisons used the data unit; the messages show the display
    // unit.
    if (pParm->GetParmNID() != pParm->GetDevParmNID())
        m_LastSample.SetValue(
            GetParmDB().ConvertParmValue(pParm->GetParmNID(), pParm->GetDevParmNID(), m_LastSample.GetValue()));
}

void CAlarmObj::SetNames(const CParmObj* pParm)
{
    if (pParm == nullptr)
        return;
    if (const CBaseDataSrc* pDataSrc = pParm->GetOwner())
        m_strDeviceName = pDataSrc->GetAlias().IsEmpty() ? pDataSrc->GetName() : pDataSrc->GetAlias();
    else
        m_strDeviceName.Empty();
    m_strParmName = pParm->GetNameUnit();
}

void CAlarmObj::Copy(const CAlarmObj& other)
{
    if (&other == this)
        return;
    m_bEnabled = other.m_bEnabled;
    m_Cond.Copy(other.m_Cond);
    m_Actions.Copy(other.m_Actions);
    m_bWasActive = other.m_bWasActive;
    m_bActive = other.m_bActive;
    m_LastSample = other.m_LastSample;
    m_strExtraText = other.m_strExtraText;
    m_strDeviceName = other.m_strDeviceName;
    m_strParmName = other.m_strParmName;
    m_nPrecision = other.m_nPrecision;
    m_nCategory = other.m_nCategory;
    m_nCondType = other.m_nCondType;
    m_nCount = other.m_nCount;
    m_bPostProcess = other.m_bPostProcess;
    m_nRunLength = other.m_nRunLength;
}

CString CAlarmObj::Describe() const
{
    CString detail;
    if (m_nCondType == kDataFlag)
        detail.Format("'%s' flag", static_cast<LPCTSTR>(GetAlarmFlagName(m_Cond.GetFlagIndex())));
    else
        detail.Format("Set point = %1.1f; reset point=%1.1f", m_Cond.GetSetValue1(), m_Cond.GetResetValue());
    CString line = CString(CondTypeText(m_nCondType)) + CategoryWord(m_nCategory) + ": " + detail;
    line += m_bEnabled ? "; enable" : "; disable";
    return line;
}

CAlarmAct* CAlarmObj::GetAction(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_Actions.GetSize())
        return nullptr;
    return m_Actions.GetAt(nIndex);
}

CAlarmAct* CAlarmObj::FindAction(int nType) const
{
    for (int i = 0; i < m_Actions.GetSize(); ++i) {
        CAlarmAct* pAction = m_Actions.GetAt(i);
        if (pAction != nullptr && pAction->GetType() == nType)
            return pAction;
    }
    return nullptr;
}
