#include "model/C420maDevLibDB.h"

#include "core/CParser.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kParserBufferSize = 1024;

// The next token when it is a number; its value as a real.
bool NextNumber(CParser& parser, double& fValue)
{
    const CParseToken* pToken = parser.GetNextToken();
    if (pToken == nullptr || !IsNumericToken(pToken))
        return false;
    fValue = std::strtod(pToken->m_szText, nullptr);
    return true;
}

// A number that stands for a whole count or id: its integer part, or false
// when no integer of the field's range can hold it (a huge value or no
// number at all), so that the line counts as malformed.
bool ToWhole(double fValue, double fLimit, long long& nValue)
{
    if (!(fValue > -fLimit && fValue < fLimit))
        return false;
    nValue = static_cast<long long>(fValue);
    return true;
}

bool NextKind(CParser& parser, int nKind, CString* pText = nullptr)
{
    const CParseToken* pToken = parser.GetNextToken();
    if (pToken == nullptr || pToken->m_nKind != nKind)
        return false;
    if (pText != nullptr)
        *pText = pToken->m_szText;
    return true;
}

// The leading word and the "=" of a line.
bool NextKeyword(CParser& parser, const char* pszKeyword)
{
    CString word;
    return NextKind(parser, TOKEN_IDENT, &word) && word == pszKeyword && NextKind(parser, TOKEN_EQUAL);
}

} // namespace

C420maDevLibDB::C420maDevLibDB() = default;
C420maDevLibDB::~C420maDevLibDB() = default;

const C420maDevLibGroup* C420maDevLibDB::Get420maGroup(int nIndex) const
{
    return (nIndex >= 0 && nIndex < m_420maGroups.GetSize()) ? m_420maGroups.GetAt(nIndex) : nullptr;
}

BOOL C420maDevLibDB::Load()
{
    SetFileName(MakeShippedFilePath(FileName420ma));
    if (!OpenFile(OpenRead)) {
        GetLogFile().LogPrintf("Unable to open file '%s'.", GetPathName());
        return FALSE;
    }
    m_420maGroups.DeleteAll();
    m_bEndOfLib = FALSE;
    if (ReadVersionLine())
        Read420maGroups();
    Close();
    return TRUE;
}

void C420maDevLibDB::Read420maGroups()
{
    CParser parser(kParserBufferSize, ' ');
    for (;;) {
        auto pGroup = std::make_unique<C420maDevLibGroup>();
        if (!ReadGroupHead(pGroup->m_strMfgName, pGroup->m_strFolder))
            return;
        int nResult = 0;
        for (;;) {
            auto pDevice = std::make_unique<C420maDevInfo>();
            nResult = Read420maDevice(*pDevice, parser);
            if (nResult != 1)
                break;
            if (pDevice->m_strImage.IsEmpty())
                pDevice->m_strImage = GetDefaultImage();
            pGroup->m_Devices.Add(pDevice.release());
        }
        m_bEndOfLib = nResult == 0;
        if (!m_bEndOfLib)
            return;
        m_420maGroups.Add(pGroup.release());
    }
}

int C420maDevLibDB::Read420maDevice(C420maDevInfo& device, CParser& parser)
{
    char buf[DeviceLineSize];
    if (!ReadLine(buf, sizeof(buf), ';'))
        return -1;
    if (std::strstr(buf, "%endlib") != nullptr)
        return 0;
    double fChannels = 0.0;
    if (!parser.SetString(buf) || !NextKeyword(parser, "Dev") || !NextNumber(parser, fChannels) ||
        !NextKind(parser, TOKEN_STRING, &device.m_strName) || !NextKind(parser, TOKEN_STRING, &device.m_strImage))
        return -1;
    device.m_strImage.Replace('\\', '/');
    long long nWholeChannels = 0;
    if (!ToWhole(fChannels, 2147483648.0, nWholeChannels))
        return -1;
    const int nChannels = static_cast<int>(nWholeChannels);
    for (int i = 0; i < nChannels; ++i) {
        if (!ReadLine(buf, sizeof(buf), ';'))
            return -1;
        if (std::strstr(buf, "%endlib") != nullptr)
            return 0; // the device cut short is dropped, the group stays
        auto pChannel = std::make_unique<C420maDevChannel>();
        if (!parser.SetString(buf) || !ParseChannelLine(parser, *pChannel))
            return -1;
        device.m_Channels.Add(pChannel.release());
    }
    return 1;
}

BOOL C420maDevLibDB::ParseChannelLine(CParser& parser, C420maDevChannel& channel)
{
    double fMfgID = 0.0;
    double fParmID = 0.0;
    if (!NextKeyword(parser, "Parm") || !NextNumber(parser, fMfgID) || !NextNumber(parser, fParmID) ||
        !NextNumber(parser, channel.m_f4mAValue) || !NextNumber(parser, channel.m_f20mAValue) ||
        !NextNumber(parser, channel.m_fResistor))
        return FALSE;
    long long nMfgID = 0;
    long long nParmID = 0;
    if (!ToWhole(fMfgID, 9223372036854775808.0, nMfgID) || !ToWhole(fParmID, 9223372036854775808.0, nParmID))
        return FALSE;
    const DWORD dwMfgID = static_cast<DWORD>(nMfgID) & 0xFFFF;
    const DWORD dwParmID = static_cast<DWORD>(nParmID) & 0xFFFF;
    channel.m_dwParmNID = (dwMfgID << 16) | dwParmID;
    channel.m_nChannel = 0;
    return TRUE;
}
