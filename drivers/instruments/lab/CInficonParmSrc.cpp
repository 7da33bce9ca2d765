#include "drivers/instruments/lab/CInficonParmSrc.h"

#include "drivers/base/CStatusWndScope.h"

#include "core/CDebugObj.h"
#include "core/FileOperations.h"
#include "core/MonthlyDataFolder.h"
#include "core/ProgramPaths.h"
#include "model/CCreateDevContext.h"
#include "protocols/CCommInficon.h"

#include <cctype>

IMPLEMENT_SERIAL(CInficonParmSrc, CBaseParmSrc, 1)

namespace {

constexpr LabResultTexts kInficonTexts = {
    "CInficonParmSrc::detectDeviceParmList(): NULL argument.",
    "CInficonParmSrc::detectDeviceParmList() - NULL PORT.",
    "CInficonParmSrc::DetectDevice() - Fail to open communication channel.",
    "CInficonParmSrc::initializeIODevice() - NULL PORT.",
};

constexpr LPCTSTR kTempFileFormat = "~Inficon%d.rql_sum";
constexpr LPCTSTR kBadDateCode = "Bad .rql_sum file date code.";

// "YYYYMMDD_NNN.rql_sum": the digits at these places, the rest literal.
constexpr int kDateCodeLength = 20;
constexpr char kDateCodeShape[] = "99999999_999.rql_sum";
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 3000;

int Digits(const char* text, int nCount)
{
    int nValue = 0;
    for (int i = 0; i < nCount; ++i)
        nValue = nValue * 10 + (text[i] - '0');
    return nValue;
}

int DaysInMonth(int nYear, int nMonth)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bLeap = (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
    return nMonth == 2 && bLeap ? 29 : kDays[nMonth - 1];
}

} // namespace

CInficonParmSrc::CInficonParmSrc()
    : CLabResultParmSrc(std::make_unique<CCommInficon>(), std::make_unique<CInficonConfig>(), kInficonTexts)
{
}

CCommInficon* CInficonParmSrc::GetLink() const
{
    return static_cast<CCommInficon*>(GetKeywordLink());
}

BOOL CInficonParmSrc::ParseDateCode(const CString& remoteName, CTime& day)
{
    const int nLength = remoteName.GetLength();
    if (nLength < kDateCodeLength)
        return FALSE;
    const char* code = remoteName.GetString() + (nLength - kDateCodeLength);
    for (int i = 0; i < kDateCodeLength; ++i) {
        const bool bDigit = std::isdigit(static_cast<unsigned char>(code[i])) != 0;
        if (kDateCodeShape[i] == '9' ? !bDigit : code[i] != kDateCodeShape[i])
            return FALSE;
    }
    const int nYear = Digits(code, 4);
    const int nMonth = Digits(code + 4, 2);
    const int nDay = Digits(code + 6, 2);
    if (nYear < kFirstYear || nYear > kLastYear || nMonth < 1 || nMonth > 12 || nDay < 1 ||
        nDay > DaysInMonth(nYear, nMonth))
        return FALSE;
    day = CTime(nYear, nMonth, nDay, 0, 0, 0);
    return TRUE;
}

BOOL CInficonParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    BOOL bResult = FALSE;
    if (!CheckInterrogationParms(bResult))
        return bResult;
    const CString tempPath = MakeFetchPath(kTempFileFormat, GetDeviceID());
    if (!RemoveStaleFile(tempPath))
        GetDebugObj().DiagPrintf("Fail removing temp data file: %s\r\n", tempPath.GetString());

    CStatusWndScope statusWnd(*this, pContext != nullptr ? pContext->m_pStatusWnd : nullptr);
    CString remoteName;
    const BOOL bFetched = RunFetchRounds([&]() -> BOOL {
        remoteName.Empty();
        if (IsRunLocal())
            CopyRunLocalFile(kRunLocalFile, tempPath);
        else
            GetLink()->UploadRQLSumFile(tempPath, remoteName);
        if (::FileExists(tempPath))
            return TRUE;
        GetDebugObj().DiagLine("Upload .rql_sum file timeout.");
        return FALSE;
    });
    if (!bFetched)
        return FALSE;
    return FileResult(tempPath, remoteName, pContext != nullptr ? pContext->m_pszProject : nullptr);
}

BOOL CInficonParmSrc::FileResult(const CString& tempPath, const CString& remoteName, LPCTSTR projectPath)
{
    CTime day;
    if (!ParseDateCode(remoteName, day)) {
        GetDebugObj().DiagLine(kBadDateCode);
        return FALSE;
    }
    // The name is the peer's: only a plain file name may become the
    // destination, so that nothing lands outside the month folder.
    CString plainName;
    if (!CCommKeywordClient::PlainRemoteFileName(remoteName, plainName) || plainName != remoteName) {
        GetDebugObj().DiagPrintf("Bad .rql_sum file name: '%s'\r\n", remoteName.GetString());
        return FALSE;
    }
    if (projectPath == nullptr || *projectPath == '\0')
        return FALSE;
    const CString folder = MakeMonthlyDataFolder(projectPath, day, FALSE);
    if (folder.IsEmpty())
        return FALSE;
    return CopyFileBlocks(folder + plainName, tempPath, FALSE, FALSE);
}
