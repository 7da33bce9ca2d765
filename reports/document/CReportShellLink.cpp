#include "reports/document/CReportShellLink.h"

#include "datasrc/CBaseDataSrc.h"
#include "reports/document/CMirelReportDoc.h"

namespace {

CReportShellLink g_defaultReportShellLink;
CReportShellLink* g_pReportShellLink = nullptr;

} // namespace

CReportShellLink& GetReportShellLink()
{
    return g_pReportShellLink != nullptr ? *g_pReportShellLink : g_defaultReportShellLink;
}

void SetReportShellLink(CReportShellLink* pLink)
{
    g_pReportShellLink = pLink;
}

BOOL CReportMainPageRecord::GetCheckedParm(CMirelReportDoc& doc, int i, int& nDataSrc, int& nParm)
{
    if (i < 0 || i >= GetCheckedCount())
        return FALSE;
    const DWORD dwAddr = m_values.checked[static_cast<size_t>(i)];
    nDataSrc = static_cast<int>(dwAddr >> 16);
    nParm = static_cast<int>(dwAddr & 0xFFFF);
    CBaseDataSrc* pDataSrc = doc.GetDataSrc(nDataSrc);
    return pDataSrc != nullptr && nParm < pDataSrc->GetParmObjCount();
}
