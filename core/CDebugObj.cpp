#include "core/CDebugObj.h"

#include "core/CCountedBuf.h"
#include "core/CoreStrings.h"
#include "platform/win/WinUser.h"

#include <cstdio>

namespace {

// The file-name part of a path: the text after its last separator.
LPCTSTR FileNamePart(LPCTSTR path)
{
    LPCTSTR name = path;
    for (LPCTSTR p = path; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/')
            name = p + 1;
    }
    return name;
}

} // namespace

BOOL CDebugObj::IsDiagOn()
{
    return GetShellServices().IsLogDiagnosticData();
}

void CDebugObj::DiagText(LPCTSTR text)
{
    if (!IsDiagOn() || text == nullptr)
        return;
    GetShellServices().DiagOutput(text);
}

void CDebugObj::StatusText(LPCTSTR text)
{
    GetShellServices().SetStatusMsg(text != nullptr ? text : "");
}

void CDebugObj::DebugMsgBoxText(LPCTSTR text)
{
    if (m_nDebug == 0)
        return;
    GetShellServices().MessageBox(text != nullptr ? text : "", MB_OK);
}

void CDebugObj::DiagLine(LPCTSTR text)
{
    if (!IsDiagOn())
        return;
    CString line(text);
    line += "\r\n";
    DiagText(line);
}

void CDebugObj::DiagMsgId(UINT nID)
{
    if (!IsDiagOn())
        return;
    DiagText(LoadCoreString(nID));
}

void CDebugObj::DiagLineId(UINT nID)
{
    if (!IsDiagOn())
        return;
    DiagLine(LoadCoreString(nID));
}

void CDebugObj::DiagSourceMsg(LPCTSTR message, LPCTSTR sourcePath, int nLine)
{
    DiagPrintf("%s (file: %s; line: %d)\r\n", message != nullptr ? message : "",
               FileNamePart(sourcePath != nullptr ? sourcePath : ""), nLine);
}

void CDebugObj::DiagHexDump(const BYTE* bytes, int nCount)
{
    if (!IsDiagOn() || bytes == nullptr || nCount <= 0)
        return;
    CString text;
    char hex[4];
    for (int i = 0; i < nCount; ++i) {
        std::snprintf(hex, sizeof hex, "%02X ", bytes[i]);
        text += hex;
    }
    DiagText(text);
}

void CDebugObj::DiagHexDumpBuf(const CCountedBuf& buf)
{
    DiagHexDump(buf.GetBuffer(), buf.GetCount());
}

void CDebugObj::DiagHexDumpBufLine(const CCountedBuf& buf)
{
    DiagHexDumpBuf(buf);
    DiagLine("");
}

void CDebugObj::ClearDiag()
{
    if (!IsDiagOn())
        return;
    GetShellServices().ClearDiagOutput();
}

void CDebugObj::DiagDataBufferFull()
{
    DiagMsgId(IDS_DATA_BUFFER_FULL);
}

void CDebugObj::StatusMsgId(UINT nID)
{
    StatusText(LoadCoreString(nID));
}

void CDebugObj::DebugStatusMsgId(UINT nID)
{
    if (m_nDebug == 0)
        return;
    StatusText(LoadCoreString(nID));
}

void CDebugObj::DebugMsgBoxId(UINT nID)
{
    if (m_nDebug == 0)
        return;
    DebugMsgBoxText(LoadCoreString(nID));
}

void CDebugObj::DebugModbusErrorBox(LPCTSTR source, int nErrorCode)
{
    DebugMsgBox("%s - Error receiving Modbus respond.  Ecode=%d", source != nullptr ? source : "", nErrorCode);
}

void ShowOrDiagMessage(LPCTSTR text, BOOL bShowBox, UINT nType)
{
    if (bShowBox) {
        GetShellServices().MessageBox(text != nullptr ? text : "", nType);
        return;
    }
    GetDebugObj().DiagLine(text);
}

char* ReplaceNonPrintable(char* text, int nMaxLen)
{
    char* p = text;
    int n = 0;
    for (; *p != '\0'; ++p, ++n) {
        if (nMaxLen != 0 && n >= nMaxLen - 1) {
            *p = '\0';
            break;
        }
        unsigned char ch = static_cast<unsigned char>(*p);
        if (ch == '%')
            *p = '^';
        else if (ch < 0x20 || ch > 0x7E)
            *p = '@';
    }
    return p;
}
