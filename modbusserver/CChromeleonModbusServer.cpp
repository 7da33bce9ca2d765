#include "modbusserver/CChromeleonModbusServer.h"

#include "drivers/instruments/lab/LabResultFiles.h"

IMPLEMENT_DYNCREATE(CChromeleonModbusServer, CModbusServer)

int CChromeleonModbusServer::ReadChromeleonTSVFile(LPCTSTR lpszPath)
{
    return ::ReadChromeleonTSVFile(lpszPath, GetRegArray());
}
