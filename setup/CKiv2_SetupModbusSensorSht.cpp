#include "setup/CKiv2_SetupModbusSensorSht.h"

#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevNode.h"
#include "setup/SetupShtArgs.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupModbusBaseSht, CKiv2_SetupBaseSht)
IMPLEMENT_DYNAMIC(CKiv2_SetupModbusSensorSht, CKiv2_SetupModbusBaseSht)
IMPLEMENT_DYNAMIC(CKiv2_SetupModbusASCIISensorSht, CKiv2_SetupModbusBaseSht)
IMPLEMENT_DYNAMIC(CKiv2_SetupModbusWaveSensorSht, CKiv2_SetupModbusBaseSht)

CKiv2_SetupModbusBaseSht::CKiv2_SetupModbusBaseSht(const SetupShtArgs& args)
    : CKiv2_SetupBaseSht(args.nIDCaption, args.pParentWnd, args.iSelectPage, args.hbmWatermark, args.hpalWatermark,
                         args.hbmHeader),
      m_pLoggerNode(args.pLoggerNode), m_pWorkLibNode(args.pWorkLibNode), m_pRefLibNode(args.pRefLibNode)
{
}

SetupShtArgs CKiv2_SetupModbusBaseSht::WithDefaultCaption(const SetupShtArgs& args, UINT nIDCaption)
{
    SetupShtArgs named = args;
    if (named.nIDCaption == 0)
        named.nIDCaption = nIDCaption;
    return named;
}

void CKiv2_SetupModbusBaseSht::AddSetupPage(CKiv2_SetupModbusBasePg& page, const SetupShtArgs& args)
{
    page.LoadHeaderText(args.nIDHeaderTitle, args.nIDHeaderSubTitle);
    AddPage(&page);
}

CCommOption* CKiv2_SetupModbusBaseSht::GetLoggerCommOption() const
{
    return m_pLoggerNode != nullptr ? &m_pLoggerNode->GetCommOption() : nullptr;
}

CCommPortInfo* CKiv2_SetupModbusBaseSht::GetLoggerPortInfo() const
{
    return m_pLoggerNode != nullptr ? &m_pLoggerNode->GetLibNode().GetCurPortInfo() : nullptr;
}
