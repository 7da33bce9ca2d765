#include "setup/newdev/CNewDevWizSheet.h"

#include "comm/CCommConnection.h"
#include "datasrc/CBaseDataSrc.h"
#include "model/CBaseDevConfig.h"
#include "platform/ui/AfxMessageBox.h"
#include "project/CQuorixDoc.h"
#include "setup/CScopedProgressBox.h"
#include "setup/NewDevDefaults.h"

#include <array>
#include <initializer_list>
#include <span>

IMPLEMENT_DYNAMIC(CNewDevWizSheet, CPropertySheetEx)

namespace {

// Page sequences: dialog ids between two -1 marks, so that Back from the
// first page and Next from the last one both find a mark.
constexpr int kSelDev = CNewDevWizSelDevPg::IDD;
constexpr int kDevDesc = CNewDevWizDevDescPg::IDD;
constexpr int kConn = CNewDevWizCommConnPg::IDD;
constexpr int kPort = CNewDevWizCommPortPg::IDD;
constexpr int kSumary = CNewDevWizSumaryPg::IDD;
constexpr int kDetSumary = CNewDevWizDetSumaryPg::IDD;
constexpr int kUnit = CNewDevWizSontekUnitPg::IDD;

#define NEWDEV_PREFIX -1, kSelDev, kDevDesc, kConn, kPort
constexpr int kSeqPlain[] = {NEWDEV_PREFIX, kSumary, kDetSumary, -1};
constexpr int kSeqKalesto[] = {NEWDEV_PREFIX, CNewDevWizKalestoPg::IDD, kSumary, kUnit, kDetSumary, -1};
constexpr int kSeqPCLog[] = {NEWDEV_PREFIX, CNewDevWizPCLogPg::IDD, kSumary, kDetSumary, -1};
constexpr int kSeqManParm[] = {NEWDEV_PREFIX, CNewDevWizManParmPg::IDD, kSumary, kDetSumary, -1};
constexpr int kSeqTroll[] = {NEWDEV_PREFIX, CNewDevWizTroll9kPg::IDD, kSumary, kDetSumary, -1};
constexpr int kSeqIsco[] = {NEWDEV_PREFIX, CNewDevWizISCOPropPg::IDD, kSumary, kUnit, kDetSumary, -1};
constexpr int kSeqOrra[] = {NEWDEV_PREFIX, CNewDevWizOrraPg::IDD, kSumary, kUnit, kDetSumary, -1};
constexpr int kSeqKS230[] = {NEWDEV_PREFIX, CNewDevWizKS230Pg::IDD, kSumary, kUnit, kDetSumary, -1};
constexpr int kSeqPelk[] = {NEWDEV_PREFIX, CNewDevWizPelkPg::IDD, kSumary, kUnit, kDetSumary, -1};
constexpr int kSeqUnit[] = {NEWDEV_PREFIX, kSumary, kUnit, kDetSumary, -1};
constexpr int kSeqWXT510[] = {NEWDEV_PREFIX, CNewDevWizWXT510Pg::IDD, kSumary, kUnit, kDetSumary, -1};
constexpr int kSeqRaymarine[] = {NEWDEV_PREFIX, CNewDevWizRaymarinePg::IDD, kSumary, kDetSumary, -1};
constexpr int kSeqGen420ma[] = {NEWDEV_PREFIX, CNewDevWizGen420maPg::IDD, kSumary, kUnit, kDetSumary, -1};
constexpr int kSeqMulti420ma[] = {NEWDEV_PREFIX, CNewDevWizMulti420maPg::IDD, kSumary, kUnit, kDetSumary, -1};
constexpr int kSeqImport[] = {-1, kSelDev, kDevDesc, CNewDevWizImportPg::IDD, kSumary, kDetSumary, -1};
constexpr int kSeqSontek[] = {NEWDEV_PREFIX, CNewDevWizSontekPg::IDD, kSumary, kUnit, kDetSumary, -1};
constexpr int kSeqSentex[] = {NEWDEV_PREFIX, CNewDevWizSentexPg::IDD, kSumary, kDetSumary, -1};
#undef NEWDEV_PREFIX

struct PageSequences {
    DWORD dwType;
    std::span<const int> normal;
    std::span<const int> advanced;
};

constexpr std::span<const int> kNone;

constexpr std::array<PageSequences, 31> kSequences{{
    {0x10181, kSeqPlain, kSeqPlain},
    {0x10180, kSeqPlain, kSeqPlain},
    {0x10182, kSeqPlain, kSeqPlain},
    {0x10183, kSeqKalesto, kSeqKalesto},
    {0x10184, kSeqPlain, kSeqPlain},
    {0x10185, kNone, kNone},
    {0x10280, kSeqPlain, kSeqPCLog},
    {0x10281, kSeqManParm, kSeqManParm},
    {0x10500, kSeqManParm, kSeqManParm},
    {0x10800, kSeqTroll, kSeqTroll},
    {0x10101, kSeqIsco, kSeqIsco},
    {0x10100, kSeqIsco, kSeqIsco},
    {0x10082, kSeqOrra, kSeqOrra},
    {0x10083, kSeqKS230, kSeqKS230},
    {0x10081, kSeqOrra, kSeqOrra},
    {0x10080, kSeqOrra, kSeqOrra},
    {0x10084, kSeqPelk, kSeqPelk},
    {0x10680, kSeqPCLog, kSeqPCLog},
    {0x10200, kSeqUnit, kSeqUnit},
    {0x10201, kSeqWXT510, kSeqWXT510},
    {0x10780, kSeqManParm, kSeqManParm},
    {0x10580, kSeqRaymarine, kSeqRaymarine},
    {0x10700, kSeqGen420ma, kSeqGen420ma},
    {0x10701, kSeqMulti420ma, kSeqMulti420ma},
    {0x10702, kSeqMulti420ma, kSeqMulti420ma},
    {0x10703, kSeqImport, kSeqImport},
    {0x10480, kSeqSontek, kSeqSontek},
    {0x10483, kSeqSontek, kSeqSontek},
    {0x10484, kSeqSontek, kSeqSontek},
    {0x10600, kSeqSentex, kSeqSentex},
    {0x10880, kNone, kSeqPlain},
}};

std::span<const int> SequenceOf(DWORD dwType, BOOL bAdvanced)
{
    for (const PageSequences& entry : kSequences)
        if (entry.dwType == dwType)
            return bAdvanced ? entry.advanced : entry.normal;
    return kNone;
}

// Types named from the description before they are created.
bool IsOttGaugeType(DWORD dwType)
{
    return dwType >= 0x10180 && dwType <= 0x10182;
}

} // namespace

DWORD CNewDevWizSheet::CreationTypeOf(DWORD dwType)
{
    return NewDevCreationType(dwType);
}

CNewDevWizSheet::CNewDevWizSheet(CDocument* pDoc, UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage,
                                 HBITMAP hbmWatermark, HPALETTE hpalWatermark, HBITMAP hbmHeader)
    : CPropertySheetEx(nIDCaption, pParentWnd, iSelectPage, hbmWatermark, hpalWatermark, hbmHeader)
{
    AddPages(pDoc);
}

CNewDevWizSheet::CNewDevWizSheet(CDocument* pDoc, LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage,
                                 HBITMAP hbmWatermark, HPALETTE hpalWatermark, HBITMAP hbmHeader)
    : CPropertySheetEx(pszCaption, pParentWnd, iSelectPage, hbmWatermark, hpalWatermark, hbmHeader)
{
    AddPages(pDoc);
}

CNewDevWizSheet::~CNewDevWizSheet()
{
    DeleteDataSrc();
}

void CNewDevWizSheet::AddPages(CDocument* pDoc)
{
    for (CPropertyPage* pPage : std::initializer_list<CPropertyPage*>{
             &m_selDevPg, &m_devDescPg, &m_commConnPg, &m_commPortPg, &m_gen420maPg, &m_manParmPg,
             &m_importPg, &m_raymarinePg, &m_pcLogPg, &m_multi420maPg, &m_pelkPg, &m_kalestoPg,
             &m_sontekPg, &m_sumaryPg, &m_detSumaryPg, &m_sontekUnitPg, &m_troll9kPg, &m_orraPg,
             &m_ks230Pg, &m_iscoPropPg, &m_sentexPg, &m_wxt510Pg})
        AddPage(pPage);
    m_psh.dwFlags |= PSH_WIZARD97;
    m_psh.dwFlags &= ~PSH_HASHELP;
    SetWizardMode();
    m_pDoc = pDoc;
    m_pDataSrc = nullptr;
}

CNewDevWizSheet* CNewDevWizSheet::FromPage(const CPropertyPage* pPage)
{
    CPropertySheet* pSheet = pPage != nullptr ? pPage->GetSheet() : nullptr;
    if (pSheet == nullptr || !pSheet->IsKindOf(RUNTIME_CLASS(CNewDevWizSheet)))
        return nullptr;
    return static_cast<CNewDevWizSheet*>(pSheet);
}

CQuorixDoc* CNewDevWizSheet::GetQuorixDoc() const
{
    if (m_pDoc == nullptr || !m_pDoc->IsKindOf(RUNTIME_CLASS(CQuorixDoc)))
        return nullptr;
    return static_cast<CQuorixDoc*>(m_pDoc);
}

BOOL CNewDevWizSheet::HasPageSequence(DWORD dwType, BOOL bAdvanced)
{
    return !SequenceOf(dwType, bAdvanced).empty();
}

int CNewDevWizSheet::GetNextPageID(DWORD dwType, BOOL bAdvanced, int nCurrent, BOOL bBack)
{
    const std::span<const int> sequence = SequenceOf(dwType, bAdvanced);
    // Only the ids between the two marks are pages; the marks are what
    // Back from the first and Next from the last page give.
    for (size_t i = 1; i + 1 < sequence.size(); ++i)
        if (sequence[i] == nCurrent)
            return bBack ? sequence[i - 1] : sequence[i + 1];
    return -1;
}

int CNewDevWizSheet::GetNextPageID(int nCurrent, BOOL bBack) const
{
    return GetNextPageID(GetDevType(), IsAdvanceInterfaceOn(), nCurrent, bBack);
}

CNewDevWizBasePg* CNewDevWizSheet::ConfigPageOf(DWORD dwType)
{
    switch (dwType) {
    case 0x10080:
    case 0x10081:
    case 0x10082:
        return &m_orraPg;
    case 0x10083:
        return &m_ks230Pg;
    case kTypePelk:
        return &m_pelkPg;
    case 0x10100:
    case 0x10101:
        return &m_iscoPropPg;
    case 0x10183:
        return &m_kalestoPg;
    case kTypeWXT510:
        return &m_wxt510Pg;
    case 0x10280:
    case 0x10680:
        return &m_pcLogPg;
    case 0x10281:
    case 0x10500:
    case 0x10780:
        return &m_manParmPg;
    case 0x10480:
    case 0x10483:
    case 0x10484:
        return &m_sontekPg;
    case 0x10580:
        return &m_raymarinePg;
    case 0x10600:
    case 0x10880:
        return &m_sentexPg;
    case 0x10800:
        return &m_troll9kPg;
    case 0x10700:
        return &m_gen420maPg;
    case 0x10701:
    case 0x10702:
        return &m_multi420maPg;
    case kTypeImport:
        return &m_importPg;
    default:
        return nullptr;
    }
}

BOOL CNewDevWizSheet::IsCreatedWithoutConfig(DWORD dwType)
{
    return IsOttGaugeType(dwType) || dwType == 0x10200;
}

void CNewDevWizSheet::FillContext()
{
    const DWORD dwType = GetDevType();
    m_Context.Reset();
    m_Context.m_dwDevNID = CreationTypeOf(dwType);
    m_Context.m_pPortInfo = &GetPortInfo();
    m_Context.m_pCommOption = &GetCommOption();
    m_Context.m_nUniqueID = static_cast<int>(GetDevID());
    m_Context.m_nDevAddr = GetDevAddr();
    if (IsOttGaugeType(dwType))
        m_Context.m_strName = GetDescription();
    if (dwType == kTypePelk)
        m_Context.m_nAux5 = m_pelkPg.GetAddEvaporation() ? 1 : 0;
    if (CNewDevWizBasePg* pPage = ConfigPageOf(dwType))
        m_Context.m_pDevConfig = pPage->GetDevConfig();
    else if (!IsCreatedWithoutConfig(dwType))
        AfxMessageBox("Unrecognized device.", MB_OK);
}

// Both interval fields take the log interval the new device reported, so
// that the project schedules it; the WXT510 takes the one its page chose.
void CNewDevWizSheet::SetContextIntervals()
{
    if (GetDevType() == kTypeWXT510) {
        const auto* pConfig = dynamic_cast<const CBaseDevConfig*>(m_wxt510Pg.GetDevConfig());
        const int nSeconds = pConfig != nullptr ? pConfig->GetLogInterval() : 0;
        m_Context.m_nIntervalSec = nSeconds == CBaseDevConfig::NoLogInterval ? 0 : nSeconds;
        m_Context.m_nAux3 = 0;
        return;
    }
    const int nSeconds = CNewDevWizDetSumaryPg::DetectedLogInterval(GetDevType(), *m_pDataSrc);
    m_Context.m_nIntervalSec = nSeconds;
    m_Context.m_nAux3 = nSeconds;
}

BOOL CNewDevWizSheet::CreateDevice()
{
    CQuorixDoc* pDoc = GetQuorixDoc();
    if (pDoc == nullptr) {
        AfxMessageBox(IDS_INVALID_DOC, MB_OK);
        return FALSE;
    }
    // A pass back through the Summary page makes a new device: the one
    // made before gives up its port first.
    DeleteDataSrc();
    CScopedProgressBox progress(this, GetPortInfo());
    FillContext();
    m_pDataSrc = pDoc->CreateDataSrc(&m_Context);
    if (m_pDataSrc == nullptr)
        return FALSE;
    m_Context.m_strName = GetDescription();
    SetContextIntervals();
    return TRUE;
}

CBaseDataSrc* CNewDevWizSheet::TakeDataSrc()
{
    CBaseDataSrc* pDataSrc = m_pDataSrc;
    m_pDataSrc = nullptr;
    return pDataSrc;
}

void CNewDevWizSheet::DeleteDataSrc()
{
    if (m_pDataSrc == nullptr)
        return;
    m_pDataSrc->CloseCommChannel();
    delete m_pDataSrc;
    m_pDataSrc = nullptr;
}
