#include "reports/model/CSummaryProperty.h"

#include "reports/model/ReptRecordArchive.h"

#include "platform/afx/CArchive.h"

#include <algorithm>

IMPLEMENT_SERIAL(CSummaryProperty, CObject, 1)

namespace {

struct StoredSummaryText {
    int nText;
    int nFromVersion;
};

// The texts in the order the file holds them, each with the first version
// that holds it.
constexpr StoredSummaryText kStoredSummaryTexts[] = {
    {CSummaryProperty::kAuthor, 1},
    {CSummaryProperty::kSite, 1},
    {CSummaryProperty::kProject, 1},
    {CSummaryProperty::kSiteDescription, 1},
    {CSummaryProperty::kReportNotes, 1},
    {CSummaryProperty::kLogoFile, 2},
    {CSummaryProperty::kContent, 3},
    {CSummaryProperty::kDeviceProfile, 3},
};

bool IsSummaryText(int nText) { return nText >= 0 && nText < CSummaryProperty::kNumTexts; }

} // namespace

CSummaryProperty::CSummaryProperty() = default;

const CString& CSummaryProperty::GetText(int nText) const
{
    static const CString empty;
    return IsSummaryText(nText) ? m_texts[static_cast<size_t>(nText)] : empty;
}

void CSummaryProperty::SetText(int nText, const CString& text)
{
    if (IsSummaryText(nText))
        reptrecord::Change(m_texts[static_cast<size_t>(nText)], text);
}

void CSummaryProperty::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        Load(ar);
        return;
    }
    ar << Version;
    for (const StoredSummaryText& stored : kStoredSummaryTexts)
        ar << m_texts[static_cast<size_t>(stored.nText)];
}

// Read into a copy, so that a short record leaves the texts as they were.
void CSummaryProperty::Load(CArchive& ar)
{
    std::array<CString, kNumTexts> loaded = m_texts;
    int nVersion = 0;
    ar >> nVersion;
    for (const StoredSummaryText& stored : kStoredSummaryTexts) {
        if (stored.nFromVersion <= std::max(nVersion, 1))
            ar >> loaded[static_cast<size_t>(stored.nText)];
    }
    m_texts = loaded;
}
