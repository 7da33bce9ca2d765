#include "modbusserver/CThermoTracefinderModbusServer.h"

#include "core/FileOperations.h"
#include "core/ProgramPaths.h"
#include "drivers/instruments/lab/LabResultFiles.h"
#include "drivers/instruments/lab/LabResultRegisters.h"
#include "modbusserver/CResultFolderScan.h"

#include <optional>

using labresult::DiagLine;

IMPLEMENT_DYNCREATE(CThermoTracefinderModbusServer, CModbusServer)

namespace {

// Report names end in "_raw_" ... yyyymmddHHMMSS ".csv".
constexpr int kTracefinderMinNameLength = 24;
constexpr int kTracefinderDateCodeLength = 14;
constexpr int kTracefinderExtensionLength = 4;
constexpr const char* kTracefinderCodeTimeFormat = "%m/%d/%y %H:%M:%S";

// The date code of a report name (lower case); nullopt after its message.
std::optional<CTime> ReadNameDateCode(const CString& name)
{
    const CString code = name.Mid(name.GetLength() - kTracefinderExtensionLength - kTracefinderDateCodeLength, kTracefinderDateCodeLength);
    int n[6] = {};
    if (ScanInts(code, "%04d%02d%02d%02d%02d%02d", n, 6) < 6) {
        DiagLine("Error: Bad date code format: '%s'", name);
        return std::nullopt;
    }
    if (n[0] < 0 || n[0] > 2099 || n[1] < 1 || n[1] > 12 || n[2] < 1 || n[2] > 31 || n[3] < 0 || n[3] > 23 ||
        n[4] < 0 || n[4] > 59 || n[5] < 0 || n[5] > 59) {
        DiagLine("Error: Invalid date code: '%s'", name);
        return std::nullopt;
    }
    return CTime(n[0], n[1], n[2], n[3], n[4], n[5]);
}

}  // namespace

int CThermoTracefinderModbusServer::ReadTracefinderCSVFile(LPCTSTR lpszPath)
{
    return ::ReadTracefinderCSVFile(lpszPath, GetRegArray());
}

CThermoTracefinderModbusServer::Outcome CThermoTracefinderModbusServer::ProcessFile(const CString& path,
                                                                                      const CString& searchFolder,
                                                                                      const CString& copy)
{
    CString name = ExtractFileName(path);
    name.MakeLower();
    if (name.GetLength() < kTracefinderMinNameLength || name.Find("_raw_", 1) <= 0) {
        DiagLine("File name too short or not RAW file: '%s'", name);
        return Outcome::Skipped;
    }
    const std::optional<CTime> codeTime = ReadNameDateCode(name);
    if (!codeTime)
        return Outcome::Skipped;
    if (codeTime->GetTime() <= GetLastFileTime()) {
        DiagLine("Current file timecode (%s) is older than the last file processed (%s)",
                 codeTime->Format(kTracefinderCodeTimeFormat), CTime(GetLastFileTime()).Format(kTracefinderCodeTimeFormat));
        return Outcome::Skipped;
    }
    SetLastFileTime(codeTime->GetTime());
    if (!CopyFileBlocks(copy, path, FALSE, FALSE)) {
        DiagLine("Fail to copy tracefinder .csv file to temp folder '%s'.", copy);
        return Outcome::Left;
    }
    const int nRead = ReadTracefinderCSVFile(copy);
    CResultFolderScan::RemoveTempCopy(copy);
    if (nRead) {
        CResultFolderScan::FileInto(path, searchFolder + "_Archive/",
                                    "Fail archiving processed tracefinder file '%s' to '%s'");
        return Outcome::Read;
    }
    DiagLine("Fail processing tracefinder .csv file '%s'.", path);
    CResultFolderScan::FileInto(path, searchFolder + "_Bad/",
                                "Fail moving unprocessable tracefinder csv file '%s' to '%s'");
    return Outcome::Failed;
}

int CThermoTracefinderModbusServer::CheckNProcessFile()
{
    CResultFolderScan scan(*this);
    const int nBegin =
        scan.Begin({"Empty quantitation report folder name.", "Quantitation report folder '%s' does not exist."});
    if (nBegin != CResultFolderScan::kScanRan)
        return nBegin;
    // The prefix is the batch folder's leading text, taken as written (a
    // '%' in it is no format code).
    const CTime& day = scan.GetScanTime();
    const CString searchFolder =
        scan.GetFolder() + day.Format("%Y/%m %B/") + GetResultPrefix() + day.Format(" %m-%d-%y/ReportOutput/");
    const CString pattern = searchFolder + "*_raw_*.csv";
    const std::vector<CString> files = CResultFolderScan::ListFiles(pattern);
    if (files.empty()) {
        DiagLine("No file matching '%s'", pattern);
        return CResultFolderScan::kNoFile;
    }
    DiagLine("Found %d file matching '%s'", static_cast<int>(files.size()), pattern);
    for (const CString& path : files) {
        DiagLine("%s", path);
        const Outcome outcome = ProcessFile(path, searchFolder, scan.TempCopyPath("~tracefinder.csv"));
        if (outcome == Outcome::Read)
            return CResultFolderScan::kScanRan;
        if (outcome == Outcome::Skipped) {
            DiagLine("Moving file '%s' to folder '%s'", path, searchFolder + "_Skip/");
            CResultFolderScan::FileInto(path, searchFolder + "_Skip/", "Fail moving skipped tracefinder file '%s' to '%s'");
        }
    }
    return CResultFolderScan::kScanRan;
}
