#include "setup/device/CDevPropSheet.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/DeviceKinds.h"
#include "drivers/instruments/sondes/CYSISondeConfig.h"
#include "model/CBaseDevConfig.h"
#include "platform/ui/AfxMessageBox.h"
#include "setup/device/CDev420maPage.h"
#include "setup/device/CDevAlarmPage.h"
#include "setup/device/CDevGeneralPage.h"
#include "setup/device/CDevISCO67xxPage.h"
#include "setup/device/CDevImportPage.h"
#include "setup/device/CDevInstrumentPages.h"
#include "setup/device/CDevOrraPages.h"
#include "setup/device/CDevPelkAlarmPg.h"
#include "setup/device/CDevPluvioPage.h"
#include "setup/device/CDevSchedulePage.h"
#include "setup/device/CDevWXT510Page.h"
#include "setup/device/CKiv_DevSetup_MAWSPg.h"
#include "setup/device/CKiv_DevSetup_NimbusPg.h"
#include "setup/device/CKiv_DevSetup_OrphiPg.h"
#include "setup/device/CKiv_DevSetup_SondePg.h"
#include "setup/device/CKiv_DevSetup_ThaliPg.h"

#include <array>

IMPLEMENT_DYNAMIC(CDevPropSheet, CPropertySheet)

namespace {

// One row of the sheet's device types: the pages a type gets.
struct PropSheetRow {
    DWORD dwFirst;
    DWORD dwLast;
    PropSheetSchedule schedule;
    PropSheetDevPage page;
    UINT nCaption; // of the logger page
    BOOL bLoggerAlert;
};

constexpr std::array<PropSheetRow, 35> kPropSheetRows{{
    {0x10080, 0x10080, PropSheetSchedule::Always, PropSheetDevPage::Orra830, 0, FALSE},
    {0x10081, 0x10081, PropSheetSchedule::Always, PropSheetDevPage::Orra630, 0, FALSE},
    {0x10082, 0x10082, PropSheetSchedule::StandAlone, PropSheetDevPage::Orra230, 0, FALSE},
    {0x10083, 0x10083, PropSheetSchedule::Always, PropSheetDevPage::Logger, 62897, FALSE},
    {0x10084, 0x10084, PropSheetSchedule::Always, PropSheetDevPage::Logger, 62931, TRUE},
    {0x10085, 0x10086, PropSheetSchedule::Always, PropSheetDevPage::None, 0, FALSE},
    {0x10100, 0x10100, PropSheetSchedule::StandAlone, PropSheetDevPage::ISCO67xx, 0, FALSE},
    {0x10180, 0x10180, PropSheetSchedule::Always, PropSheetDevPage::Orphi, 0, FALSE},
    {0x10181, 0x10181, PropSheetSchedule::Always, PropSheetDevPage::Thali, 0, FALSE},
    {0x10182, 0x10182, PropSheetSchedule::Always, PropSheetDevPage::Nimbus, 0, FALSE},
    {0x10183, 0x10183, PropSheetSchedule::Always, PropSheetDevPage::Logger, 62898, FALSE},
    {0x10184, 0x10184, PropSheetSchedule::Always, PropSheetDevPage::Pluvio, 0, FALSE},
    {0x10185, 0x10185, PropSheetSchedule::Always, PropSheetDevPage::None, 0, FALSE},
    {0x10200, 0x10200, PropSheetSchedule::Always, PropSheetDevPage::MAWS, 0, FALSE},
    {0x10201, 0x10201, PropSheetSchedule::None, PropSheetDevPage::WXT510, 0, FALSE},
    {0x10280, 0x10280, PropSheetSchedule::Always, PropSheetDevPage::Sonde, 0, FALSE},
    {0x10282, 0x10282, PropSheetSchedule::Always, PropSheetDevPage::Sonde, 0, FALSE},
    {0x10400, 0x10400, PropSheetSchedule::Always, PropSheetDevPage::None, 0, FALSE},
    {0x10401, 0x10401, PropSheetSchedule::Always, PropSheetDevPage::Handar3P, 0, FALSE},
    {0x10480, 0x10480, PropSheetSchedule::Always, PropSheetDevPage::None, 0, FALSE},
    {0x10483, 0x10484, PropSheetSchedule::Always, PropSheetDevPage::None, 0, FALSE},
    {0x10580, 0x10580, PropSheetSchedule::None, PropSheetDevPage::RayL760, 0, FALSE},
    {0x10600, 0x10600, PropSheetSchedule::Always, PropSheetDevPage::Sentex, 0, FALSE},
    {0x10680, 0x10680, PropSheetSchedule::Always, PropSheetDevPage::None, 0, FALSE},
    {0x10700, 0x10701, PropSheetSchedule::Always, PropSheetDevPage::Logger, 62886, FALSE},
    {0x10702, 0x10702, PropSheetSchedule::Always, PropSheetDevPage::Logger, 62885, FALSE},
    {0x10703, 0x10703, PropSheetSchedule::Always, PropSheetDevPage::Import, 0, FALSE},
    {0x10880, 0x10880, PropSheetSchedule::Always, PropSheetDevPage::None, 0, FALSE},
    {0x100001, 0x100007, PropSheetSchedule::Always, PropSheetDevPage::Logger, 62886, FALSE},
}};

constexpr DWORD kPropSheetSondeType = 0x10280;
constexpr DWORD kPropSheetSonde6000Type = 0x10282;

const PropSheetRow* FindPropSheetRow(DWORD dwDevType)
{
    for (const PropSheetRow& row : kPropSheetRows)
        if (row.dwLast != 0 && dwDevType >= row.dwFirst && dwDevType <= row.dwLast)
            return &row;
    return nullptr;
}

BOOL PropSheetStandsAlone(const CBaseDataSrc& dataSrc)
{
    const CBaseDevConfig* pConfig = dataSrc.GetDevConfig();
    return pConfig != nullptr && pConfig->IsNotLoggerAttached();
}

CKiv2_DevSetup_DevBasePg* MakePropSheetDevicePage(const PropSheetRow& row, CBaseDataSrc* pDataSrc)
{
    switch (row.page) {
    case PropSheetDevPage::Orra830:
        return new CDevOrra830Page(pDataSrc);
    case PropSheetDevPage::Orra630:
        return new CDevOrra630Page(pDataSrc);
    case PropSheetDevPage::Orra230:
        return new CDevOrra230Page(pDataSrc);
    case PropSheetDevPage::Logger:
        return new CDev420maPage(pDataSrc, row.nCaption);
    case PropSheetDevPage::ISCO67xx:
        return new CDevISCO67xxPage(pDataSrc);
    case PropSheetDevPage::WXT510:
        return new CDevWXT510Page(pDataSrc);
    case PropSheetDevPage::Handar3P:
        return new CDevHandar3PPage(pDataSrc);
    case PropSheetDevPage::RayL760:
        return new CDevRayL760Page(pDataSrc);
    case PropSheetDevPage::Sentex:
        return new CDevSentexPage(pDataSrc, 0);
    case PropSheetDevPage::Import:
        return new CDevImportPage(pDataSrc);
    case PropSheetDevPage::Orphi:
        return new CDevOrphiPage(pDataSrc);
    case PropSheetDevPage::Thali:
        return new CDevThaliPage(pDataSrc);
    case PropSheetDevPage::Pluvio:
        return new CDevPluvioPage(pDataSrc);
    case PropSheetDevPage::Nimbus:
        return new CDevNimbusPage(pDataSrc);
    case PropSheetDevPage::MAWS:
        return new CDevMAWSPage(pDataSrc);
    case PropSheetDevPage::Sonde:
        return new CDevSondePage(pDataSrc);
    case PropSheetDevPage::None:
        break;
    }
    return nullptr;
}

} // namespace

CDevPropSheet::CDevPropSheet(CBaseDataSrc* pDataSrc, CQuorixDoc* pDoc, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(IDS_CAPTION, pParentWnd, iSelectPage), m_pDoc(pDoc), m_pDataSrc(pDataSrc)
{
    CreatePages();
}

CDevPropSheet::~CDevPropSheet()
{
    // The window goes before the pages it shows.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

void CDevPropSheet::CreatePages()
{
    m_pGeneralPage = std::make_unique<CDevGeneralPage>(m_pDataSrc);
    AddPage(m_pGeneralPage.get());
    m_pAlarmPage = std::make_unique<CDevAlarmPage>(m_pDataSrc);
    AddPage(m_pAlarmPage.get());
    if (m_pDataSrc == nullptr)
        return;
    const DWORD dwDevType = m_pDataSrc->GetDevType();
    if (const PropSheetRow* pRow = FindPropSheetRow(dwDevType)) {
        if (pRow->schedule == PropSheetSchedule::Always
            || (pRow->schedule == PropSheetSchedule::StandAlone && PropSheetStandsAlone(*m_pDataSrc)))
            m_pSchedulePage = std::make_unique<CDevSchedulePage>(m_pDataSrc);
        m_pDevicePage.reset(MakePropSheetDevicePage(*pRow, m_pDataSrc));
        if (pRow->bLoggerAlert)
            m_pLoggerAlertPage = std::make_unique<CDevPelkAlarmPg>(m_pDataSrc);
    }
    if (dwDevType == kPropSheetSondeType || dwDevType == kPropSheetSonde6000Type) {
        const auto* pSonde = dynamic_cast<const CYSISondeConfig*>(m_pDataSrc->GetDevConfig());
        if (pSonde != nullptr && pSonde->IsConfigValid())
            m_nSondeMode = pSonde->GetMode();
        else
            AfxMessageBox(kInvalidSonde, MB_OK);
    }
    if (m_pSchedulePage)
        AddPage(m_pSchedulePage.get());
    if (m_pDevicePage)
        AddPage(m_pDevicePage.get());
    if (m_pLoggerAlertPage)
        AddPage(m_pLoggerAlertPage.get());
}

BOOL CDevPropSheet::OnInitDialog()
{
    const BOOL bResult = CPropertySheet::OnInitDialog();
    CenterWindow();
    return bResult;
}

void CDevPropSheet::SetDevicePageLoaded(BOOL bLoaded)
{
    if (m_pDevicePage)
        m_pDevicePage->SetLoaded(bLoaded);
}

BOOL CDevPropSheet::IsDevicePageOnline() const
{
    return m_pDevicePage ? m_pDevicePage->IsOnline() : FALSE;
}

void CDevPropSheet::SetLogInterval(int nSeconds)
{
    m_pGeneralPage->SetLogInterval(nSeconds);
}

int CDevPropSheet::GetLogInterval() const
{
    return m_pGeneralPage->GetLogInterval();
}

CString CDevPropSheet::GetDescription() const
{
    return m_pGeneralPage->GetDescription();
}

int CDevPropSheet::GetConnKind() const
{
    return m_pGeneralPage->GetConnKind();
}

int CDevPropSheet::GetLoggerAddress() const
{
    return m_pGeneralPage->GetLoggerAddress();
}
