#include "modbusserver/CChromeleonModbusServer.h"

#include "core/FileOperations.h"
#include "drivers/instruments/lab/LabResultFiles.h"
#include "drivers/instruments/lab/LabResultRegisters.h"
#include "modbusserver/CResultFolderScan.h"

using labresult::DiagLine;

IMPLEMENT_DYNCREATE(CChromeleonModbusServer, CModbusServer)

int CChromeleonModbusServer::ReadChromeleonTSVFile(LPCTSTR lpszPath)
{
    return ::ReadChromeleonTSVFile(lpszPath, GetRegArray());
}

int CChromeleonModbusServer::CheckNProcessFile()
{
    CResultFolderScan scan(*this);
    const int nBegin = scan.Begin(
        {"Empty Chromeleon quantitation report folder name.", "Chromeleon quantitation report folder '%s' does not exist."});
    if (nBegin != CResultFolderScan::kScanRan)
        return nBegin;
    // The prefix setting holds the whole wildcard pattern of the reports.
    const CString searchFolder = scan.GetFolder() + scan.GetScanTime().Format("%b_%d_%Y/");
    const CString pattern = searchFolder + GetResultPrefix();
    const std::vector<CString> files = CResultFolderScan::ListFiles(pattern);
    if (files.empty()) {
        DiagLine("No file matching '%s'", pattern);
        return CResultFolderScan::kNoFile;
    }
    DiagLine("Found %d file matching '%s'", static_cast<int>(files.size()), pattern);
    int nCopies = 0;
    for (const CString& path : files) {
        DiagLine("%s", path);
        const CString copy = scan.MakeTempCopyPath("chr", nCopies);
        if (!CopyFileBlocks(copy, path, FALSE, FALSE)) {
            DiagLine("Fail to copy Chromeleon .txt file to temp folder '%s'.", copy);
            continue;
        }
        ++nCopies;
        UploadResultCopy(copy);
        if (ReadChromeleonTSVFile(copy)) {
            CResultFolderScan::FileInto(path, searchFolder + "_Archive/",
                                        "Fail archiving processed Chromeleon file '%s' to '%s'");
        } else {
            DiagLine("Fail processing Chromeleon .txt file '%s'.", path);
            CResultFolderScan::FileInto(path, searchFolder + "_Bad/",
                                        "Fail moving unprocessable Chromeleon txt file '%s' to '%s'");
        }
        CResultFolderScan::RemoveTempCopy(copy);
    }
    return CResultFolderScan::kScanRan;
}
