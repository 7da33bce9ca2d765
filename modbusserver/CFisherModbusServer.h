#pragma once
// The server of a Thermo Fisher chromatograph: it serves the compounds of its QuantitationReport
// XML files.

#include "modbusserver/CModbusServer.h"

#include <vector>

class CFisherModbusServer : public CModbusServer {
    DECLARE_DYNCREATE(CFisherModbusServer)
public:
    CFisherModbusServer() : CModbusServer(kServerFisher) {}

    // Reads a report where it lies into the registers; 1 when read, else 0.
    int ParseQRFile(LPCTSTR lpszPath);

    // Adds to the list the full paths of the files matching the name
    // pattern in the folder and every folder below it: a folder's
    // sub-folders first, depth first, then its own files.
    static void CollectFiles(const CString& folder, const CString& pattern, std::vector<CString>& files);

    // Reads the last report (in path order) of the result folder's tree
    // that is not filed yet and files it into "_Archive" or "_Bad".
    int CheckNProcessFile() override;
};
