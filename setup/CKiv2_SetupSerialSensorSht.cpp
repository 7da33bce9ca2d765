#include "setup/CKiv2_SetupSerialSensorSht.h"

#include "setup/CKiv2_SetupBasePg.h"
#include "setup/SetupShtArgs.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupSerialSensorSht, CKiv2_SetupBaseSht)

CKiv2_SetupSerialSensorSht::CKiv2_SetupSerialSensorSht(const SetupShtArgs& args)
    : CKiv2_SetupBaseSht(args.nIDCaption, args.pParentWnd, args.iSelectPage, args.hbmWatermark, args.hpalWatermark,
                         args.hbmHeader),
      m_pLoggerNode(args.pLoggerNode), m_pWorkLibNode(args.pWorkLibNode), m_pRefLibNode(args.pRefLibNode)
{
}

void CKiv2_SetupSerialSensorSht::AddSensorPage(CKiv2_SetupBasePg& page, const SetupShtArgs& args)
{
    page.LoadHeaderText(args.nIDHeaderTitle, args.nIDHeaderSubTitle);
    AddPage(&page);
}
