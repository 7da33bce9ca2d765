#include "modbusserver/CBivioModbusServer.h"

#include "core/FileOperations.h"
#include "core/ProgramPaths.h"
#include "drivers/instruments/lab/LabResultFiles.h"
#include "drivers/instruments/lab/LabResultRegisters.h"
#include "modbusserver/CResultFolderScan.h"

#include <cctype>
#include <fstream>
#include <optional>
#include <string>

using labresult::DiagLine;

IMPLEMENT_DYNCREATE(CBivioModbusServer, CModbusServer)

namespace {

constexpr char kBivioEndTag[] = "</XML-STFF>";
// Data files are named by their time: yyyymmddHHMMSS and ".xml".
constexpr int kBivioDataFileNameLength = 18;

// Whether the file holds the end tag; nullopt when it cannot be read. Read
// in blocks, so a file of any size and line length is looked through.
std::optional<bool> HoldsEndTag(LPCTSTR lpszPath)
{
    std::ifstream in(lpszPath, std::ios::binary);
    if (!in)
        return std::nullopt;
    constexpr std::size_t kBlock = 64 * 1024;
    constexpr std::size_t kOverlap = sizeof kBivioEndTag - 2;
    std::string window;
    std::string block(kBlock, '\0');
    while (in.read(block.data(), kBlock) || in.gcount() > 0) {
        window.append(block.data(), static_cast<std::size_t>(in.gcount()));
        if (window.find(kBivioEndTag) != std::string::npos)
            return true;
        if (window.size() > kOverlap)
            window.erase(0, window.size() - kOverlap);
    }
    return false;
}

// The time a data file's name gives; nullopt for a name of another form.
std::optional<CTime> DataFileTime(const CString& path)
{
    const CString name = ExtractFileName(path);
    if (name.GetLength() != kBivioDataFileNameLength || !std::isdigit(static_cast<unsigned char>(name[0])))
        return std::nullopt;
    int n[6] = {};
    if (ScanInts(name.Left(14), "%04d%02d%02d%02d%02d%02d", n, 6) < 6)
        return std::nullopt;
    return CTime(n[0], n[1], n[2], n[3], n[4], n[5]);
}

}  // namespace

int CBivioModbusServer::EnsureEndTag(LPCTSTR lpszPath)
{
    const std::optional<bool> bHolds = HoldsEndTag(lpszPath);
    if (!bHolds)
        return 0;
    if (*bHolds)
        return 1;
    const CString endTagFile = MakeShippedProgramPath(kEndTagFile, PATH_USERS);
    return AppendFileData(lpszPath, endTagFile, FALSE) ? 1 : 0;
}

int CBivioModbusServer::ParseDataFile(LPCTSTR lpszPath)
{
    return ::ParseBivioDataFile(lpszPath, GetRegArray());
}

int CBivioModbusServer::CheckNProcessFile()
{
    CResultFolderScan scan(*this);
    const int nBegin = scan.Begin({"Empty Bivio XML data folder name.", "Bivio XML data folder '%s' does not exist."});
    if (nBegin != CResultFolderScan::kScanRan)
        return nBegin;
    const std::vector<CString> subFolders = CResultFolderScan::ListSubFolders(scan.GetFolder());
    if (subFolders.empty()) {
        DiagLine("No sub-folder exists under folder '%s'.", scan.GetFolder());
        return CResultFolderScan::kNoSubFolder;
    }
    const CString pattern = subFolders.back() + "*.xml";
    const std::vector<CString> files = CResultFolderScan::ListFiles(pattern);
    if (files.empty()) {
        DiagLine("No file exists under folder '%s'.", pattern);
        return CResultFolderScan::kNoFile;
    }
    auto newest = files.rbegin();
    std::optional<CTime> fileTime;
    for (; newest != files.rend() && !(fileTime = DataFileTime(*newest)); ++newest) {
    }
    if (newest == files.rend()) {
        DiagLine("No matching file found.");
        return CResultFolderScan::kNoFile;
    }
    const CString& path = *newest;
    DiagLine("Processing Bivio XML data file '%s'...", path);
    SetLastFileTime(fileTime->GetTime());
    const CString copy = scan.TempCopyPath("~bivio.xml");
    bool bSkipped = true;
    if (!CopyFileBlocks(copy, path, FALSE, FALSE)) {
        DiagLine("Fail to copy Bivio xml data file '%s' to '%s'.", path, copy);
    } else if (!EnsureEndTag(copy)) {
        DiagLine("Fail adding end tag to file '%s'", copy);
    } else {
        bSkipped = false;
        if (!ParseDataFile(copy))
            DiagLine("Fail processing Bivio XML data file '%s'.", path);
    }
    if (bSkipped)
        DiagLine("Skip Bivio XML data file '%s'", path);
    return CResultFolderScan::kScanRan;
}
