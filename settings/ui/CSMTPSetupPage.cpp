#include "settings/ui/CSMTPSetupPage.h"

#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "core/ui/ControlHelpers.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DDX.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

CSetupMailSender* g_pMailSender = nullptr;

constexpr int IDC_MAPI = 1748;
constexpr int IDC_SMTP = 1303;
constexpr int IDC_SENDER_NAME = 932;
constexpr int IDC_SENDER_ADDRESS = 934;
constexpr int IDC_HOST = 936;
constexpr int IDC_PORT = 938;
constexpr int IDC_USER_NAME = 941;
constexpr int IDC_PASSWORD = 943;
constexpr int IDC_USER_LABEL = 945;
constexpr int IDC_PASSWORD_LABEL = 948;
constexpr int IDC_AUTHENTICATION = 950;
constexpr int IDC_AUTO_CONNECT = 952;
constexpr int IDC_BIND = 954;
constexpr int IDC_ENCODING = 956;
constexpr int IDC_MIME = 958;
constexpr int IDC_HTML = 960;
constexpr int IDC_PASSIVE_FTP = 2626;
constexpr int IDC_APPEND_FTP = 2627;
constexpr int IDC_TEST_EMAIL = 1352;
constexpr int IDC_UNATTENDED_NOTE = 1749;
constexpr int IDC_SECURITY_LABEL = 970;
constexpr int IDC_SECURITY = 971;
constexpr int IDC_CERTIFICATES_LABEL = 972;
constexpr int IDC_CERTIFICATES = 973;
constexpr int IDC_BROWSE_CERTIFICATES = 974;

// Shown while the desktop's mail program is chosen: alarms and schedules
// send with nobody at the screen, which only SMTP can do.
constexpr const char* kUnattendedNote =
    "The desktop mail program only opens each message for you to send: alarm and scheduled e-mail "
    "cannot be sent with it.  Choose SMTP for them.";

// The controls of the sender, format and server groups, shown only for
// SMTP.
constexpr int kSmtpControls[] = {1737, 1739, 932, 1741, 934, 1742, 1743, 956, 958, 960, 1744, 1745,
                                 936,  1746, 938, 1747, 950, 945, 941, 948, 943, 952,
                                 IDC_SECURITY_LABEL, IDC_SECURITY, IDC_CERTIFICATES_LABEL, IDC_CERTIFICATES,
                                 IDC_BROWSE_CERTIFICATES};

struct Encoding {
    const char* name;
    const char* charset;
};

// In list order; the item data of an entry is its position, and "Turkish
// (Windows)" is listed twice.
constexpr Encoding kEncodings[] = {
    {"Arabic (Windows)", "windows-1256"},
    {"Baltic (Windows)", "windows-1257"},
    {"Central European (ISO)", "iso-8859-2"},
    {"Central European (Windows)", "windows-1250"},
    {"Chinese Simplified (GB2312)", "gb2312"},
    {"Chinese Simplified (HZ)", "hz-gb-2312"},
    {"Chinese Traditional (Big5)", "big5"},
    {"Cyrilic (KOI8-R)", "koi8-r"},
    {"Cyrillic (Windows)", "windows-1251"},
    {"Greek (Windows)", "windows-1253"},
    {"Hebrew (Windows)", "windows-1255"},
    {"Japanese (JIS)", "iso-2022-jp"},
    {"Korean", "ks_c_5601"},
    {"Korean (EUC)", "euc-kr"},
    {"Latin 9 (ISO)", "iso-8859-15"},
    {"Thai (Windows)", "windows-874"},
    {"Turkish (Windows)", "windows-1254"},
    {"Unicode (UTF-7)", "utf-7"},
    {"Unicode (UTF-8)", "utf-8"},
    {"Vietnamese (Windows)", "windows-1258"},
    {"Turkish (Windows)", "windows-1254"},
    {"Western European (ISO)", "iso-8859-1"},
    {"Western European (Windows)", "windows-1252"},
};
constexpr int kNumEncodings = static_cast<int>(sizeof kEncodings / sizeof kEncodings[0]);

constexpr const char* kAuthentications[] = {"None", "CRAM MD5", "AUTH LOGIN", "LOGIN PLAIN"};

// In the order of the stored values.
constexpr const char* kSecurities[] = {"STARTTLS when offered", "STARTTLS required", "SMTPS (TLS from the start)"};

constexpr const char* kCertificateFilter = "Certificates (*.pem;*.crt)|*.pem;*.crt|All Files (*.*)|*.*||";

constexpr const char* kTestSubject = "Quorix email test";
constexpr const char* kTestBody = "Test message sent from Quorix software.  \n\nKorvane Technology, Inc.  \n"
                                  "http://www.korvane.com\n";

CComboBox& ComboOf(CWnd& page, int nID)
{
    return *static_cast<CComboBox*>(page.GetDlgItem(nID));
}

} // namespace

CSetupMailSender* GetSetupMailSender()
{
    return g_pMailSender;
}

void SetSetupMailSender(CSetupMailSender* pSender)
{
    g_pMailSender = pSender;
}

BEGIN_MESSAGE_MAP(CSMTPSetupPage, CPropertyPage)
    ON_BN_CLICKED(IDC_MAPI, OnMapi)
    ON_BN_CLICKED(IDC_SMTP, OnSmtp)
    ON_CBN_SELCHANGE(IDC_AUTHENTICATION, OnAuthenticationChange)
    ON_BN_CLICKED(IDC_HTML, OnHtmlFormat)
    ON_BN_CLICKED(IDC_TEST_EMAIL, OnTestEmail)
    ON_BN_CLICKED(IDC_BROWSE_CERTIFICATES, OnBrowseCertificates)
END_MESSAGE_MAP()

CSMTPSetupPage::CSMTPSetupPage() : CPropertyPage(IDD)
{
    m_strEncodingName = "Western European (ISO)";
    m_strCharset = "iso-8859-1";
}

int CSMTPSetupPage::GetEncodingCount()
{
    return kNumEncodings;
}

CString CSMTPSetupPage::GetEncodingName(int nEntry)
{
    return nEntry >= 0 && nEntry < kNumEncodings ? CString(kEncodings[nEntry].name) : CString();
}

CString CSMTPSetupPage::GetEncodingCharset(int nEntry)
{
    return nEntry >= 0 && nEntry < kNumEncodings ? CString(kEncodings[nEntry].charset) : CString();
}

BOOL CSMTPSetupPage::OnInitDialog()
{
    const CAppProfile& profile = GetAppProfile();
    // Any stored protocol but MAPI behaves as SMTP.
    m_nProtocol = profile.m_nEmailProtocol != 0 ? ProtocolSMTP : ProtocolMAPI;
    m_strSenderName = profile.m_strSenderName;
    m_strSenderAddress = profile.m_strSenderEmail;
    m_strHost = profile.m_strServer;
    m_nPort = profile.m_nPort;
    m_nAuthentication = profile.m_lAuthentication;
    m_strUserName = profile.m_strUserName;
    m_strPassword = profile.m_Password.GetPassword();
    m_strEncodingName = profile.m_strEncodingFriendly;
    m_strCharset = profile.m_strEncodingCharset;
    m_bMIME = profile.m_bMIMECoding ? 1 : 0;
    m_bHTML = profile.m_bHTMLFormat ? 1 : 0;
    m_bAutoConnect = profile.m_bAutodial ? 1 : 0;
    m_strBindAddress = profile.m_strBoundIP;
    m_bPassiveFTP = profile.m_bPassiveFTP ? 1 : 0;
    m_bAppendFTP = profile.m_bAppendFTP ? 1 : 0;
    m_nSecurity = profile.m_nSmtpSecurity;
    m_strTrustedCertificates = profile.m_strTrustedCertificates;

    CPropertyPage::OnInitDialog();
    ShowSmtpControls(m_nProtocol == ProtocolSMTP);
    return TRUE;
}

void CSMTPSetupPage::FillLists()
{
    CComboBox& auth = ComboOf(*this, IDC_AUTHENTICATION);
    auth.ResetContent();
    for (int i = 0; i < static_cast<int>(sizeof kAuthentications / sizeof kAuthentications[0]); ++i)
        auth.SetItemData(auth.AddString(kAuthentications[i]), static_cast<DWORD_PTR>(i));
    CComboBox& encoding = ComboOf(*this, IDC_ENCODING);
    encoding.ResetContent();
    for (int i = 0; i < kNumEncodings; ++i)
        encoding.SetItemData(encoding.AddString(kEncodings[i].name), static_cast<DWORD_PTR>(i));
    CComboBox& security = ComboOf(*this, IDC_SECURITY);
    security.ResetContent();
    for (int i = 0; i < static_cast<int>(sizeof kSecurities / sizeof kSecurities[0]); ++i)
        security.SetItemData(security.AddString(kSecurities[i]), static_cast<DWORD_PTR>(i));
}

void CSMTPSetupPage::FillLocalAddresses()
{
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
        return;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr)
        return;
    CComboBox& bind = ComboOf(*this, IDC_BIND);
    bind.ResetContent();
    bind.AddString(kAnyAddress);
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_addrlen < sizeof(sockaddr_in))
            continue;
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        const auto* bytes = reinterpret_cast<const BYTE*>(&address->sin_addr);
        CString text;
        text.Format("%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
        if (bind.FindStringExact(-1, text) < 0)
            bind.AddString(text);
    }
    ::freeaddrinfo(found);
    bind.SetCurSel(0);
}

void CSMTPSetupPage::ExchangeAuthentication(CDataExchange* pDX)
{
    pDX->PrepareCtrl(IDC_AUTHENTICATION);
    CComboBox& auth = ComboOf(*this, IDC_AUTHENTICATION);
    if (pDX->m_bSaveAndValidate) {
        const int nSel = auth.GetCurSel();
        m_nAuthentication = nSel >= 0 ? static_cast<int>(auth.GetItemData(nSel)) : AuthNone;
        return;
    }
    if (!SetComboSelByItemData(auth, static_cast<DWORD_PTR>(m_nAuthentication)))
        auth.SetWindowText("???");
}

void CSMTPSetupPage::ExchangeSecurity(CDataExchange* pDX)
{
    pDX->PrepareCtrl(IDC_SECURITY);
    CComboBox& security = ComboOf(*this, IDC_SECURITY);
    if (pDX->m_bSaveAndValidate) {
        const int nSel = security.GetCurSel();
        m_nSecurity = nSel >= 0 ? static_cast<int>(security.GetItemData(nSel)) : SecurityStartTlsWhenOffered;
        return;
    }
    // A stored value the list does not know shows the strictest STARTTLS
    // choice, which the sender also takes it for.
    if (!SetComboSelByItemData(security, static_cast<DWORD_PTR>(m_nSecurity)))
        SetComboSelByItemData(security, static_cast<DWORD_PTR>(SecurityStartTlsRequired));
}

void CSMTPSetupPage::CheckSmtpFields(CDataExchange* pDX)
{
    CComboBox& encoding = ComboOf(*this, IDC_ENCODING);
    const int nEntry = encoding.GetCurSel();
    if (nEntry >= 0)
        m_strCharset = GetEncodingCharset(static_cast<int>(encoding.GetItemData(nEntry)));
    struct Check {
        bool bFails;
        const char* message;
        int nID;
    };
    const Check checks[] = {
        {m_strSenderAddress.IsEmpty() != FALSE, "Please specify a valid email address", IDC_SENDER_ADDRESS},
        {m_strHost.IsEmpty() != FALSE, "Please specify a valid SMTP host", IDC_HOST},
        {m_nAuthentication != AuthNone && m_strUserName.IsEmpty(), "Please specify a valid username", IDC_USER_NAME},
    };
    for (const Check& check : checks) {
        if (!check.bFails)
            continue;
        AfxMessageBox(check.message, MB_OK | MB_ICONEXCLAMATION);
        pDX->PrepareEditCtrl(check.nID);
        pDX->Fail();
    }
}

void CSMTPSetupPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate) {
        FillLists();
        FillLocalAddresses();
        if (m_strBindAddress.IsEmpty())
            m_strBindAddress = kAnyAddress;
    }
    DDX_Text(pDX, IDC_SENDER_ADDRESS, m_strSenderAddress);
    DDX_Text(pDX, IDC_HOST, m_strHost);
    DDX_Text(pDX, IDC_SENDER_NAME, m_strSenderName);
    DDX_Text(pDX, IDC_PORT, m_nPort);
    DDV_MinMaxInt(pDX, m_nPort, kMinPort, kMaxPort);
    DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
    DDX_Text(pDX, IDC_USER_NAME, m_strUserName);
    DDX_Check(pDX, IDC_AUTO_CONNECT, m_bAutoConnect);
    DDX_CBString(pDX, IDC_BIND, m_strBindAddress);
    DDX_CBStringExact(pDX, IDC_ENCODING, m_strEncodingName);
    DDX_Check(pDX, IDC_MIME, m_bMIME);
    DDX_Check(pDX, IDC_HTML, m_bHTML);
    DDX_Check(pDX, IDC_PASSIVE_FTP, m_bPassiveFTP);
    DDX_Check(pDX, IDC_APPEND_FTP, m_bAppendFTP);
    DDX_Radio(pDX, IDC_MAPI, m_nProtocol);
    ExchangeAuthentication(pDX);
    ExchangeSecurity(pDX);
    DDX_Text(pDX, IDC_CERTIFICATES, m_strTrustedCertificates);

    if (pDX->m_bSaveAndValidate) {
        if (m_nProtocol == ProtocolSMTP)
            CheckSmtpFields(pDX);
        if (m_strBindAddress == kAnyAddress)
            m_strBindAddress.Empty();
    } else {
        OnAuthenticationChange();
    }
}

void CSMTPSetupPage::ShowSmtpControls(BOOL bShow)
{
    for (int nID : kSmtpControls)
        GetDlgItem(nID)->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDC_UNATTENDED_NOTE, bShow ? "" : kUnattendedNote);
}

void CSMTPSetupPage::OnMapi()
{
    ShowSmtpControls(FALSE);
    m_nProtocol = ProtocolMAPI;
}

void CSMTPSetupPage::OnSmtp()
{
    ShowSmtpControls(TRUE);
    m_nProtocol = ProtocolSMTP;
    OnAuthenticationChange();
}

void CSMTPSetupPage::OnAuthenticationChange()
{
    if (m_nProtocol != ProtocolSMTP)
        return;
    const BOOL bLogin = ComboOf(*this, IDC_AUTHENTICATION).GetCurSel() != 0;
    for (int nID : {IDC_USER_NAME, IDC_PASSWORD, IDC_USER_LABEL, IDC_PASSWORD_LABEL})
        GetDlgItem(nID)->EnableWindow(bLogin);
}

void CSMTPSetupPage::OnHtmlFormat()
{
    m_bHTML = IsDlgButtonChecked(IDC_HTML) == BST_CHECKED ? 1 : 0;
    // HTML mail is MIME mail.
    if (m_bHTML) {
        m_bMIME = 1;
        CheckDlgButton(IDC_MIME, BST_CHECKED);
    }
}

BOOL CSMTPSetupPage::OnApply()
{
    // A failed check has shown its message; what was read is stored anyway.
    UpdateData(TRUE);
    if (m_strBindAddress == kAnyAddress)
        m_strBindAddress.Empty();
    CAppProfile& profile = GetAppProfile();
    profile.m_nEmailProtocol = m_nProtocol == ProtocolSMTP ? ProtocolSMTP : ProtocolMAPI;
    if (m_nProtocol == ProtocolSMTP) {
        profile.m_strSenderName = m_strSenderName;
        profile.m_strSenderEmail = m_strSenderAddress;
        profile.m_strServer = m_strHost;
        profile.m_nPort = m_nPort;
        profile.m_lAuthentication = m_nAuthentication;
        profile.m_strUserName = m_strUserName;
        profile.m_Password.SetPassword(m_strPassword);
        profile.m_strEncodingFriendly = m_strEncodingName;
        profile.m_strEncodingCharset = m_strCharset;
        profile.m_bMIMECoding = m_bMIME;
        profile.m_bHTMLFormat = m_bHTML;
        profile.m_bAutodial = m_bAutoConnect;
        profile.m_strBoundIP = m_strBindAddress;
        profile.m_nSmtpSecurity = m_nSecurity;
        profile.m_strTrustedCertificates = m_strTrustedCertificates;
    }
    profile.m_bPassiveFTP = m_bPassiveFTP;
    profile.m_bAppendFTP = m_bAppendFTP;
    return CPropertyPage::OnApply();
}

BOOL CSMTPSetupPage::HasCompleteSmtpSettings() const
{
    return !m_strSenderAddress.IsEmpty() && !m_strHost.IsEmpty() &&
           !(m_nAuthentication != AuthNone && m_strUserName.IsEmpty());
}

void CSMTPSetupPage::OnTestEmail()
{
    if (!OnApply())
        return;
    if (m_nProtocol == ProtocolSMTP && !HasCompleteSmtpSettings())
        return;
    CSetupMailSender* sender = GetSetupMailSender();
    if (sender == nullptr) {
        AfxMessageBox("The test e-mail cannot be sent: this build has no e-mail sender installed.",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CString recipient;
    if (!sender->PromptRecipient(recipient, this))
        return;
    CAppProfile& profile = GetAppProfile();
    if (SendTestMail(*sender, recipient)) {
        AfxMessageBox("Email successfully sent.", MB_OK | MB_ICONINFORMATION);
        profile.m_bTestSuccess = TRUE;
        return;
    }
    AfxMessageBox("Fail to email test message!\n\nThe most likely cause is incorrect host, authentication, or sender "
                  "address.  Please try 'AUTH LOGIN' authentication method.",
                  MB_OK | MB_ICONEXCLAMATION);
    profile.m_bTestSuccess = FALSE;
}

// The program's events keep being handled while the server is talked to:
// the sheet takes no input meanwhile, so it cannot be closed or the test
// started again under the send, yet it keeps painting and the program's
// timers keep running.
BOOL CSMTPSetupPage::SendTestMail(CSetupMailSender& sender, const CString& recipient)
{
    if (m_bSendingTest)
        return FALSE;
    m_bSendingTest = TRUE;
    CWnd* pSheet = GetSheet();
    const BOOL bDisable = pSheet != nullptr && pSheet->m_hWnd != nullptr && pSheet->IsWindowEnabled();
    if (bDisable)
        pSheet->EnableWindow(FALSE);
    const BOOL bSent = sender.SendMail(recipient, kTestSubject, kTestBody);
    if (bDisable)
        pSheet->EnableWindow(TRUE);
    m_bSendingTest = FALSE;
    return bSent;
}

void CSMTPSetupPage::OnBrowseCertificates()
{
    CString current;
    GetDlgItemText(IDC_CERTIFICATES, current);
    CFileDialog dialog(TRUE, "pem", current.IsEmpty() ? nullptr : current.GetString(),
                       OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kCertificateFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    SetDlgItemText(IDC_CERTIFICATES, dialog.GetPathName());
}
