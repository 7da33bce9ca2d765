#include "services/ui/CMapNDBCXMLTagDlg.h"

#include "core/ProgramPaths.h"
#include "services/CNDBCXMLTagFile.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "settings/ui/ItemToolTips.h"

#include <utility>

const std::array<CMapNDBCXMLTagDlg::CGlobalTag, CMapNDBCXMLTagDlg::kGlobalTagCount> CMapNDBCXMLTagDlg::kGlobalTags = {{
    {"fm64iii", "820"},
    {"fm64xx", "99"},
    {"fm64k1", "7"},
    {"fm64k2", "0"},
    {"fm64k3", "2"},
    {"fm64k4", "9"},
    {"fm64k6", "5"},
}};

namespace {

constexpr UINT IDS_UNABLE_TO_OPEN = 62466;

int SwitchID(int k)
{
    return CMapNDBCXMLTagDlg::IDC_FIRST_GLOBAL + 2 * k;
}

int EditID(int k)
{
    return SwitchID(k) + 1;
}

constexpr CItemToolTip kNdbcToolTips[] = {
    {CMapNDBCXMLTagDlg::IDC_STATION, "Station ID provided by NDBC"},
    {CMapNDBCXMLTagDlg::IDC_PARM_LIST, "Click parameter name to map to an XML tag"},
    {CMapNDBCXMLTagDlg::IDC_PARM_TAG,
     "Select or enter tag. <auto-tag> to map selected parameter to tag based on parameter ID"},
    {CMapNDBCXMLTagDlg::IDC_DEPTH_TAG,
     "Associate depth tag with the selected parameter, <none> if no depth is specified"},
    {CMapNDBCXMLTagDlg::IDC_DEPTH_VALUE,
     "Select or enter depth value for the selected parameter, <none> if no depth is specified"},
    {2811, "Enable if measure salinity, water temperature, current"},
    {2813, "Enable if measure salinity, water temperature, current"},
    {2812, "820 if measure temperature and/or current.  830 if also measure salinity"},
    {2814, "Set to 99"},
    {2815, "Enable if measure at fixed depth"},
    {2816, "Set to 7"},
    {2817, "Enable for salinity measurement"},
    {2818, "0-Salinity is not measured; 1=Salinity accuracy > 0.02ppt; 2-Salinity accuracy < 0.02ppt"},
    {2819, "Enable for current measurement"},
    {2821, "Enable for current measurement"},
    {2820, "1-Current averaged < 3 minutes; 2=Averaged between 3 to 6 minutes; 3-Averaged > 6 minutes"},
    {2822, "Set to 9"},
    {2823, "Enable for motion compensation"},
    {2824, "4-Platform motion is removed; 5-Platform motion NOT removed"},
};

// A placeholder in a combo stands for an empty setting.
CString WithoutPlaceholder(const CString& text, const char* placeholder)
{
    return text == placeholder ? CString() : text;
}

CString OrPlaceholder(const CString& text, const char* placeholder)
{
    return text.IsEmpty() ? CString(placeholder) : text;
}

} // namespace

BEGIN_MESSAGE_MAP(CMapNDBCXMLTagDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_PARM_LIST, OnSelchangeParmList)
    ON_BN_CLICKED(2811, OnGlobalTagSwitch)
    ON_BN_CLICKED(2813, OnGlobalTagSwitch)
    ON_BN_CLICKED(2815, OnGlobalTagSwitch)
    ON_BN_CLICKED(2817, OnGlobalTagSwitch)
    ON_BN_CLICKED(2819, OnGlobalTagSwitch)
    ON_BN_CLICKED(2821, OnGlobalTagSwitch)
    ON_BN_CLICKED(2823, OnGlobalTagSwitch)
END_MESSAGE_MAP()

CMapNDBCXMLTagDlg::CMapNDBCXMLTagDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_strTagFile(MakeShippedProgramPath(kTagFileName, PATH_SYSTEM))
{
}

void CMapNDBCXMLTagDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PARM_TAG, m_ParmTagCombo);
    DDX_Control(pDX, IDC_DEPTH_TAG, m_DepthTagCombo);
    DDX_Control(pDX, IDC_DEPTH_VALUE, m_DepthValueCombo);
    DDX_Control(pDX, IDC_PARM_LIST, m_ParmList);
    DDX_CBString(pDX, IDC_PARM_TAG, m_strParmTag);
    DDX_CBString(pDX, IDC_DEPTH_TAG, m_strDepthTag);
    DDX_CBString(pDX, IDC_DEPTH_VALUE, m_strDepthValue);
    DDX_Text(pDX, IDC_STATION, m_strStationID);
    for (int k = 0; k < kGlobalTagCount; ++k) {
        DDX_Check(pDX, SwitchID(k), m_bGlobalOn[static_cast<size_t>(k)]);
        DDX_Text(pDX, EditID(k), m_strGlobalValue[static_cast<size_t>(k)]);
    }
}

BOOL CMapNDBCXMLTagDlg::OnInitDialog()
{
    const BOOL bResult = CDialog::OnInitDialog();
    for (int k = 0; k < kGlobalTagCount; ++k)
        m_strGlobalValue[static_cast<size_t>(k)] = kGlobalTags[static_cast<size_t>(k)].offered;
    m_ParmList.ResetContent();
    for (const CString& text : m_ParmTexts)
        m_ParmList.AddString(text);
    LoadTagFile();
    m_ParmList.SetCurSel(0);
    SyncGlobalTags(FALSE);
    UpdateData(FALSE);
    OnSelchangeParmList();
    SetItemToolTips(*this, kNdbcToolTips);
    return bResult;
}

// The combos get the file's lists in file order. The combo's own prefix
// search keeps a choice that an earlier one begins with out (wtmp1 after
// wtmp10).
void CMapNDBCXMLTagDlg::LoadTagFile()
{
    CNDBCXMLTagFile tags;
    const CNDBCXMLTagFile::Result result = tags.Read(m_strTagFile);
    if (result == CNDBCXMLTagFile::MISSING) {
        CString text;
        text.Format("XML tag file '%s' does not exist.", static_cast<LPCTSTR>(m_strTagFile));
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (result == CNDBCXMLTagFile::UNREADABLE) {
        CString format;
        format.LoadString(IDS_UNABLE_TO_OPEN);
        CString text;
        text.Format(format, static_cast<LPCTSTR>(m_strTagFile));
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const std::pair<CComboBox*, const std::vector<CString>*> lists[] = {
        {&m_ParmTagCombo, &tags.m_ParmTags},
        {&m_DepthTagCombo, &tags.m_DepthTags},
        {&m_DepthValueCombo, &tags.m_DepthValues},
    };
    for (const auto& [pCombo, pTexts] : lists)
        for (const CString& text : *pTexts)
            if (pCombo->FindString(-1, text) < 0)
                pCombo->AddString(text);
    if (tags.m_nLongLine > 0) {
        CString text;
        text.Format("XML tag file '%s': line %ld is longer than %d characters and was left out.",
                    static_cast<LPCTSTR>(m_strTagFile), static_cast<long>(tags.m_nLongLine), kTagLineLength);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CMapNDBCXMLTagDlg::SyncGlobalTags(BOOL bStore)
{
    if (bStore) {
        UpdateData(TRUE);
        m_GlobalTagNames.clear();
        m_GlobalTagValues.clear();
        for (int k = 0; k < kGlobalTagCount; ++k) {
            if (!m_bGlobalOn[static_cast<size_t>(k)])
                continue;
            m_GlobalTagNames.emplace_back(kGlobalTags[static_cast<size_t>(k)].name);
            m_GlobalTagValues.push_back(m_strGlobalValue[static_cast<size_t>(k)]);
        }
        return;
    }
    // Arrays of different lengths cannot be paired: the switches stay off.
    if (m_GlobalTagNames.size() == m_GlobalTagValues.size()) {
        m_bGlobalOn.fill(FALSE);
        for (size_t i = 0; i < m_GlobalTagNames.size(); ++i) {
            for (int k = 0; k < kGlobalTagCount; ++k) {
                if (m_GlobalTagNames[i] != kGlobalTags[static_cast<size_t>(k)].name)
                    continue;
                m_bGlobalOn[static_cast<size_t>(k)] = TRUE;
                m_strGlobalValue[static_cast<size_t>(k)] = m_GlobalTagValues[i];
                break;
            }
        }
    }
    UpdateData(FALSE);
    EnableGlobalEdits();
}

void CMapNDBCXMLTagDlg::EnableGlobalEdits()
{
    for (int k = 0; k < kGlobalTagCount; ++k) {
        if (CWnd* pEdit = GetDlgItem(EditID(k)))
            pEdit->EnableWindow(m_bGlobalOn[static_cast<size_t>(k)] != FALSE);
    }
}

void CMapNDBCXMLTagDlg::OnGlobalTagSwitch()
{
    UpdateData(TRUE);
    EnableGlobalEdits();
}

void CMapNDBCXMLTagDlg::OnSelchangeParmList()
{
    UpdateData(TRUE);
    ShowSelectedRow();
}

// The combos belong to the row they show: their texts go back into it
// (a placeholder as empty) before the newly chosen row is shown.
void CMapNDBCXMLTagDlg::ShowSelectedRow()
{
    const int nSel = m_ParmList.GetCurSel();
    if (nSel < 0)
        return;
    if (m_nRow >= 0 && m_nRow < static_cast<int>(m_ParmTags.size())) {
        const auto row = static_cast<size_t>(m_nRow);
        m_ParmTags[row] = WithoutPlaceholder(m_strParmTag, kAutoTag);
        m_DepthTags[row] = WithoutPlaceholder(m_strDepthTag, kNone);
        m_DepthValues[row] = WithoutPlaceholder(m_strDepthValue, kNone);
    }
    if (nSel < static_cast<int>(m_ParmTags.size())) {
        const auto row = static_cast<size_t>(nSel);
        m_strParmTag = OrPlaceholder(m_ParmTags[row], kAutoTag);
        m_strDepthTag = OrPlaceholder(m_DepthTags[row], kNone);
        m_strDepthValue = OrPlaceholder(m_DepthValues[row], kNone);
    }
    m_nRow = nSel;
    UpdateData(FALSE);
}

void CMapNDBCXMLTagDlg::OnOK()
{
    OnSelchangeParmList();
    SyncGlobalTags(TRUE);
    CDialog::OnOK();
}
