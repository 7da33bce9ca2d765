#include "modbusserver/CFisherModbusServer.h"

#include "drivers/instruments/lab/LabResultFiles.h"
#include "drivers/instruments/lab/LabResultRegisters.h"
#include "modbusserver/CResultFolderScan.h"

#include <algorithm>
#include <cstring>

using labresult::DiagLine;

IMPLEMENT_DYNCREATE(CFisherModbusServer, CModbusServer)

namespace {

// Folder trees deeper than this are not followed: a link that points back
// up the tree would otherwise never end the walk.
constexpr int kFisherMaxFolderDepth = 16;

void Collect(const CString& folder, const CString& pattern, std::vector<CString>& files, int nDepth)
{
    if (nDepth > kFisherMaxFolderDepth)
        return;
    for (const CString& subFolder : CResultFolderScan::ListSubFolders(folder))
        Collect(subFolder, pattern, files, nDepth + 1);
    for (const CString& file : CResultFolderScan::ListFiles(folder + pattern))
        files.push_back(file);
}

bool IsFiled(const CString& path)
{
    return std::strstr(path, "_Archive") != nullptr || std::strstr(path, "_Bad") != nullptr;
}

}  // namespace

int CFisherModbusServer::ParseQRFile(LPCTSTR lpszPath)
{
    return ::ParseQRFile(lpszPath, GetRegArray());
}

void CFisherModbusServer::CollectFiles(const CString& folder, const CString& pattern, std::vector<CString>& files)
{
    Collect(folder, pattern, files, 0);
}

int CFisherModbusServer::CheckNProcessFile()
{
    CResultFolderScan scan(*this);
    const int nBegin = scan.Begin({"Empty QR XML data folder name.", "QR XML data folder '%s' does not exist."});
    if (nBegin != CResultFolderScan::kScanRan)
        return nBegin;
    const CString& folder = scan.GetFolder();
    std::vector<CString> files;
    CollectFiles(folder, GetResultPrefix() + "*.xml", files);
    if (files.empty()) {
        DiagLine("No file exists under folder '%s'.", folder + "*.xml");
        return CResultFolderScan::kNoFile;
    }
    std::sort(files.begin(), files.end(), [](const CString& a, const CString& b) { return std::strcmp(a, b) < 0; });
    const auto last = std::find_if(files.rbegin(), files.rend(), [](const CString& path) { return !IsFiled(path); });
    if (last == files.rend()) {
        DiagLine("No matching file found.");
        return CResultFolderScan::kNoFile;
    }
    const CString path = *last;
    DiagLine("Processing QR XML data file '%s'...", path);
    if (ParseQRFile(path)) {
        DiagLine("Success processing QR XML data file '%s'.", path);
        CResultFolderScan::FileInto(path, folder + "_Archive/", "Fail archiving processed QR XML data file '%s' to '%s'");
    } else {
        DiagLine("Fail processing QR XML data file '%s'.", path);
        CResultFolderScan::FileInto(path, folder + "_Bad/", "Fail moving unprocessable QR XML data file '%s' to '%s'");
    }
    return CResultFolderScan::kScanRan;
}
