#include "setup/CKiv2_SetupParmSelSht.h"

#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevNode.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupParmSelSht, CKiv2_SetupBaseSht)

namespace {

SetupShtArgs MakeSheetArgs(CKiv_DevNode* pLoggerNode, CKiv_DevLibNode* pWorkLibNode,
                           const CKiv_DevLibNode* pRefLibNode, CWnd* pParentWnd, UINT iSelectPage)
{
    SetupShtArgs args;
    args.pLoggerNode = pLoggerNode;
    args.pWorkLibNode = pWorkLibNode;
    args.pRefLibNode = pRefLibNode;
    args.pParentWnd = pParentWnd;
    args.iSelectPage = iSelectPage;
    return args;
}

} // namespace

CKiv2_SetupParmSelSht::CKiv2_SetupParmSelSht(CKiv_DevNode* pLoggerNode, CKiv_DevLibNode* pWorkLibNode,
                                             const CKiv_DevLibNode* pRefLibNode, UINT nIDCaption, CWnd* pParentWnd,
                                             UINT iSelectPage, HBITMAP hbmWatermark, HPALETTE hpalWatermark,
                                             HBITMAP hbmHeader)
    : CKiv2_SetupBaseSht(nIDCaption, pParentWnd, iSelectPage, hbmWatermark, hpalWatermark, hbmHeader),
      m_args(MakeSheetArgs(pLoggerNode, pWorkLibNode, pRefLibNode, pParentWnd, iSelectPage))
{
    m_args.nIDCaption = nIDCaption;
}

CKiv2_SetupParmSelSht::CKiv2_SetupParmSelSht(CKiv_DevNode* pLoggerNode, CKiv_DevLibNode* pWorkLibNode,
                                             const CKiv_DevLibNode* pRefLibNode, LPCTSTR pszCaption,
                                             CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark,
                                             HPALETTE hpalWatermark, HBITMAP hbmHeader)
    : CKiv2_SetupBaseSht(pszCaption, pParentWnd, iSelectPage, hbmWatermark, hpalWatermark, hbmHeader),
      m_args(MakeSheetArgs(pLoggerNode, pWorkLibNode, pRefLibNode, pParentWnd, iSelectPage))
{
}

CKiv2_SetupParmSelSht::CKiv2_SetupParmSelSht(const SetupShtArgs& args)
    : CKiv2_SetupBaseSht(args.nIDCaption, args.pParentWnd, args.iSelectPage, args.hbmWatermark, args.hpalWatermark,
                         args.hbmHeader),
      m_args(args)
{
}

CCommOption* CKiv2_SetupParmSelSht::GetLoggerCommOption() const
{
    return m_args.pLoggerNode != nullptr ? &m_args.pLoggerNode->GetCommOption() : nullptr;
}

CCommPortInfo* CKiv2_SetupParmSelSht::GetLoggerPortInfo() const
{
    return m_args.pLoggerNode != nullptr ? &m_args.pLoggerNode->GetLibNode().GetCurPortInfo() : nullptr;
}

void CKiv2_SetupParmSelSht::AddSetupPage(CKiv2_SetupBasePg& page, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle)
{
    page.LoadHeaderText(nIDHeaderTitle, nIDHeaderSubTitle);
    AddPage(&page);
}
