#include "setup/CKiv2_SetupAquadoppImportPg.h"

#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevParm.h"
#include "model/CParmNID.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupAquadoppImportPg, CKiv2_SetupImportPg)
IMPLEMENT_DYNAMIC(CKiv2_SetupAquadoppImportSht, CKiv2_SetupParmSelSht)

BEGIN_MESSAGE_MAP(CKiv2_SetupAquadoppImportPg, CKiv2_SetupImportPg)
    ON_EN_CHANGE(CKiv2_SetupAquadoppImportPg::IDC_CELLS, OnChangeCells)
    ON_BN_CLICKED(CKiv2_SetupAquadoppImportPg::IDC_MAGNITUDE_DIRECTION, OnMagnitudeDirection)
END_MESSAGE_MAP()

namespace {

// The record layout, group/unit.
constexpr DWORD Nid(DWORD dwGroup, DWORD dwUnit)
{
    return (dwGroup << 16) | dwUnit;
}
constexpr DWORD kHeaderNIDs[] = {Nid(1093, 0), Nid(1094, 0), Nid(35, 0), Nid(194, 0), Nid(90, 0),
                                 Nid(91, 0),   Nid(92, 0),   Nid(60, 3), Nid(3, 0)};
constexpr DWORD kCellNIDs[] = {Nid(80, 5), Nid(81, 5), Nid(82, 5), Nid(1095, 0), Nid(1096, 0), Nid(1097, 0)};
constexpr DWORD kMagnitudeNID = Nid(1109, 5);
constexpr DWORD kDirectionNID = Nid(698, 0);
constexpr int kNordicFormat = 6;

// The controls of the picking side, which this page does without.
constexpr int kPickingControls[] = {2507, 979, 1271, 999, 997, 998, 1555, 1556};

const CKiv2_SetupImportPg::CItemToolTip kProfilerImportTips[] = {
    {2555, "Select CSV for generic file"},
    {2388, "Full path name of file to be auto-import"},
    {2383, "Leave the file alone after auto-import"},
    {1300, "Delete the file after auto-import"},
    {1301, "Truncate the file to empty after auto-import"},
    {1305, "Move the file to to _Archive folder after auto-import"},
    {981, "Parameter in the 'Selected' list will be logged"},
};

} // namespace

void CKiv2_SetupAquadoppImportPg::LayoutNIDs(int nCells, CDWordArray& nids)
{
    nids.RemoveAll();
    for (DWORD dwNID : kHeaderNIDs)
        nids.Add(dwNID);
    for (int i = 0; i < nCells; ++i) {
        for (DWORD dwNID : kCellNIDs)
            nids.Add(dwNID);
    }
}

CKiv2_SetupAquadoppImportPg::CKiv2_SetupAquadoppImportPg()
    : CKiv2_SetupImportPg(IDD, IDS_TITLE, IDS_SUBTITLE, RUNTIME_CLASS(CKiv2_SetupAquadoppImportSht))
{
}

void CKiv2_SetupAquadoppImportPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_SetupImportPg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CELLS, m_ImportConfig.m_nCells);
    if (!pDX->m_bSaveAndValidate)
        GetDlgItemText(IDC_CELLS, m_strCellsShown);
}

BOOL CKiv2_SetupAquadoppImportPg::OnInitDialog()
{
    CKiv2_SetupImportPg::OnInitDialog();
    HideUnitRadios();
    return TRUE;
}

void CKiv2_SetupAquadoppImportPg::InitPageControls()
{
    CKiv2_SetupImportPg::InitPageControls();
    for (int nID : kPickingControls)
        ShowItem(nID, false);
}

const char* CKiv2_SetupAquadoppImportPg::AutoImportFilter() const
{
    return "Aquadopp profiler velocity files (*.apv)|*.apv|RDI PD0 binary files (*.pd0)|*.pd0|All Files (*.*)|*.*||";
}

void CKiv2_SetupAquadoppImportPg::ApplyFormat()
{
    const FileFormat* pFormat = SelectedFormat();
    if (pFormat == nullptr)
        return;
    m_ImportConfig.m_nFileFormat = pFormat->nCode;
    for (int nID : kDeviceSpecificControls)
        EnableItem(nID, pFormat->nCode == kNordicFormat);
}

// Argument 1 sets the format and argument 2 the number of cells, which is
// shown but leaves the map as it is.
void CKiv2_SetupAquadoppImportPg::ApplyLibraryArgs()
{
    const CKiv_DevArgArray& args = WorkLib()->GetArgList();
    if (args.GetSize() > 0)
        SelectFormat(static_cast<int>(args.GetAt(0)->m_fValue));
    if (args.GetSize() > 1)
        m_ImportConfig.m_nCells = static_cast<int>(args.GetAt(1)->m_fValue);
}

void CKiv2_SetupAquadoppImportPg::SetPageToolTips()
{
    SetItemToolTips(kProfilerImportTips);
}

void CKiv2_SetupAquadoppImportPg::OnChangeCells()
{
    CString typed;
    GetDlgItemText(IDC_CELLS, typed);
    if (WorkLib() == nullptr || typed == m_strCellsShown)
        return;
    const int nBefore = m_ImportConfig.m_nCells;
    if (!UpdateData(TRUE))
        return;
    m_strCellsShown = typed;
    if (m_ImportConfig.m_nCells > kMaxCells) {
        m_ImportConfig.m_nCells = nBefore;
        CString text;
        text.Format("The number of cells must not exceed %d.", kMaxCells);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CDWordArray nids;
    LayoutNIDs(m_ImportConfig.m_nCells, nids);
    ReplaceColumns(nids);
    if (CWnd* pCells = GetDlgItem(IDC_CELLS))
        pCells->SetFocus();
}

void CKiv2_SetupAquadoppImportPg::OnMagnitudeDirection()
{
    if (WorkLib() == nullptr || !UpdateData(TRUE))
        return;
    if (m_ImportConfig.m_nCells != 1) {
        AfxMessageBox("Magnitude and direction calculation only available on single integrated cell",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const CImportParmArray& columns = m_ImportConfig.m_Columns;
    const int nCount = columns.GetSize();
    if (nCount < 3) {
        AfxMessageBox("Bad number of parmaeters", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (columns.GetAt(nCount - 2)->m_dwNID == kMagnitudeNID && columns.GetAt(nCount - 1)->m_dwNID == kDirectionNID) {
        AfxMessageBox("Magnitude and direction have been added already.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    AppendNID(kMagnitudeNID);
    AppendNID(kDirectionNID);
    UpdateListButtons();
}
