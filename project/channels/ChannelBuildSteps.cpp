#include "project/channels/ChannelBuildSteps.h"

#include "core/ShellServices.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "model/CKiv_DevLibNode.h"
#include "platform/win/WinUser.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace channelbuild {

void Refuse(LPCTSTR text)
{
    // The shell shows the box; tests answer it through their own services.
    GetShellServices().MessageBox(text, MB_OK);
}

float ArgValue(const CKiv_DevArgArray& args, int i, float fDefault)
{
    return i >= 0 && i < args.GetSize() ? args.GetAt(i)->m_fValue : fDefault;
}

bool IsNumericArg(const CKiv_DevArgArray& args, int i)
{
    return i >= 0 && i < args.GetSize() && args.GetAt(i)->m_nType == ARG_NUMERIC;
}

bool IsFileArg(const CKiv_DevArgArray& args, int i)
{
    return i >= 0 && i < args.GetSize() && args.GetAt(i)->m_nType == ARG_FILE;
}

int Truncated(float fValue)
{
    // A library value beyond an int's range is no index or count the logger
    // knows; converting it would be undefined.
    if (!std::isfinite(fValue) || fValue >= 2147483648.0f || fValue < -2147483648.0f)
        return 0;
    return static_cast<int>(fValue);
}

BYTE LowByte(float fValue)
{
    return static_cast<BYTE>(static_cast<unsigned>(Truncated(fValue)) & 0xFFu);
}

BYTE Choice(float fValue, int nLast)
{
    const int nChoice = Truncated(fValue);
    return nChoice >= 0 && nChoice <= nLast ? static_cast<BYTE>(nChoice) : 0;
}

void PackBytes(double& slot, BYTE b0, BYTE b1, BYTE b2, BYTE b3)
{
    const BYTE bytes[4] = {b0, b1, b2, b3};
    std::memcpy(&slot, bytes, sizeof bytes);
}

void PutWord(double& slot, DWORD dwWord)
{
    std::memcpy(&slot, &dwWord, sizeof dwWord);
}

DWORD GetWord(const double& slot)
{
    DWORD dwWord = 0;
    std::memcpy(&dwWord, &slot, sizeof dwWord);
    return dwWord;
}

namespace {

bool IsCountInRange(int nCount, int nLeast, int nMost)
{
    return nCount >= nLeast && (nMost == 0 || nCount <= nMost);
}

void RefuseArgCount(int nCount, int nLeast, int nMost, const CString& what)
{
    CString needed;
    if (nMost == 0 || nMost == nLeast)
        needed.Format("%d", nLeast);
    else
        needed.Format("%d to %d", nLeast, nMost);
    CString text;
    text.Format("%s has %d arguments; it needs %s.", what.GetString(), nCount, needed.GetString());
    Refuse(text);
}

} // namespace

bool CheckParmArgCount(const CKiv_DevLibNode& entry, const CKiv_DevParm& parm, int nLeast, int nMost)
{
    const int nCount = parm.m_ArgList.GetSize();
    if (IsCountInRange(nCount, nLeast, nMost))
        return true;
    // The name is looked up only for the message: an unknown NID is noted
    // on the diagnostic output.
    CString what;
    what.Format("The parameter '%s' of '%s'", parm.GetParmName().GetString(), entry.m_strModel.GetString());
    RefuseArgCount(nCount, nLeast, nMost, what);
    return false;
}

bool CheckEntryArgCount(const CKiv_DevLibNode& entry, int nLeast, int nMost)
{
    const int nCount = entry.GetArgList().GetSize();
    if (IsCountInRange(nCount, nLeast, nMost))
        return true;
    CString what;
    what.Format("The '%s' sensor", entry.m_strModel.GetString());
    RefuseArgCount(nCount, nLeast, nMost, what);
    return false;
}

void TakeDefParmNIDs(C420maConfig& config, const CKiv_DevLibNode& entry)
{
    CDWordArray nids;
    entry.GetParmNIDList(nids);
    config.GetParmIDs().Copy(nids);
}

void TakePower(C420maConfig& config, const CKiv_DevLibNode& entry)
{
    config.m_dwOutputSelector = static_cast<DWORD>(entry.GetPwrChannel());
    config.m_dwOutputTime = static_cast<DWORD>(entry.GetPwrDuration());
}

C420maConfig* Build(const CKiv_DevLibNode& entry, C420maConfig* pConfig, const Fill& fill)
{
    auto work = std::make_unique<C420maConfig>();
    if (pConfig != nullptr)
        work->CopyFrom(*pConfig);
    if (!fill(*work))
        return nullptr;
    work->SetLogValueType(static_cast<DWORD>(entry.GetLogValueType()));
    work->SyncScaling();
    if (pConfig == nullptr)
        return work.release();
    pConfig->CopyFrom(*work);
    return pConfig;
}

} // namespace channelbuild
