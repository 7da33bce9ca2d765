#pragma once
// The side bar's schedule page: the report's automatic output (destination,
// format, schedule). Until its fields are built it holds nothing to hand
// over.

#include "reports/sidebar/CReportToolEx.h"

class CReportSchToolBar : public CReportToolEx {
    DECLARE_DYNAMIC(CReportSchToolBar)
public:
    enum { IDD = 37260 };
};
