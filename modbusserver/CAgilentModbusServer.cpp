#include "modbusserver/CAgilentModbusServer.h"

#include "drivers/instruments/lab/LabResultFiles.h"
#include "drivers/instruments/lab/LabResultRegisters.h"
#include "modbusserver/CResultFolderScan.h"

using labresult::DiagLine;

IMPLEMENT_DYNCREATE(CAgilentModbusServer, CModbusServer)

int CAgilentModbusServer::ReadAgilentCSVFile(LPCTSTR lpszPath)
{
    return ::ReadAgilentCSVFile(lpszPath, GetRegArray());
}

int CAgilentModbusServer::ParseESRFile(LPCTSTR lpszPath)
{
    return ::ParseESRFile(lpszPath, GetRegArray());
}

int CAgilentModbusServer::CheckNProcessFile()
{
    CResultFolderScan scan(*this);
    const int nBegin = scan.Begin({"Empty ESR data folder name.", "ESR data folder '%s' does not exist."});
    if (nBegin != CResultFolderScan::kScanRan)
        return nBegin;
    const CString& folder = scan.GetFolder();
    const CString esdPattern = folder + "*.ESD";
    std::vector<CString> files = CResultFolderScan::ListFiles(esdPattern);
    if (files.empty())
        files = CResultFolderScan::ListFiles(folder + "*.ISD");
    if (files.empty()) {
        DiagLine("No file exists under folder '%s'.", esdPattern);
        return CResultFolderScan::kNoFile;
    }
    const CString path = files.back();
    const CString folderPrefix = folder + GetResultPrefix();
    DiagLine("Processing ESR data file '%s'...", path);
    if (ParseESRFile(path)) {
        DiagLine("Success processing ESR data file '%s'.", path);
        CResultFolderScan::FileInto(path, folderPrefix + "_Archive/",
                                    "Fail archiving processed ESR data file '%s' to '%s'");
    } else {
        DiagLine("Fail processing ESR data file '%s'.", path);
        CResultFolderScan::FileInto(path, folderPrefix + "_Bad/", "Fail moving unprocessable ESR data file '%s' to '%s'");
    }
    return CResultFolderScan::kScanRan;
}
