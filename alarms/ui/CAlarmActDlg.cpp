#include "alarms/ui/CAlarmActDlg.h"

#include "alarms/ui/AlarmActCombo.h"
#include "core/CMyArrays.h"
#include "core/ProgramPaths.h"
#include "datasrc/CISCO6700DataSrc.h"
#include "datasrc/CPelkDataSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "project/CQuorixDoc.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <initializer_list>

namespace {

// The largest text a single-line edit takes: address and number lists may
// be long, and a cut list would lose addresses without a word.
constexpr UINT kLongListLimit = 0x7FFFFFFE;

// The type-specific controls with their labels, and the types that show
// them.
struct TypeControls {
    std::initializer_list<int> ids;
    std::initializer_list<int> types;
};

const TypeControls kTypeControls[] = {
    {{1121, 1133}, {CAlarmAct::kFlashMessage}},
    {{1119, 1131}, {CAlarmAct::kPlayWaveFile}},
    {{1117, 1128}, {CAlarmAct::kDialPager, CAlarmAct::kDialVoicePhone}},
    {{1130, 1142, 2818, 2816}, {CAlarmAct::kDialVoicePhone}},
    {{1123, 1136}, {CAlarmAct::kSendEmail, CAlarmAct::kSendSMS}},
    {{1126, 1139}, {CAlarmAct::kSendEmail, CAlarmAct::kCreateFile, CAlarmAct::kSendSMS}},
    {{2662}, {CAlarmAct::kFlashMessage, CAlarmAct::kSendEmail, CAlarmAct::kCreateFile, CAlarmAct::kSendSMS}},
    {{1125, 1138}, {CAlarmAct::kCreateFile}},
    {{1120, 1132, 1122, 1134}, {CAlarmAct::kTriggerSampler}},
    {{1124, 1135, 1127, 1140, 1129, 1141}, {CAlarmAct::kPulsePelkDIOOnce, CAlarmAct::kPulsePelkDIOMultiple}},
};

bool Contains(std::initializer_list<int> list, int nValue)
{
    for (int n : list)
        if (n == nValue)
            return true;
    return false;
}

BOOL HasSampler(const CQuorixDoc& doc)
{
    for (int i = 0; i < doc.GetDataSrcCount(); ++i)
        if (dynamic_cast<CISCO6700DataSrc*>(doc.GetDataSrc(i)) != nullptr)
            return TRUE;
    return FALSE;
}

BOOL HasWorkingPelk(const CQuorixDoc& doc)
{
    for (int i = 0; i < doc.GetDataSrcCount(); ++i) {
        const auto* pPelk = dynamic_cast<CPelkDataSrc*>(doc.GetDataSrc(i));
        if (pPelk != nullptr && pPelk->IsEnabled() && !pPelk->IsDeleted())
            return TRUE;
    }
    return FALSE;
}

// The number field writes into the first entry of its type's list.
void PutFirstEntry(CMyStringArray& list, const CString& text)
{
    if (list.GetSize() == 0)
        list.Add(text);
    else
        list.SetAt(0, text);
}

} // namespace

IMPLEMENT_DYNAMIC(CAlarmActDlg, CBaseDlg)

BEGIN_MESSAGE_MAP(CAlarmActDlg, CBaseDlg)
    ON_CBN_SELCHANGE(CAlarmActDlg::IDC_ACTION, OnSelChangeAction)
    ON_BN_CLICKED(IDC_GUARDED_OK, OnGuardedOK)
    ON_BN_CLICKED(IDC_GUARDED_CANCEL, OnGuardedCancel)
END_MESSAGE_MAP()

CAlarmActDlg::CAlarmActDlg(CQuorixDoc* pDoc, CWnd* pParent) : CBaseDlg(IDD, pParent), m_pDoc(pDoc) {}

void CAlarmActDlg::SplitList(const CString& text, CMyStringArray& entries)
{
    entries.RemoveAll();
    const std::string& all = text.GetString();
    size_t start = 0;
    while (start < all.size()) {
        const size_t sep = all.find(';', start);
        // A ";" first, or none at all: the rest is the last entry.
        if (sep == std::string::npos || sep == start) {
            entries.Add(CString(all.substr(start).c_str()));
            break;
        }
        entries.Add(CString(all.substr(start, sep - start).c_str()));
        start = sep + 1;
    }
}

CString CAlarmActDlg::JoinList(const CMyStringArray& entries)
{
    std::string joined;
    for (int i = 0; i < entries.GetSize(); ++i) {
        if (i > 0)
            joined += ';';
        joined += entries.GetAt(i).GetString();
    }
    return CString(joined.c_str());
}

void CAlarmActDlg::DoDataExchange(CDataExchange* pDX)
{
    CBaseDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ACTION, m_cbAction);
    DDX_Text(pDX, IDC_FLASH_MSG, m_strFlashMsg);
    DDX_Text(pDX, IDC_WAVE_FILE, m_strWaveFile);
    DDX_Text(pDX, IDC_NUMBER, m_strNumber);
    DDX_Text(pDX, IDC_VOICE_FILE, m_strVoiceFile);
    DDX_Text(pDX, IDC_MODEM_PORT, m_nModemPort);
    DDX_Text(pDX, IDC_ADDRESS, m_strAddress);
    DDX_Text(pDX, IDC_MESSAGE, m_strMessage);
    DDX_Text(pDX, IDC_FILE_NAME, m_strFileName);
    DDX_Text(pDX, IDC_BOTTLE, m_nBottle);
    DDX_Text(pDX, IDC_VOLUME, m_nVolume);
    DDX_Text(pDX, IDC_DIO_CHANNEL, m_nDIOChannel);
    DDX_Text(pDX, IDC_PULSE_WIDTH, m_nPulseWidth);
    DDX_Text(pDX, IDC_PELK_ID, m_nPelkID);
}

BOOL CAlarmActDlg::OnInitDialog()
{
    CBaseDlg::OnInitDialog();
    CString title;
    m_edWaveFile.Initialize(IDC_WAVE_FILE, this);
    title.LoadString(62583);
    m_edWaveFile.SetDialogTitle(title);
    m_edVoiceFile.Initialize(IDC_VOICE_FILE, this);
    title.LoadString(63077);
    m_edVoiceFile.SetDialogTitle(title);
    for (int nID : {IDC_NUMBER, IDC_ADDRESS})
        if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(nID)))
            pEdit->SetLimitText(kLongListLimit);

    FillAlarmActCombo(m_cbAction);
    m_cbAction.SetCurSel(FindAlarmActRow(m_Act.GetType()));
    LoadFields();
    UpdateData(FALSE);
    OnSelChangeAction();
    return TRUE;
}

void CAlarmActDlg::LoadFields()
{
    m_strWaveFile = m_Act.GetSoundFile();
    m_strVoiceFile = m_Act.GetSoundFile();
    m_strFlashMsg = m_Act.GetFlashMessage();
    m_strMessage = m_Act.GetMessage();
    m_strFileName = m_Act.GetFileName();
    m_nBottle = m_Act.GetBottle();
    m_nVolume = m_Act.GetVolume();
    m_nDIOChannel = m_Act.GetDIOChannel();
    m_nPulseWidth = m_Act.GetPulseWidth();
    m_nPelkID = m_Act.GetPelkID();
    m_nModemPort = m_Act.GetModemPort() + 1 < 1 ? 1 : m_Act.GetModemPort() + 1;
    switch (m_Act.GetType()) {
    case CAlarmAct::kDialPager:
        m_strNumber = m_Act.GetPagerNumbers().GetSize() > 0 ? m_Act.GetPagerNumbers().GetAt(0) : CString();
        break;
    case CAlarmAct::kDialVoicePhone:
        m_strNumber = JoinList(m_Act.GetPhoneNumbers());
        break;
    case CAlarmAct::kSendEmail:
    case CAlarmAct::kSendSMS:
        m_strAddress = JoinList(m_Act.GetAddresses());
        break;
    default:
        break;
    }
}

BOOL CAlarmActDlg::CheckTypeDevices(int nType)
{
    if (nType == CAlarmAct::kTriggerSampler && (m_pDoc == nullptr || !HasSampler(*m_pDoc))) {
        AfxMessageBox("No ISCO 67xx sampler device found in the project.  Please add ISCO 67xx sampler to the "
                      "project before defining alarm.",
                      MB_OK);
        return FALSE;
    }
    if ((nType == CAlarmAct::kPulsePelkDIOOnce || nType == CAlarmAct::kPulsePelkDIOMultiple) &&
        (m_pDoc == nullptr || !HasWorkingPelk(*m_pDoc))) {
        AfxMessageBox("No Pelk device found in the project.  Please add an Pelk data logger the project before "
                      "defining alarm.",
                      MB_OK);
        return FALSE;
    }
    return TRUE;
}

BOOL CAlarmActDlg::ReadType(int& nType)
{
    if (!UpdateData(TRUE))
        return FALSE;
    if (!GetComboSelData(nType, m_cbAction, TRUE))
        return FALSE;
    return CheckTypeDevices(nType);
}

void CAlarmActDlg::ShowMailNotices(int nType)
{
    if (nType == CAlarmAct::kSendEmail) {
        const CAppProfile& profile = GetAppProfile();
        // An alarm's mail goes out with nobody at the screen, which the
        // desktop's mail program cannot do.
        if (profile.m_nEmailProtocol == 0)
            AfxMessageBox("The desktop mail program cannot send alarm e-mail: it only opens each message for you "
                          "to send.  Please select SMTP in 'Edit|Preferences|Email/FTP'.",
                          MB_OK);
        else if (!profile.m_bTestSuccess)
            AfxMessageBox("Please test your email setting by selecting Edit|Preferences|Email/FTP' menu then click "
                          "the 'Test Email' button.",
                          MB_OK);
    } else if (nType == CAlarmAct::kSendSMS) {
        AfxMessageBox("Sending SMS message from Quorix is a paid service.  Please contact Korvane Technology for more "
                      "information.",
                      MB_OK);
    }
}

void CAlarmActDlg::ShowControlsFor(int nType)
{
    for (const TypeControls& group : kTypeControls) {
        const int nShow = Contains(group.types, nType) ? SW_SHOW : SW_HIDE;
        for (int nID : group.ids)
            if (CWnd* pControl = GetDlgItem(nID))
                pControl->ShowWindow(nShow);
    }
    if (nType == CAlarmAct::kSendEmail || nType == CAlarmAct::kSendSMS)
        SetDlgItemText(IDC_ADDRESS_LABEL, nType == CAlarmAct::kSendSMS ? "&Phone number" : "&Email Address");
}

void CAlarmActDlg::OnSelChangeAction()
{
    int nType = 0;
    if (!ReadType(nType))
        return;
    ShowMailNotices(nType);
    ShowControlsFor(nType);
    UpdateData(FALSE);
}

BOOL CAlarmActDlg::StoreFields(int nType)
{
    m_Act.SetType(nType);
    if (nType == CAlarmAct::kDialPager)
        PutFirstEntry(m_Act.GetPagerNumbers(), m_strNumber);
    else if (nType == CAlarmAct::kDialVoicePhone)
        PutFirstEntry(m_Act.GetPhoneNumbers(), m_strNumber);
    if (nType == CAlarmAct::kDialVoicePhone) {
        m_strVoiceFile.Trim();
        if (!m_strVoiceFile.IsEmpty() && !FileExists(m_strVoiceFile)) {
            CString text;
            text.Format("Voice file '%s' does not exist.", m_strVoiceFile.GetString());
            AfxMessageBox(text, MB_OK);
            return FALSE;
        }
        m_Act.SetSoundFile(m_strVoiceFile);
        SplitList(m_strNumber, m_Act.GetPhoneNumbers());
    }
    if (nType == CAlarmAct::kPlayWaveFile) {
        if (!FileExists(m_strWaveFile)) {
            CString text;
            text.Format("Wave file '%s' does not exist.", m_strWaveFile.GetString());
            AfxMessageBox(text, MB_OK);
            return FALSE;
        }
        m_Act.SetSoundFile(m_strWaveFile);
    }
    m_Act.SetFlashMessage(m_strFlashMsg);
    m_Act.SetMessage(m_strMessage);
    m_Act.SetFileName(m_strFileName);
    m_Act.SetBottle(m_nBottle);
    m_Act.SetVolume(m_nVolume);
    m_Act.SetDIOChannel(m_nDIOChannel);
    m_Act.SetPulseWidth(m_nPulseWidth);
    m_Act.SetPelkID(m_nPelkID);
    if (m_nModemPort < 1) {
        AfxMessageBox("Modem port must be 1 or higher (1=COM1, 2=COM2,...)", MB_OK);
        return FALSE;
    }
    m_Act.SetModemPort(m_nModemPort - 1);
    if (nType == CAlarmAct::kSendEmail || nType == CAlarmAct::kSendSMS)
        SplitList(m_strAddress, m_Act.GetAddresses());
    return TRUE;
}

void CAlarmActDlg::OnGuardedOK()
{
    int nType = 0;
    if (!ReadType(nType) || !StoreFields(nType))
        return;
    EndOK();
}

void CAlarmActDlg::OnGuardedCancel()
{
    EndCancel();
}
