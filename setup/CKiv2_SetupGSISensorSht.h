#pragma once
// The one-page sheet of a GSI serial sensor on a logger port.

#include "setup/CKiv2_SetupGSISensorPg.h"
#include "setup/CKiv2_SetupSerialSensorSht.h"

class CKiv2_SetupGSISensorSht : public CKiv2_SetupSerialSensorSht {
    DECLARE_DYNAMIC(CKiv2_SetupGSISensorSht)
public:
    static constexpr UINT IDS_CAPTION = 63066;
    static constexpr UINT IDS_TITLE = 63064;
    static constexpr UINT IDS_SUBTITLE = 63065;

    explicit CKiv2_SetupGSISensorSht(const SetupShtArgs& args);

    CKiv2_SetupGSISensorPg& GetSensorPage() { return m_page; }

private:
    CKiv2_SetupGSISensorPg m_page;
};
