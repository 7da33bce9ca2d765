#pragma once
// The server of an Agilent chromatograph: its scans read ESR exports; its CSV sample reports are
// read for the generic import.

#include "modbusserver/CModbusServer.h"

class CAgilentModbusServer : public CModbusServer {
    DECLARE_DYNCREATE(CAgilentModbusServer)
public:
    CAgilentModbusServer() : CModbusServer(kServerAgilent) {}

    // Reads a CSV sample report into the registers; 1 when read, else 0
    // (the diagnostic output says why). ReadCSVReport is the same entry
    // under the name the generic import knows it by.
    int ReadAgilentCSVFile(LPCTSTR lpszPath);
    int ReadCSVReport(LPCTSTR lpszPath) { return ReadAgilentCSVFile(lpszPath); }
    // Reads an ESR export where it lies into the registers; 1 or 0.
    int ParseESRFile(LPCTSTR lpszPath);

    // Reads the last ".ESD" export of the result folder (".ISD" while no
    // ".ESD" is there) and files it into the prefix's "_Archive" or "_Bad"
    // folder.
    int CheckNProcessFile() override;
};
