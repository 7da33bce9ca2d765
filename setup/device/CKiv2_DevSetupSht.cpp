#include "setup/device/CKiv2_DevSetupSht.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/DeviceKinds.h"
#include "model/CBaseDevConfig.h"
#include "platform/ui/AfxMessageBox.h"
#include "setup/device/CKiv_DevSetup_MAWSPg.h"
#include "setup/device/CKiv_DevSetup_NimbusPg.h"
#include "setup/device/CKiv_DevSetup_OrphiPg.h"
#include "setup/device/CKiv_DevSetup_PelkPg.h"
#include "setup/device/CKiv_DevSetup_SondePg.h"
#include "setup/device/CKiv_DevSetup_ThaliPg.h"
#include "setup/device/DevSheetPages.h"

IMPLEMENT_DYNAMIC(CKiv2_DevSetupSht, CPropertySheet)

namespace {

constexpr DWORD kDevSetupOldPelkType = 0x10084;
constexpr DWORD kDevSetupFirstLoggerType = 0x100001;
constexpr DWORD kDevSetupLastPagedLoggerType = 0x10000E;
constexpr DWORD kDevSetupFirstSondeType = 0x140000;
constexpr DWORD kDevSetupLastSondeType = 0x14007F;

// The other makers' devices with a device page, under their wizard type
// and the type they are made under.
CKiv2_DevSetup_DevBasePg* MakeInstrumentDevicePage(DWORD dwDevType, CBaseDataSrc* pDataSrc)
{
    const DeviceKind* pKind = FindDeviceKindOfDevType(dwDevType);
    if (pKind == nullptr)
        return nullptr;
    switch (pKind->setupPage) {
    case DeviceSetupPage::Orphi:
        return new CKiv_DevSetup_OrphiPg(pDataSrc);
    case DeviceSetupPage::Thali:
        return new CKiv_DevSetup_ThaliPg(pDataSrc);
    case DeviceSetupPage::Nimbus:
        return new CKiv_DevSetup_NimbusPg(pDataSrc);
    case DeviceSetupPage::MAWS:
        return new CKiv_DevSetup_MAWSPg(pDataSrc);
    case DeviceSetupPage::Sonde:
        return new CKiv_DevSetup_SondePg(pDataSrc);
    case DeviceSetupPage::Logger: // the logger types are chosen before
    case DeviceSetupPage::None:
        break;
    }
    return nullptr;
}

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
    const DWORD dwDevType = NormalizeDevType(m_pDataSrc->GetDevType());
    if (IsLoggerType(dwDevType)) {
        m_pDevicePage = std::make_unique<CKiv_DevSetup_PelkPg>(m_pDataSrc);
        m_pLoggerAlarmPage.reset(MakeLoggerAlarmPage(m_pDataSrc));
    } else {
        m_pDevicePage.reset(MakeInstrumentDevicePage(dwDevType, m_pDataSrc));
        if (dynamic_cast<CKiv_DevSetup_SondePg*>(m_pDevicePage.get()) != nullptr)
            ReadSondeMode();
    }
    if (m_pDevicePage)
        AddPage(m_pDevicePage.get());
    if (m_pLoggerAlarmPage)
        AddPage(m_pLoggerAlarmPage.get());
}

void CKiv2_DevSetupSht::ReadSondeMode()
{
    const CBaseDevConfig* pConfig = m_pDataSrc->GetDevConfig();
    if (pConfig == nullptr || !pConfig->IsConfigValid()) {
        // The mode stays 0, the sonde page's own starting value.
        AfxMessageBox(CKiv_DevSetup_SondePg::kInvalidConfig, MB_OK);
        return;
    }
    m_nSondeMode = pConfig->IsNotLoggerAttached() ? 0 : 1;
}

BOOL CKiv2_DevSetupSht::OnInitDialog()
{
    const BOOL bResult = CPropertySheet::OnInitDialog();
    CenterWindow();
    return bResult;
}
