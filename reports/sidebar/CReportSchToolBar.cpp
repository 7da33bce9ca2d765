#include "reports/sidebar/CReportSchToolBar.h"

IMPLEMENT_DYNAMIC(CReportSchToolBar, CReportToolEx)
