#include "reports/model/CReptFlagOutput.h"

#include "reports/model/ReptRecordArchive.h"

#include "core/CTimeStampData.h"
#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CReptFlagOutput, CObject, 1)

namespace {

struct FlagKindDefault {
    const char* pszText;
    int nMode;
};

// Per flag kind, in kind order: the text and the value cell's mode.
constexpr FlagKindDefault kFlagKindDefaults[CReptFlagOutput::kNumFlagKinds] = {
    {"-Empty-", CReptFlagOutput::kOutputBlank},
    {"-Invalid-", CReptFlagOutput::kOutputText},
    {"-Error-", CReptFlagOutput::kOutputText},
    {"-Delete-", CReptFlagOutput::kOutputBlank},
    {"-NoSensorComm-", CReptFlagOutput::kOutputValue},
    {"-Disable-", CReptFlagOutput::kOutputBlank},
    {"-Suspect-", CReptFlagOutput::kOutputText},
    {"-Bad-", CReptFlagOutput::kOutputText},
};

// Bit 31 marks a sample not yet saved; it is no flag.
DWORD FlagBits(const CTimeStampData& sample) { return sample.GetStatus() & ~CTimeStampData::kNew; }

bool IsFlagKind(int nKind) { return nKind >= 0 && nKind < CReptFlagOutput::kNumFlagKinds; }

CString FormatSampleValue(const CTimeStampData& sample, int nDecimals)
{
    CString text;
    text.Format("%1.*f", nDecimals, sample.GetValue());
    return text;
}

} // namespace

CReptFlagOutput::CReptFlagOutput()
{
    for (int i = 0; i < kNumFlagKinds; ++i) {
        m_texts[static_cast<size_t>(i)] = kFlagKindDefaults[i].pszText;
        m_modes[static_cast<size_t>(i)] = kFlagKindDefaults[i].nMode;
    }
}

CReptFlagOutput::CReptFlagOutput(const CReptFlagOutput& other) : CObject()
{
    *this = other;
}

CReptFlagOutput& CReptFlagOutput::operator=(const CReptFlagOutput& other)
{
    m_nFlagColumnMode = other.m_nFlagColumnMode;
    m_modes = other.m_modes;
    m_texts = other.m_texts;
    return *this;
}

void CReptFlagOutput::SetFlagColumnMode(int nMode) { reptrecord::Change(m_nFlagColumnMode, nMode); }

int CReptFlagOutput::GetMode(int nKind) const
{
    return IsFlagKind(nKind) ? m_modes[static_cast<size_t>(nKind)] : kOutputBlank;
}

void CReptFlagOutput::SetMode(int nKind, int nMode)
{
    if (IsFlagKind(nKind))
        reptrecord::Change(m_modes[static_cast<size_t>(nKind)], nMode);
}

const CString& CReptFlagOutput::GetText(int nKind) const
{
    static const CString empty;
    return IsFlagKind(nKind) ? m_texts[static_cast<size_t>(nKind)] : empty;
}

void CReptFlagOutput::SetText(int nKind, const CString& text)
{
    if (IsFlagKind(nKind))
        reptrecord::Change(m_texts[static_cast<size_t>(nKind)], text);
}

int CReptFlagOutput::ClassifyStatus(DWORD dwStatus)
{
    for (int nKind = 0; nKind < kNumFlagKinds; ++nKind) {
        if (dwStatus & (1u << nKind))
            return nKind;
    }
    return kNoFlagKind;
}

CString CReptFlagOutput::FormatCell(const CTimeStampData& sample, int nDecimals, int nMode, BOOL bFlagColumn) const
{
    // The flag column of an empty record stays blank whatever its mode.
    if (nMode == kOutputBlank || (bFlagColumn && sample.IsInvalid()))
        return CString();
    const DWORD dwFlags = FlagBits(sample);
    const int nKind = ClassifyStatus(dwFlags);
    if (dwFlags == 0 || nKind == kNoFlagKind)
        return CString();
    CString text;
    switch (nMode) {
    case kOutputText:
        return m_texts[static_cast<size_t>(nKind)];
    case kOutputValue:
        return FormatSampleValue(sample, nDecimals);
    case kOutputDecimal:
        text.Format("%u", dwFlags);
        return text;
    case kOutputHex:
        text.Format("0x%08x", dwFlags);
        return text;
    default:
        return CString("Unknown");
    }
}

void CReptFlagOutput::FormatSample(const CTimeStampData& sample, int nDecimals, CString& valueText,
                                   CString& flagText) const
{
    const DWORD dwFlags = FlagBits(sample);
    if (dwFlags == 0) {
        valueText = FormatSampleValue(sample, nDecimals);
    } else {
        const int nKind = ClassifyStatus(dwFlags);
        valueText = nKind == kNoFlagKind ? CString("Unknown")
                                         : FormatCell(sample, nDecimals, m_modes[static_cast<size_t>(nKind)], FALSE);
    }
    flagText.Empty();
    if (HasFlagColumn())
        flagText = FormatCell(sample, nDecimals, m_nFlagColumnMode, TRUE);
}

void CReptFlagOutput::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        Load(ar);
        return;
    }
    ar << Version << m_nFlagColumnMode << kNumFlagKinds;
    for (int i = 0; i < kNumFlagKinds; ++i)
        ar << m_modes[static_cast<size_t>(i)] << m_texts[static_cast<size_t>(i)];
}

// Read into a copy, so that a short record leaves the settings as they
// were; kinds beyond the eighth are read past.
void CReptFlagOutput::Load(CArchive& ar)
{
    CReptFlagOutput loaded(*this);
    int nVersion = 0;
    ar >> nVersion >> loaded.m_nFlagColumnMode;
    const int nCount = reptrecord::ReadCount(ar, "CReptFlagOutput");
    for (long long i = 0; i < nCount; ++i) {
        int nMode = 0;
        CString text;
        ar >> nMode >> text;
        if (IsFlagKind(static_cast<int>(i))) {
            loaded.m_modes[static_cast<size_t>(i)] = nMode;
            loaded.m_texts[static_cast<size_t>(i)] = text;
        }
    }
    *this = loaded;
}
