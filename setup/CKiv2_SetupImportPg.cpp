#include "setup/CKiv2_SetupImportPg.h"

#include "core/ProgramPaths.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevParm.h"
#include "model/CParmNID.h"
#include "modbusserver/CModbusServer.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "widgets/CAskNumParm.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CKiv2_SetupImportPg, CKiv2_SetupImportBasePg)
IMPLEMENT_DYNAMIC(CKiv2_SetupImportSht, CKiv2_SetupParmSelSht)

BEGIN_MESSAGE_MAP(CKiv2_SetupImportPg, CKiv2_SetupImportBasePg)
    ON_CBN_SELCHANGE(CKiv2_SetupImportPg::IDC_FORMAT, OnSelChangeFormat)
    ON_BN_CLICKED(CKiv2_SetupImportPg::IDC_QUICK_ADD, OnQuickAdd)
    ON_BN_CLICKED(CKiv2_SetupImportPg::IDC_LOAD, OnLoad)
END_MESSAGE_MAP()

namespace {

// The Quick Add runs of parameter groups, first and last included.
struct GroupRun {
    int nFirst;
    int nLast;
};
constexpr GroupRun kQuickAddRuns[] = {{500, 531}, {550, 599}, {750, 896}};

// The date and time groups a CSV or tab-separated record takes its time
// stamp from.
constexpr int kTimeStampGroups[] = {1, 2, 36};

// The columns of a CSI array record, group/unit.
constexpr DWORD kCSIDay = (692u << 16) | 0;
constexpr DWORD kCSIYear = (36u << 16) | 3;
constexpr DWORD kCSIHourMinute = (2u << 16) | 4;
constexpr DWORD kCSISecond = (693u << 16) | 0;

constexpr int kFormatCSI = 2;

const CKiv2_SetupImportPg::CItemToolTip kFileImportTips[] = {
    {2555, "Select CSV for generic file"},
    {2388, "Full path name of file to be auto-import"},
    {2383, "Leave the file alone after auto-import"},
    {1300, "Delete the file after auto-import"},
    {1301, "Truncate the file to empty after auto-import"},
    {1305, "Move the file to to _Archive folder after auto-import"},
    {979, "Available parameter list.  Select _None to skip a field."},
    {1271, "Define value-based filter to exclude unwanted record"},
    {997, "Move the highlighted parameter from the 'Available' to the 'Selected' list"},
    {998, "Remove the highlighted parameter from the 'Selected' list"},
    {981, "Parameter in the 'Selected' list will be logged"},
    {1555, "Move a parameter in the 'Selected' list UP"},
    {1556, "Move a parameter in the 'Selected' list DOWN"},
};

} // namespace

int CKiv2_SetupImportPg::QuickAddNIDs(CDWordArray& nids)
{
    nids.RemoveAll();
    for (const GroupRun& run : kQuickAddRuns) {
        for (int nGroup = run.nFirst; nGroup <= run.nLast; ++nGroup)
            nids.Add(MakeParmNID(nGroup, 0));
    }
    return nids.GetSize();
}

CKiv2_SetupImportPg::CKiv2_SetupImportPg()
    : CKiv2_SetupImportPg(IDD, IDS_TITLE, IDS_SUBTITLE, RUNTIME_CLASS(CKiv2_SetupImportSht))
{
}

CKiv2_SetupImportPg::CKiv2_SetupImportPg(UINT nIDTemplate, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle,
                                         const CRuntimeClass* pSheetClass)
    : CKiv2_SetupImportBasePg(nIDTemplate, nIDHeaderTitle, nIDHeaderSubTitle, pSheetClass)
{
}

void CKiv2_SetupImportPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_SetupImportBasePg::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_FORMAT, m_nFormatSel);
    DDX_Text(pDX, IDC_AUTO_IMPORT_FILE, m_ImportConfig.m_strAutoImportFile);
    DDX_Radio(pDX, IDC_LEAVE_FILE, m_ImportConfig.m_nAfterImportAction);
    if (GetDlgItem(IDC_DATE_MDY) != nullptr) {
        DDX_Radio(pDX, IDC_DATE_MDY, m_ImportConfig.m_nDateLayout);
        DDX_Radio(pDX, IDC_TIME_HMS, m_ImportConfig.m_nTimeLayout);
        DDX_Radio(pDX, IDC_HOUR_AMPM, m_ImportConfig.m_nHourFormat);
    }
}

void CKiv2_SetupImportPg::InitPageControls()
{
    m_autoImportEdit.Initialize(IDC_AUTO_IMPORT_FILE, this);
    m_autoImportEdit.m_strTitle = "Auto Import File";
    m_autoImportEdit.m_strFilter = AutoImportFilter();
    m_autoImportEdit.m_strDefExt = AutoImportExt();
    CKiv2_SetupImportBasePg::InitPageControls();
    FillFormats();
    SelectFormat(m_ImportConfig.m_nFileFormat);
}

BOOL CKiv2_SetupImportPg::OnInitDialog()
{
    CKiv2_SetupImportBasePg::OnInitDialog();
    if (WorkLib() == nullptr)
        return TRUE;
    ApplyLibraryArgs();
    UpdateData(FALSE);
    UpdateListButtons();
    SetPageToolTips();
    return TRUE;
}

const char* CKiv2_SetupImportPg::AutoImportFilter() const
{
    return "Comma delimited files (*.csv)|*.csv|CSI data files (*.dat)|*.dat|YSI data files (*.dat)|*.dat|s::can "
           "finger print files (*.fp)|*.fp|Text files (*.txt)|*.txt|All Files (*.*)|*.*||";
}

void CKiv2_SetupImportPg::SetPageToolTips()
{
    SetItemToolTips(kFileImportTips);
}

bool CKiv2_SetupImportPg::KeepsAddedGroups() const
{
    return GetAppProfile().m_bAllowSameParmPerDev != FALSE;
}

void CKiv2_SetupImportPg::FillFormats()
{
    CComboBox* pCombo = ComboItem(IDC_FORMAT);
    if (pCombo == nullptr)
        return;
    pCombo->ResetContent();
    for (const FileFormat& format : Formats()) {
        const int nItem = pCombo->AddString(format.text);
        if (nItem >= 0)
            pCombo->SetItemData(nItem, static_cast<DWORD_PTR>(format.nCode));
    }
}

// The entry of the code, else the first; the layout follows.
void CKiv2_SetupImportPg::SelectFormat(int nCode)
{
    const std::span<const FileFormat> formats = Formats();
    const auto found =
        std::find_if(formats.begin(), formats.end(), [nCode](const FileFormat& f) { return f.nCode == nCode; });
    m_nFormatSel = found != formats.end() ? static_cast<int>(found - formats.begin()) : 0;
    if (CComboBox* pCombo = ComboItem(IDC_FORMAT))
        pCombo->SetCurSel(m_nFormatSel);
    ApplyFormat();
}

const CKiv2_SetupImportPg::FileFormat* CKiv2_SetupImportPg::SelectedFormat() const
{
    const std::span<const FileFormat> formats = Formats();
    if (m_nFormatSel < 0 || m_nFormatSel >= static_cast<int>(formats.size()))
        return nullptr;
    return &formats[static_cast<size_t>(m_nFormatSel)];
}

void CKiv2_SetupImportPg::ApplyFormat()
{
    const FileFormat* pFormat = SelectedFormat();
    if (pFormat == nullptr)
        return;
    m_ImportConfig.m_nFileFormat = pFormat->nCode;
    for (int nID : kDateTimeControls)
        EnableItem(nID, pFormat->bDateTime);
    ShowItem(IDC_LOAD, pFormat->bLoad);
}

// Arguments 1 to 4 of the entry, when it has them, set the format and the
// date, time and hour layouts (whole numbers).
void CKiv2_SetupImportPg::ApplyLibraryArgs()
{
    const CKiv_DevArgArray& args = WorkLib()->GetArgList();
    if (args.GetSize() > 0)
        SelectFormat(static_cast<int>(args.GetAt(0)->m_fValue));
    if (args.GetSize() > 1)
        m_ImportConfig.m_nDateLayout = static_cast<int>(args.GetAt(1)->m_fValue);
    if (args.GetSize() > 2)
        m_ImportConfig.m_nTimeLayout = static_cast<int>(args.GetAt(2)->m_fValue);
    if (args.GetSize() > 3)
        m_ImportConfig.m_nHourFormat = static_cast<int>(args.GetAt(3)->m_fValue);
}

void CKiv2_SetupImportPg::OnSelChangeFormat()
{
    if (WorkLib() == nullptr || !UpdateData(TRUE))
        return;
    ApplyFormat();
}

void CKiv2_SetupImportPg::OnQuickAdd()
{
    if (WorkLib() == nullptr || !UpdateData(TRUE))
        return;
    CAskNumParm ask(this);
    if (ask.DoModal() != IDOK)
        return;
    CDWordArray nids;
    QuickAddNIDs(nids);
    const int nCount = std::min(static_cast<int>(ask.m_nNumParm), nids.GetSize());
    for (int i = 0; i < nCount; ++i)
        AppendNID(nids.GetAt(i));
    UpdateListButtons();
    UpdateData(FALSE);
}

// The compounds of the laboratory configuration, in file order. A file
// that does not read leaves the columns as they were.
void CKiv2_SetupImportPg::OnLoad()
{
    if (WorkLib() == nullptr || !UpdateData(TRUE))
        return;
    const CString path = MakeProgramPath(kLabConfigFile, PATH_USERS);
    CModbusServer reader;
    if (!reader.LoadXMLConfig(path)) {
        CString text;
        text.Format("Fail loading parameters from file '%s'", path.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    const CModbusRegArray& regs = reader.GetRegArray();
    for (int i = 0; i < regs.GetSize(); ++i)
        AppendNID(regs.GetAt(i)->m_dwParmNID);
    UpdateListButtons();
    UpdateData(FALSE);
}

BOOL CKiv2_SetupImportPg::ValidatePageSettings()
{
    ApplyFormat();
    return CheckColumnsPresent() && CheckFormatColumns() && ConfirmAutoImportFile();
}

BOOL CKiv2_SetupImportPg::CheckFormatColumns()
{
    const int nFormat = m_ImportConfig.m_nFileFormat;
    if (nFormat == kFormatCSI)
        return CheckCSIColumns();
    if (nFormat != 1 && nFormat != 5)
        return TRUE;
    const CImportParmArray& columns = m_ImportConfig.m_Columns;
    for (int i = 0; i < columns.GetSize(); ++i) {
        const int nGroup = GetNIDGroupIndex(columns.GetAt(i)->m_dwNID);
        if (std::find(std::begin(kTimeStampGroups), std::end(kTimeStampGroups), nGroup) != std::end(kTimeStampGroups))
            return TRUE;
    }
    AfxMessageBox("Missing time/date parameter.", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

BOOL CKiv2_SetupImportPg::CheckCSIColumns()
{
    const CImportParmArray& columns = m_ImportConfig.m_Columns;
    auto has = [&columns](DWORD dwNID) {
        for (int i = 0; i < columns.GetSize(); ++i) {
            if (columns.GetAt(i)->m_dwNID == dwNID)
                return true;
        }
        return false;
    };
    if (!has(kCSIDay)) {
        AfxMessageBox("Missing 'day' parameter.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!has(kCSIYear)) {
        AfxMessageBox("Missing 'year' parameter.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!has(kCSIHourMinute) &&
        AfxMessageBox("Missing 'hhmm' parameter.  Do you want to continue?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    if (!has(kCSISecond) &&
        AfxMessageBox("Missing 'seccond' parameter.  Do you want to continue?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    return TRUE;
}

BOOL CKiv2_SetupImportPg::ConfirmAutoImportFile()
{
    if (!m_ImportConfig.m_strAutoImportFile.IsEmpty())
        return TRUE;
    return AfxMessageBox("Empty autoimport file name.  Do you want to disable autoimport?",
                         MB_YESNO | MB_ICONQUESTION) == IDYES;
}
