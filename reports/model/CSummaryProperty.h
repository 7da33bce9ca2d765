#pragma once
// The eight texts of a report's summary.
//
// Archive (version 3): version, author, site, project, site description,
// report notes, logo file (from version 2), content and device profile (from
// version 3). The stored order differs from the field order.

#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <array>

class CArchive;

class CSummaryProperty : public CObject {
    DECLARE_SERIAL(CSummaryProperty)
public:
    static constexpr int Version = 3;

    // The texts, in field order.
    enum Text : int {
        kAuthor = 0,
        kReportNotes = 1,
        kProject = 2,
        kSite = 3,
        kSiteDescription = 4,
        kLogoFile = 5,   // a JPEG of 692 x 50 pixels
        kContent = 6,
        kDeviceProfile = 7,
    };
    static constexpr int kNumTexts = 8;

    CSummaryProperty();

    // Text index 0 to 7.
    const CString& GetText(int nText) const;
    void SetText(int nText, const CString& text);

    void Serialize(CArchive& ar) override;

private:
    void Load(CArchive& ar);

    std::array<CString, kNumTexts> m_texts{};
};
