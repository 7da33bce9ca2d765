#include "modbusserver/CDorevorModbusServer.h"

#include "drivers/instruments/lab/LabResultFiles.h"

IMPLEMENT_DYNCREATE(CDorevorModbusServer, CModbusServer)

int CDorevorModbusServer::ReadRQLSumFile(LPCTSTR lpszPath)
{
    return ::ReadRQLSumFile(lpszPath, GetRegArray());
}
