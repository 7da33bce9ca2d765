#include "modbusserver/CAgilentModbusServer.h"

#include "drivers/instruments/lab/LabResultFiles.h"

IMPLEMENT_DYNCREATE(CAgilentModbusServer, CModbusServer)

int CAgilentModbusServer::ReadAgilentCSVFile(LPCTSTR lpszPath)
{
    return ::ReadAgilentCSVFile(lpszPath, GetRegArray());
}
