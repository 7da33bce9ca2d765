#pragma once
// The server of a biomonitor: it serves the fish banks' states and pre-processor values of its XML
// data files.

#include "modbusserver/CModbusServer.h"

class CBivioModbusServer : public CModbusServer {
    DECLARE_DYNCREATE(CBivioModbusServer)
public:
    // The file appended to a data file the monitor has not closed yet.
    static constexpr const char* kEndTagFile = "bivio_endtag.xml";

    CBivioModbusServer() : CModbusServer(kServerBivio) {}

    // Appends the end-tag file to the data file unless the file already
    // closes its "XML-STFF" element: 1 when it is closed afterwards, 0 when
    // the file cannot be read or the append fails.
    static int EnsureEndTag(LPCTSTR lpszPath);
    // Reads a data file into the registers; 1 when read, else 0.
    int ParseDataFile(LPCTSTR lpszPath);

    // Reads the newest data file of the last sub-folder of the result
    // folder, through a closed temporary copy; the files stay where they
    // are.
    int CheckNProcessFile() override;
};
