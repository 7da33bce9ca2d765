#include "modbusserver/CDorevorModbusServer.h"

#include "core/FileOperations.h"
#include "drivers/instruments/lab/LabResultFiles.h"
#include "drivers/instruments/lab/LabResultRegisters.h"
#include "modbusserver/CResultFolderScan.h"

#include <string>

using labresult::DiagLine;

IMPLEMENT_DYNCREATE(CDorevorModbusServer, CModbusServer)

namespace {

// The extension ".rql_sum" ends every listed name.
constexpr int kDorevorExtensionLength = 8;
// Form 4 names carry only seconds since midnight; their day is fixed.
constexpr int kForm4Year = 2013;
constexpr int kForm4Month = 12;
constexpr int kForm4Day = 17;

struct CDateCode {
    int nYear = 0;
    int nMonth = 0;
    int nDay = 0;
    int nHour = 0;
    int nMinute = 0;
    int nSecond = 0;

    bool IsValid() const
    {
        return nYear >= 0 && nYear <= 2099 && nMonth >= 1 && nMonth <= 12 && nDay >= 1 && nDay <= 31 &&
               nHour >= 0 && nHour <= 23 && nMinute >= 0 && nMinute <= 59 && nSecond >= 0 && nSecond <= 59;
    }
    void SetSecondsOfDay(int nSeconds)
    {
        nHour = nSeconds / 3600;
        nMinute = nSeconds / 60 % 60;
        nSecond = nSeconds % 60;
    }
};

// The character nFromEnd places from the end of the path (1 the last).
char FromEnd(const std::string& path, int nFromEnd)
{
    return nFromEnd <= static_cast<int>(path.size()) ? path[path.size() - nFromEnd] : '\0';
}

// nCount characters whose last is nEndFromEnd places from the end.
std::string CutFromEnd(const std::string& path, int nCount, int nEndFromEnd)
{
    const int nStart = static_cast<int>(path.size()) - nEndFromEnd - nCount + 1;
    if (nStart < 0 || nEndFromEnd < 1)
        return std::string();
    return path.substr(nStart, nCount);
}

// Forms 1 to 3: the date code just before the extension. FALSE when the
// form's test passes but its text does not read (or, forms 2 and 3, its
// seconds are not of one day); cut gets the text the form took.
bool ReadForms1To3(const std::string& path, CDateCode& code, std::string& cut)
{
    int n[6] = {};
    if (FromEnd(path, 13) == '_') {
        cut = CutFromEnd(path, 15, 14);
        if (ScanInts(cut.c_str(), "%04d%02d%02d_%02d%02d%02d", n, 6) < 6)
            return false;
        code = {n[0], n[1], n[2], n[3], n[4], n[5]};
        return true;
    }
    const bool bForm2 = FromEnd(path, 12) == '_';
    if (!bForm2 && FromEnd(path, 11) != '_')
        return false;
    cut = bForm2 ? CutFromEnd(path, 12, 9) : CutFromEnd(path, 11, 9);
    if (ScanInts(cut.c_str(), bForm2 ? "%04d%02d%02d_%03d" : "%04d%02d%02d_%02d", n, 4) < 4 || n[3] < 0 ||
        n[3] > 86399)
        return false;
    code = {n[0], n[1], n[2]};
    code.SetSecondsOfDay(n[3]);
    return true;
}

// Form 4: seconds since midnight after the last '_' of the path before its
// extension.
bool ReadForm4(const std::string& path, CDateCode& code)
{
    if (path.size() < static_cast<std::size_t>(kDorevorExtensionLength))
        return false;
    const std::string stem = path.substr(0, path.size() - kDorevorExtensionLength);
    const std::size_t underscore = stem.rfind('_');
    int nSeconds = 0;
    if (underscore == std::string::npos || ScanInts(stem.c_str() + underscore + 1, "%d", &nSeconds, 1) < 1)
        return false;
    code = {kForm4Year, kForm4Month, kForm4Day};
    if (nSeconds < 0 || nSeconds > 86399) {
        code.nHour = -1;
        return true;
    }
    code.SetSecondsOfDay(nSeconds);
    return true;
}

}  // namespace

int CDorevorModbusServer::ReadRQLSumFile(LPCTSTR lpszPath)
{
    return ::ReadRQLSumFile(lpszPath, GetRegArray());
}

void CDorevorModbusServer::ProcessFile(const CResultFolderScan& scan, const CString& path, const CString& folderPrefix,
                                       int& nCopies)
{
    const CString copy = scan.MakeTempCopyPath("hap", nCopies);
    if (!CopyFileBlocks(copy, path, FALSE, FALSE)) {
        DiagLine("Fail to copy .rqlsum file to temp folder '%s'.", copy);
        CResultFolderScan::FileInto(path, folderPrefix + "_Skip/", "Fail moving skipped rqlsum file '%s' to '%s'");
        return;
    }
    ++nCopies;
    UploadResultCopy(copy);
    if (ReadRQLSumFile(copy)) {
        CResultFolderScan::FileInto(path, folderPrefix + "_Archive/",
                                    "Fail archiving processed rqlsum file '%s' to '%s'");
    } else {
        DiagLine("Fail processing .rql_sum file '%s'.", path);
        CResultFolderScan::FileInto(path, folderPrefix + "_Bad/", "Fail moving unprocessable rqlsum file '%s' to '%s'");
    }
    CResultFolderScan::RemoveTempCopy(copy);
}

int CDorevorModbusServer::CheckNProcessFile()
{
    CResultFolderScan scan(*this);
    const int nBegin = scan.Begin({"Empty .rql_sum folder name.", ".rql_sum folder '%s' does not exist."});
    if (nBegin != CResultFolderScan::kScanRan)
        return nBegin;
    const CString folderPrefix = scan.GetFolder() + GetResultPrefix();
    const CString pattern = folderPrefix + "*.rql_sum";
    const std::vector<CString> files = CResultFolderScan::ListFiles(pattern);
    if (files.empty()) {
        DiagLine("No file matching '%s'", pattern);
        return CResultFolderScan::kNoFile;
    }
    DiagLine("Found %d file matching '%s'", static_cast<int>(files.size()), pattern);
    int nCopies = 0;
    for (const CString& path : files) {
        DiagLine("%s", path);
        const std::string text = path.GetString();
        CDateCode code;
        std::string cut;
        const bool bFound = ReadForms1To3(text, code, cut) || ReadForm4(text, code);
        if (!bFound) {
            DiagLine("Error: Unrecognized date or time code in rqlsum file name '%s'.", path);
        } else if (!code.IsValid()) {
            DiagLine("Error: Bad date or in rqlsum file name '%s'.", cut.c_str());
        } else {
            ProcessFile(scan, path, folderPrefix, nCopies);
            continue;
        }
        CResultFolderScan::FileInto(path, folderPrefix + "_Skip/", "Fail moving skipped rqlsum file '%s' to '%s'");
    }
    return CResultFolderScan::kScanRan;
}
