#pragma once
// The server of a Dorevor gas chromatograph: it serves the compounds of its run summary files
// (.rql_sum).

#include "modbusserver/CModbusServer.h"

class CResultFolderScan;

class CDorevorModbusServer : public CModbusServer {
    DECLARE_DYNCREATE(CDorevorModbusServer)
public:
    CDorevorModbusServer() : CModbusServer(kServerDorevor) {}

    // Reads a summary file into the registers; 1 when read, else 0 (the
    // diagnostic output says why).
    int ReadRQLSumFile(LPCTSTR lpszPath);

    // Reads every summary of the result folder whose name carries a valid
    // date code, through a temporary copy (uploaded when an FTP URL is
    // set), and files each into the prefix's "_Archive", "_Bad" or "_Skip"
    // folder.
    int CheckNProcessFile() override;

private:
    void ProcessFile(const CResultFolderScan& scan, const CString& path, const CString& folderPrefix, int& nCopies);
};
