#include "setup/device/CKiv2_DevSetupSht.h"

#include "datasrc/CBaseDataSrc.h"
#include "setup/device/CKiv_DevSetup_PelkPg.h"
#include "setup/device/DevSheetPages.h"

IMPLEMENT_DYNAMIC(CKiv2_DevSetupSht, CPropertySheet)

namespace {

constexpr DWORD kDevSetupOldPelkType = 0x10084;
constexpr DWORD kDevSetupFirstLoggerType = 0x100001;
constexpr DWORD kDevSetupLastPagedLoggerType = 0x10000E;
constexpr DWORD kDevSetupFirstSondeType = 0x140000;
constexpr DWORD kDevSetupLastSondeType = 0x14007F;

} // namespace

CKiv2_DevSetupSht::CKiv2_DevSetupSht(CBaseDataSrc* pDataSrc, CQuorixDoc* pDoc, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(IDS_CAPTION, pParentWnd, iSelectPage), m_pDoc(pDoc), m_pDataSrc(pDataSrc)
{
    CreatePages();
}

CKiv2_DevSetupSht::~CKiv2_DevSetupSht()
{
    // The window goes before the pages it shows.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

DWORD CKiv2_DevSetupSht::NormalizeDevType(DWORD dwDevType)
{
    if (dwDevType >= kDevSetupFirstSondeType && dwDevType <= kDevSetupLastSondeType)
        return kDevSetupFirstSondeType;
    return dwDevType;
}

BOOL CKiv2_DevSetupSht::IsLoggerType(DWORD dwDevType)
{
    return dwDevType == kDevSetupOldPelkType
           || (dwDevType >= kDevSetupFirstLoggerType && dwDevType <= kDevSetupLastPagedLoggerType);
}

void CKiv2_DevSetupSht::CreatePages()
{
    if (m_pDataSrc == nullptr)
        return;
    // The pages of the other makers' devices (level sensors, weather
    // stations, sondes) come with their own files; those devices get a
    // sheet without a device page until then.
    if (IsLoggerType(NormalizeDevType(m_pDataSrc->GetDevType()))) {
        m_pDevicePage = std::make_unique<CKiv_DevSetup_PelkPg>(m_pDataSrc);
        m_pLoggerAlarmPage.reset(MakeLoggerAlarmPage(m_pDataSrc));
    }
    if (m_pDevicePage)
        AddPage(m_pDevicePage.get());
    if (m_pLoggerAlarmPage)
        AddPage(m_pLoggerAlarmPage.get());
}

BOOL CKiv2_DevSetupSht::OnInitDialog()
{
    const BOOL bResult = CPropertySheet::OnInitDialog();
    CenterWindow();
    return bResult;
}
