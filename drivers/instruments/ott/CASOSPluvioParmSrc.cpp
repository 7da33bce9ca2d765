// The ASOS Pluvio's configuration read and its P1/PD/PX poll.

#include "drivers/instruments/ott/CASOSPluvioParmSrc.h"

#include "drivers/base/ParmSrcRecord.h"
#include "drivers/korvane/loggers/PelkDecoderStrings.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"

#include "core/CBaseFile.h"
#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinUser.h"

#include <cstdio>
#include <cstdlib>
#include <string>

IMPLEMENT_SERIAL(CASOSPluvioParmSrc, COTTParmSrc, 1)

namespace {

constexpr DWORD kASOSQueryPauseMs = 1000;
// Value 7 of the timing record: a failed query is asked once more.
constexpr int kASOSRetrySwitch = 7;
constexpr int kASOSK23 = 23;
constexpr int kASOSK30 = 30;
constexpr char kASOSEtx = '\x03';

// Where a status character stands in its reply, and what it reads as.
struct ASOSField {
    int nFirst;
    // Characters of a number field; 0 for a status character.
    int nDigits;
    bool bYesNo;
};

// The fifteen values: three from P1, twelve from PD, in parameter order.
constexpr ASOSField kASOSP1Fields[] = {{3, 0, false}, {4, 5, false}, {9, 5, false}};
constexpr ASOSField kASOSPDFields[] = {{3, 0, false},  {4, 0, false},   {5, 0, false},   {6, 0, false},
                                       {7, 0, false},  {8, 0, false},   {9, 0, false},   {10, 0, false},
                                       {11, 4, false}, {15, 5, false},  {20, 5, false},  {25, 0, true}};

// 'F' 1, 'P' 0, anything else -1.
float ASOSFlagValue(char c)
{
    if (c == 'F')
        return 1.0F;
    if (c == 'P')
        return 0.0F;
    return -1.0F;
}

float ASOSYesNoValue(char c)
{
    if (c == 'Y')
        return 1.0F;
    if (c == 'N')
        return 0.0F;
    return -1.0F;
}

// The number a field starts with, 0 when it holds none.
float ASOSNumberValue(const CString& reply, int nFirst, int nDigits)
{
    const std::string field(reply.GetString() + nFirst, static_cast<std::size_t>(nDigits));
    return static_cast<float>(std::strtod(field.c_str(), nullptr));
}

// The characters of a reply before its check digits and ETX.
int ASOSContentEnd(const CString& reply)
{
    const int nLength = reply.GetLength();
    return nLength >= 3 && reply[nLength - 1] == kASOSEtx ? nLength - 3 : nLength;
}

// Reads the fields of one reply into values from nAt on; false when the
// reply ends before its last field.
template <std::size_t N>
bool ASOSReadFields(const CString& reply, const ASOSField (&fields)[N], CASOSPluvioParmSrc::Values& values,
                    std::size_t nAt)
{
    const int nEnd = ASOSContentEnd(reply);
    for (const ASOSField& field : fields) {
        const int nLast = field.nFirst + (field.nDigits > 0 ? field.nDigits : 1);
        if (nLast > nEnd)
            return false;
        float fValue = 0.0F;
        if (field.nDigits > 0)
            fValue = ASOSNumberValue(reply, field.nFirst, field.nDigits);
        else if (field.bYesNo)
            fValue = ASOSYesNoValue(reply[field.nFirst]);
        else
            fValue = ASOSFlagValue(reply[field.nFirst]);
        values[nAt++] = fValue;
    }
    return true;
}

} // namespace

BOOL CASOSPluvioParmSrc::parseStationRecords(const CString& text)
{
    const char* p = text.GetString();
    int nRemain = text.GetLength();
    int nLast = -1;
    while (p != nullptr && nRemain > 11) {
        if (*p != 'K')
            return nLast == kASOSK30 ? TRUE : FALSE;
        int nRecord = 0;
        if (std::sscanf(p, "K%02d", &nRecord) != 1)
            return FALSE;
        nLast = nRecord;
        if (parseKRecord(nRecord, p, nRemain)) {
            if (p == nullptr)
                return FALSE;
            continue;
        }
        if (nRecord == kASOSK23)
            return TRUE;
        p += 12;
        nRemain -= 12;
    }
    return FALSE;
}

BOOL CASOSPluvioParmSrc::parseReplies(const CString& p1, const CString& pd, Values& values)
{
    if (p1.GetLength() < 3 || pd.GetLength() < 3 || p1[1] != 'P' || p1[2] != '1' || pd[1] != 'P' || pd[2] != 'D')
        return FALSE;
    Values read{};
    if (!ASOSReadFields(p1, kASOSP1Fields, read, 0) || !ASOSReadFields(pd, kASOSPDFields, read, std::size(kASOSP1Fields)))
        return FALSE;
    values = read;
    return TRUE;
}

CString CASOSPluvioParmSrc::GetPXFilePath(LPCTSTR projectPath) const
{
    CString path;
    path.Format("%s/ASOSPluvio-%d.PX", static_cast<LPCTSTR>(GetProjectDataFolder(projectPath)),
                static_cast<int>(GetDeviceID()));
    return path;
}

BOOL CASOSPluvioParmSrc::Query(BOOL (CCommOTT::*send)(CString&), CString& reply, BOOL bRetry)
{
    if ((GetLink()->*send)(reply))
        return TRUE;
    if (!bRetry)
        return FALSE;
    SleepWithMessages(kASOSQueryPauseMs);
    return (GetLink()->*send)(reply);
}

void CASOSPluvioParmSrc::AppendPXLine(const CString& projectPath, const CString& reply) const
{
    const CString folder = GetProjectDataFolder(projectPath);
    if (!FileExists(folder) && !CreateDirectoryTree(folder)) {
        CString text;
        text.Format(LoadPelkDecoderString(IDS_UNABLE_TO_CREATE_DATA_DIR), static_cast<LPCTSTR>(folder));
        GetShellServices().MessageBox(text, MB_OK);
        return;
    }
    CBaseFile file(GetPXFilePath(projectPath));
    if (!file.OpenFile(CBaseFile::OpenWrite, TRUE))
        return;
    file.WriteLine(reply);
    file.Close();
}

BOOL CASOSPluvioParmSrc::RdDeviceParmData(CTime* pFrom, int /*nLogInterval*/, int /*nArg3*/,
                                          const ScheduledReadArg* pArg)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (GetLink() == nullptr || !openCommChannel())
        return FALSE;
    const BOOL bRetry = GetLink()->GetTimingValue(kASOSRetrySwitch) != 0 ? TRUE : FALSE;
    CString p1;
    CString pd;
    BOOL bResult = Query(&CCommOTT::SendP1, p1, bRetry);
    if (bResult) {
        SleepWithMessages(kASOSQueryPauseMs);
        bResult = Query(&CCommOTT::SendPD, pd, bRetry);
    }
    if (bResult) {
        SleepWithMessages(kASOSQueryPauseMs);
        CString px;
        // A failed PX costs only its line: the values still count.
        if (Query(&CCommOTT::SendPX, px, bRetry) && pArg != nullptr && pArg->pStorage != nullptr) {
            const CString projectPath = pArg->pStorage->GetLogProjectPath();
            if (!projectPath.IsEmpty())
                AppendPXLine(projectPath, px);
        }
    }
    if (bResult) {
        Values values{};
        if (pFrom != nullptr && parseReplies(p1, pd, values) && GetParmDataCount() == kParmCount) {
            for (int i = 0; i < kParmCount; ++i)
                GetParmData(i)->AppendValue(pFrom[0], static_cast<double>(values[static_cast<size_t>(i)]), FALSE);
        } else {
            GetDebugObj().DebugMsgBox("CASOSPluvioParmSrc::RdDeviceParmData() -  Error parsing data.");
            bResult = FALSE;
        }
    }
    closeCommChannel();
    return bResult;
}
