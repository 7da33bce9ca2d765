#include "setup/newdev/CNewDevWizDetSumaryPg.h"

#include "core/ui/CBaseDlg.h"
#include "datasrc/CBaseDataSrc.h"
#include "drivers/instruments/hydro/CSontekParmSrc.h"
#include "model/CBaseDevConfig.h"
#include "model/CCreateDevContext.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/DDX.h"
#include "setup/newdev/CNewDevWizSheet.h"

IMPLEMENT_DYNAMIC(CNewDevWizDetSumaryPg, CNewDevWizBasePg)

namespace {

bool IsSontekType(DWORD dwType)
{
    return dwType == 0x10480 || dwType == 0x10483 || dwType == 0x10484;
}

constexpr DWORD kTypeDorevor = 0x10880;

} // namespace

CNewDevWizDetSumaryPg::CNewDevWizDetSumaryPg() : CNewDevWizBasePg(IDD) {}

int CNewDevWizDetSumaryPg::DetectedLogInterval(DWORD dwType, const CBaseDataSrc& dataSrc)
{
    if (dwType == kTypeDorevor)
        return 0;
    const CBaseDevConfig* pConfig = dataSrc.GetDevConfig();
    if (pConfig == nullptr)
        return 0;
    if (IsSontekType(dwType)) {
        const auto* pSontek = dynamic_cast<const CSontekConfig*>(pConfig);
        return pSontek != nullptr ? pSontek->m_nLogInterval : 0;
    }
    // A family without a log interval reports a mark, not a time.
    const int nSeconds = pConfig->GetLogInterval();
    return nSeconds == CBaseDevConfig::NoLogInterval ? 0 : nSeconds;
}

void CNewDevWizDetSumaryPg::DoDataExchange(CDataExchange* pDX)
{
    CNewDevWizBasePg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_strLogInterval);
}

// The page is first shown after the device was created.
BOOL CNewDevWizDetSumaryPg::OnInitDialog()
{
    m_parmList.SubclassDlgItem(IDC_PARMS, this);
    CNewDevWizSheet* pSheet = GetWizSheet();
    CBaseDataSrc* pDataSrc = pSheet != nullptr ? pSheet->GetDataSrc() : nullptr;
    if (pDataSrc != nullptr) {
        m_nLogIntervalSec = DetectedLogInterval(pSheet->GetDevType(), *pDataSrc);
        m_strLogInterval = FormatIntervalText(m_nLogIntervalSec, IntervalMinutes);
        FillParmList(pSheet->GetParmProps());
    }
    return CNewDevWizBasePg::OnInitDialog();
}

void CNewDevWizDetSumaryPg::FillParmList(const CParmPropPtrArray& props)
{
    m_parmList.ResetContent();
    for (int i = 0; i < props.GetSize(); ++i) {
        const CParmProp* pProp = props.GetAt(i);
        if (pProp == nullptr || pProp->m_bSelected == 0)
            continue;
        if (m_parmList.AddString(GetParmDB().GetNIDLabel(pProp->m_dwNID)) < 0)
            return;
    }
}

BOOL CNewDevWizDetSumaryPg::OnSetActive()
{
    CNewDevWizSheet* pSheet = GetWizSheet();
    if (pSheet == nullptr)
        return FALSE;
    SetWizardButtons(PSWIZB_FINISH);
    const int nShow = pSheet->GetDevType() == CNewDevWizSheet::kTypeImport ? SW_HIDE : SW_SHOW;
    for (int nID : {IDC_LOG_INTERVAL_LABEL, IDC_LOG_INTERVAL})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->ShowWindow(nShow);
    return CNewDevWizBasePg::OnSetActive();
}
