#include "settings/ui/CFieldNoteDlg.h"

#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "core/ui/ControlHelpers.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"

namespace {

constexpr int IDC_TIME = 1407;
constexpr int IDC_NOTE = 1408;
constexpr int IDC_DETAIL = 1409;
constexpr int IDC_TYPE = 2252;

bool IsKeptChar(unsigned char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
           ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f';
}

} // namespace

BEGIN_MESSAGE_MAP(CFieldNoteDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_TYPE, OnTypeChange)
    ON_BN_CLICKED(977, OnGuardedOK)
    ON_BN_CLICKED(1000, OnGuardedCancel)
END_MESSAGE_MAP()

CFieldNoteDlg::CFieldNoteDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

CString CFieldNoteDlg::CleanNoteText(const CString& text)
{
    std::string cleaned(text.GetString(), static_cast<size_t>(text.GetLength()));
    // A character outside ASCII is one blank, however many bytes it takes.
    std::string result;
    for (size_t i = 0; i < cleaned.size(); ++i) {
        const auto ch = static_cast<unsigned char>(cleaned[i]);
        if (ch >= 0xC0) {
            while (i + 1 < cleaned.size() && (static_cast<unsigned char>(cleaned[i + 1]) & 0xC0) == 0x80)
                ++i;
        }
        result += IsKeptChar(ch) ? static_cast<char>(ch) : ' ';
    }
    return CString(result.c_str());
}

void CFieldNoteDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TYPE, m_typeCombo);
    DDX_Control(pDX, IDC_TIME, m_timeCtrl);
    DDX_Control(pDX, IDC_NOTE, m_noteEdit);
    DDX_Control(pDX, IDC_DETAIL, m_detailEdit);
    DDX_Text(pDX, IDC_NOTE, m_note.m_strNote);
    DDV_MaxChars(pDX, m_note.m_strNote, kMaxTextChars);
    DDX_Text(pDX, IDC_DETAIL, m_note.m_strDetail);
    DDV_MaxChars(pDX, m_note.m_strDetail, kMaxTextChars);
}

BOOL CFieldNoteDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    for (int nType = 0; nType < FieldNoteRec::kNumTypes; ++nType) {
        const int nItem = m_typeCombo.AddString(FieldNoteRec::GetTypeName(nType));
        m_typeCombo.SetItemData(nItem, static_cast<DWORD_PTR>(nType));
    }
    SetComboSelByItemData(m_typeCombo, static_cast<DWORD_PTR>(m_note.GetType()));
    m_timeCtrl.SetFormat(GetAppProfile().m_strDateTimeFmtLongStingray);
    m_timeCtrl.SetTime(&m_note.m_time);
    return result;
}

int CFieldNoteDlg::ChosenTypeItem()
{
    CString text;
    m_typeCombo.GetWindowText(text);
    return m_typeCombo.FindStringExact(-1, text);
}

void CFieldNoteDlg::OnTypeChange()
{
    const int nItem = m_typeCombo.GetCurSel();
    if (nItem < 0)
        return;
    const int nType = static_cast<int>(m_typeCombo.GetItemData(nItem));
    if (nType == m_note.GetType())
        return;
    m_note.SetType(nType, TRUE);
    m_noteEdit.SetWindowText(m_note.m_strNote);
}

void CFieldNoteDlg::OnGuardedOK()
{
    const int nItem = ChosenTypeItem();
    if (nItem < 0) {
        AfxMessageBox("Invalid note type selection.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!UpdateData(TRUE))
        return;
    m_note.SetType(static_cast<int>(m_typeCombo.GetItemData(nItem)));
    CTime time;
    if (m_timeCtrl.GetTime(time) == GDT_VALID)
        m_note.m_time = time;
    m_note.m_strNote = CleanNoteText(m_note.m_strNote);
    m_note.m_strDetail = CleanNoteText(m_note.m_strDetail);
    UpdateData(FALSE);
    EndDialog(IDOK);
}

void CFieldNoteDlg::OnGuardedCancel()
{
    EndDialog(IDCANCEL);
}
