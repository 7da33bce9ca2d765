#include "settings/CIridiumCfg.h"

#include "core/ProgramPaths.h"
#include "settings/ConfigFileSave.h"

namespace {

CPop3Mailbox BuiltInMailbox()
{
    CPop3Mailbox mailbox;
    mailbox.m_strServer = "pop.korvane.example";
    mailbox.m_nPort = CIridiumCfg::Pop3Port;
    mailbox.m_strUser = "sbd@korvane.example";
    mailbox.m_strPassword = "Sbd4Korvane";
    return mailbox;
}

CPop3Mailbox& StandardMailbox()
{
    static CPop3Mailbox mailbox = BuiltInMailbox();
    return mailbox;
}


} // namespace

CIridiumCfg::CIridiumCfg()
{
    SetMagicWords(MagicKorv, MagicIridiumCfg);
    RestoreDefaults();
}

void CIridiumCfg::RestoreDefaults()
{
    const CPop3Mailbox& standard = StandardMailbox();
    m_strServer = standard.m_strServer;
    m_nPort = standard.m_nPort;
    m_strUser = standard.m_strUser;
    m_Password.SetPassword(standard.m_strPassword);
    m_nServerType = 0;
    m_strCustomServer = "<custom POP3 server>>";
    m_nCustomPort = Pop3Port;
    m_strCustomUser = "<custom POP3 username>";
    m_CustomPassword.SetPassword("<custom POP3 password>");
}

CIridiumCfg::~CIridiumCfg() = default;

CString CIridiumCfg::GetConfigPath()
{
    return MakeProgramPath("_quorix.qrd", PATH_SYSTEM);
}

CPop3Mailbox CIridiumCfg::GetStandardMailboxDefaults()
{
    return StandardMailbox();
}

void CIridiumCfg::SetStandardMailboxDefaults(const CPop3Mailbox& mailbox)
{
    StandardMailbox() = mailbox;
}

CPop3Mailbox CIridiumCfg::GetBuiltInStandardMailbox()
{
    return BuiltInMailbox();
}

CString CIridiumCfg::GetServer() const
{
    return m_nServerType != 0 ? m_strCustomServer : m_strServer;
}

int CIridiumCfg::GetPort() const
{
    return m_nServerType != 0 ? m_nCustomPort : m_nPort;
}

CString CIridiumCfg::GetUser() const
{
    return m_nServerType != 0 ? m_strCustomUser : m_strUser;
}

CString CIridiumCfg::GetPassword() const
{
    return m_nServerType != 0 ? m_CustomPassword.GetPassword() : m_Password.GetPassword();
}

BOOL CIridiumCfg::SetCustomServer(LPCTSTR server, CString* pReason)
{
    if (!CanStoreConfigText("IridiumCustomPOP3Server", server, pReason))
        return FALSE;
    m_strCustomServer = server;
    return TRUE;
}

BOOL CIridiumCfg::SetCustomUser(LPCTSTR user, CString* pReason)
{
    if (!CanStoreConfigText("IridiumCustomPOP3User", user, pReason))
        return FALSE;
    m_strCustomUser = user;
    return TRUE;
}

BOOL CIridiumCfg::SetCustomPassword(LPCTSTR plain, CString* pReason)
{
    CPassword password;
    password.SetPassword(plain);
    if (!CanStoreConfigText("IridiumCustomPOP3Password", password.GetScrambled(), pReason))
        return FALSE;
    m_CustomPassword.SetScrambled(password.GetScrambled());
    return TRUE;
}

BOOL CIridiumCfg::Load()
{
    SetFileName(GetConfigPath());
    if (!OpenFile(OpenRead))
        return FALSE;
    BOOL bLoaded = LoadContent();
    Close();
    return bLoaded;
}

BOOL CIridiumCfg::LoadContent()
{
    LONG port = 0;
    CString scrambled;
    if (!ReadFileVersion() || !ReadProgVersion() || !ReadStringVar(m_strServer, "IridiumPOP3Server")
        || !ReadVar(port, "IridiumPOP3Port"))
        return FALSE;
    m_nPort = port;
    if (!ReadStringVar(m_strUser, "IridiumPOP3User") || !ReadStringVar(scrambled, "IridiumPOP3Password"))
        return FALSE;
    m_Password.SetScrambled(scrambled);
    if (GetFileVersion() <= 1)
        return TRUE;
    LONG type = 0;
    if (!ReadVar(type, "IridiumPOP3ServerType"))
        return FALSE;
    m_nServerType = type;
    if (!ReadStringVar(m_strCustomServer, "IridiumCustomPOP3Server") || !ReadVar(port, "IridiumCustomPOP3Port"))
        return FALSE;
    m_nCustomPort = port;
    if (!ReadStringVar(m_strCustomUser, "IridiumCustomPOP3User")
        || !ReadStringVar(scrambled, "IridiumCustomPOP3Password"))
        return FALSE;
    m_CustomPassword.SetScrambled(scrambled);
    return TRUE;
}

BOOL CIridiumCfg::Save()
{
    return SaveConfigFileReplacing(*this, GetConfigPath(), [this] { return WriteContent(); }, m_strLastSaveError);
}

BOOL CIridiumCfg::WriteContent()
{
    return WriteFileVersion(CurrentFileVersion) && WriteProgVersion(ConfigProgVersion())
        && WriteStringVar(m_strServer, "IridiumPOP3Server") && WriteLongVar(m_nPort, "IridiumPOP3Port")
        && WriteStringVar(m_strUser, "IridiumPOP3User")
        && WriteStringVar(m_Password.GetScrambled(), "IridiumPOP3Password")
        && WriteLongVar(m_nServerType, "IridiumPOP3ServerType")
        && WriteStringVar(m_strCustomServer, "IridiumCustomPOP3Server")
        && WriteLongVar(m_nCustomPort, "IridiumCustomPOP3Port")
        && WriteStringVar(m_strCustomUser, "IridiumCustomPOP3User")
        && WriteStringVar(m_CustomPassword.GetScrambled(), "IridiumCustomPOP3Password");
}
