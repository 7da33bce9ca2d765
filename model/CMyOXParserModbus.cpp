// The Modbus-server configuration file of CMyOXParser (DorevorDevice).
//
// The writer escapes every text it puts into an attribute, so names with
// '&', '<' or '"' load again. Numbers that do not fit their field (a slave
// address above 255, a register above 65535) are refused when read instead
// of being cut to their low bits. The FTP password is stored only in its
// scrambled form and never reaches a log line.

#include "model/CMyOXParser.h"

#include "core/CBaseFile.h"
#include "core/CLogFile.h"
#include "core/CPassword.h"
#include "core/ShellServices.h"
#include "model/CModbusServerSettings.h"
#include "model/DevLibCodes.h"
#include "model/OXValueParse.h"
#include "platform/afx/CException.h"
#include "platform/win/WinUser.h"

#include <climits>
#include <memory>
#include <vector>

namespace {

template <class... Args>
void LogModbusError(const char* format, const Args&... args)
{
    CString text;
    text.Format(format, args...);
    GetLogFile().Log(text);
}

bool ModbusNamed(COXAttribute attribute, const char* name)
{
    return CMyOXParser::IsAttributeName(attribute, name) != FALSE;
}

// A decimal value within [nMin, nMax].
bool ParseRanged(LPCTSTR lpszValue, int nMin, int nMax, int& nValue)
{
    int n = 0;
    if (!ParseOXInt(lpszValue, n) || n < nMin || n > nMax)
        return false;
    nValue = n;
    return true;
}

BOOL ReadModbusParm(COXObject element, CModbusServerSettings& server)
{
    for (COXAttribute attr = element.first_attribute(); attr; attr = attr.next_attribute()) {
        const CString value = attr.value();
        int n = 0;
        if (ModbusNamed(attr, "Addr")) {
            if (!ParseRanged(value, 0, 255, n)) {
                LogModbusError("Bad ModbusParm Addr tag='%s'", value);
                return FALSE;
            }
            server.SetSlaveAddr(static_cast<BYTE>(n));
        } else if (ModbusNamed(attr, "BaseReg")) {
            if (!ParseRanged(value, 0, 65535, n)) {
                LogModbusError("Bad ModbusParm BaseReg tag='%s'", value);
                return FALSE;
            }
            server.SetBaseReg(static_cast<WORD>(n));
        } else if (ModbusNamed(attr, "SampIntvMin")) {
            if (!ParseRanged(value, 0, INT_MAX / 60, n)) {
                LogModbusError("Bad ModbusParm SampIntvMin tag='%s'", value);
                return FALSE;
            }
            server.SetScheduleIntervalOffset(n * 60, server.GetScheduleOffset());
        } else if (ModbusNamed(attr, "SampOffsMin")) {
            if (!ParseRanged(value, 0, INT_MAX / 60, n)) {
                LogModbusError("Bad ModbusParm SampOffsMin tag='%s'", value);
                return FALSE;
            }
            server.SetScheduleIntervalOffset(server.GetScheduleInterval(), n * 60);
        }
    }
    return TRUE;
}

BOOL ReadModbusComm(COXObject element, CModbusServerSettings& server)
{
    CCommPortInfo& port = server.GetPortInfoRef();
    for (COXAttribute attr = element.first_attribute(); attr; attr = attr.next_attribute()) {
        const CString value = attr.value();
        int n = 0;
        if (ModbusNamed(attr, "Port")) {
            if (!ParseOXInt(value, n)) {
                LogModbusError("Bad Port tag='%s'", value);
                return FALSE;
            }
            port.SetPortIndex(n);
        } else if (ModbusNamed(attr, "Baud")) {
            if (!LookupDevLibKeyword(kBaudKeywords, value.GetStdString(), n)) {
                LogModbusError("Bad Baud tag='%s'", value);
                return FALSE;
            }
            port.SetBaudRate(n);
        } else if (ModbusNamed(attr, "Parity")) {
            if (!LookupDevLibKeyword(kParityKeywords, LowerOX(value).GetStdString(), n)) {
                LogModbusError("Bad Parity tag='%s'", value);
                return FALSE;
            }
            port.SetParity(static_cast<char>(n));
        } else if (ModbusNamed(attr, "DataBit")) {
            if (!LookupDevLibKeyword(kDataBitKeywords, value.GetStdString(), n)) {
                LogModbusError("Bad DataBit tag='%s'", value);
                return FALSE;
            }
            port.SetDataBits(n);
        } else if (ModbusNamed(attr, "StopBit")) {
            if (!LookupDevLibKeyword(kStopBitKeywords, value.GetStdString(), n)) {
                LogModbusError("Bad StopBit tag='%s'", value);
                return FALSE;
            }
            port.SetStopBits(n);
        }
    }
    return TRUE;
}

BOOL ReadRegister(COXObject element, CModbusReg& reg)
{
    for (COXAttribute attr = element.first_attribute(); attr; attr = attr.next_attribute()) {
        const CString value = attr.value();
        int n = 0;
        if (ModbusNamed(attr, "Pos")) {
            if (!ParseRanged(value, 0, 65535, n)) {
                LogModbusError("Bad Parm Pos tag='%s'", value);
                return FALSE;
            }
            reg.m_wPos = static_cast<WORD>(n);
        } else if (ModbusNamed(attr, "NID")) {
            // Compared as written: the x must be lower case.
            if (!ParseOXHex(value, 8, reg.m_dwParmNID)) {
                LogModbusError("Bad Parm NID tag='%s'", value);
                return FALSE;
            }
        } else if (ModbusNamed(attr, "CustName")) {
            reg.m_strCustName = value;
        } else if (ModbusNamed(attr, "CustUnit")) {
            reg.m_strCustUnit = value;
        } else if (ModbusNamed(attr, "XMLTag")) {
            reg.m_strXMLTag = value;
        }
    }
    return TRUE;
}

} // namespace

BOOL CMyOXParser::ReadModbusServerConfig(CModbusServerSettings& server)
{
    COXObject device = FindElement(GetRoot(), "DorevorDevice");
    if (!device) {
        GetLogFile().Log("Element 'DorevorDevice' not found.");
        GetShellServices().MessageBox("Element 'DorevorDevice' not found.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    int nVersion = 0;
    CTime date;
    if (!ReadLibVersionDate(device, nVersion, date))
        return FALSE;
    server.SetConfigVersion(nVersion);
    server.SetConfigDate(date);

    if (COXObject parm = FindElement(device, "ModbusParm")) {
        if (!ReadModbusParm(parm, server))
            return FALSE;
    }
    if (COXObject comm = FindElement(device, "ModbusComm")) {
        if (!ReadModbusComm(comm, server))
            return FALSE;
    }
    if (COXObject results = FindElement(device, "VirevUZParm")) {
        if (COXAttribute prefix = FindAttribute(results, "RQLFilePrefix"))
            server.SetResultPrefix(prefix.value());
        if (COXAttribute folder = FindAttribute(results, "RQLFolder"))
            server.SetResultFolder(folder.value());
    }
    if (COXObject ftp = FindElement(device, "FTP")) {
        if (COXAttribute url = FindAttribute(ftp, "URL"))
            server.SetFTPURL(url.value());
        if (COXAttribute user = FindAttribute(ftp, "User"))
            server.SetFTPUser(user.value());
        if (COXAttribute password = FindAttribute(ftp, "Password")) {
            CPassword stored;
            stored.SetScrambled(password.value());
            server.SetFTPPassword(stored.GetPassword());
        }
    }

    CModbusRegArray& regs = server.GetRegArray();
    regs.DeleteAll();
    COXObject parmList = FindElement(device, "ParmList");
    if (!parmList)
        return TRUE;
    for (COXObject parm = parmList.child("Parm"); parm; parm = parm.next_sibling("Parm")) {
        auto reg = std::make_unique<CModbusReg>();
        if (!ReadRegister(parm, *reg))
            return FALSE;
        regs.Add(reg.release());
    }
    return TRUE;
}

BOOL CMyOXParser::WriteModbusServerConfig(CBaseFile& file, const CModbusServerSettings& server)
{
    auto esc = [](const CString& text) { return EscapeOXAttribute(text); };
    const CCommPortInfo& port = server.GetPortInfo();
    CPassword password;
    password.SetPassword(server.GetFTPPassword());

    std::vector<CString> lines;
    auto add = [&lines](const CString& line) { lines.push_back(line); };
    CString line;
    add("<?xml version=\"1.0\"?>\r\n");
    add("<!-- ======================================================================= -->\r\n");
    add("<!-- Modbus server configuration: edit it in the program, not by hand.       -->\r\n");
    line.Format("<!-- Generated by Quorix %s -->\r\n", CTime::GetCurrentTime().Format("%Y/%m/%d %H:%M:%S"));
    add(line);
    add("<!-- Korvane                                                                 -->\r\n");
    add("<!-- ======================================================================= -->\r\n");
    line.Format("<DorevorDevice Version=\"%d.%d\" Date=\"%s\" >\r\n", server.GetConfigVersion() / 100,
                server.GetConfigVersion() % 100, server.GetConfigDate().Format("%Y/%m/%d"));
    add(line);
    line.Format("\t<ModbusParm Addr=\"%d\" BaseReg=\"%d\" SampIntvMin=\"%d\" SampOffsMin=\"%d\" />\r\n",
                static_cast<int>(server.GetSlaveAddr()), static_cast<int>(server.GetBaseReg()),
                server.GetScheduleInterval() / 60, server.GetScheduleOffset() / 60);
    add(line);
    line.Format("\t<ModbusComm Port=\"%d\" Baud=\"%d\" Parity=\"%c\" DataBit=\"%d\" StopBit=\"%d\" />\r\n",
                port.GetPortIndex(), port.GetBaudRate(), port.GetParity(), port.GetDataBits(), port.GetStopBits());
    add(line);
    line.Format("\t<VirevUZParm RQLFilePrefix=\"%s\" RQLFolder=\"%s\" />\r\n", esc(server.GetResultPrefix()),
                esc(server.GetResultFolder()));
    add(line);
    line.Format("\t<FTP URL=\"%s\" User=\"%s\" Password=\"%s\" />\r\n", esc(server.GetFTPURL()),
                esc(server.GetFTPUser()), esc(password.GetScrambled()));
    add(line);
    add("\t<ParmList>\r\n");
    const CModbusRegArray& regs = server.GetRegArray();
    for (int i = 0; i < regs.GetSize(); ++i) {
        const CModbusReg* pReg = regs.GetAt(i);
        line.Format("\t\t<Parm Pos=\"%d\" NID=\"0x%08x\" CustName=\"%s\" CustUnit=\"%s\" XMLTag=\"%s\" />\r\n",
                    static_cast<int>(pReg->m_wPos), pReg->m_dwParmNID, esc(pReg->m_strCustName),
                    esc(pReg->m_strCustUnit), esc(pReg->m_strXMLTag));
        add(line);
    }
    add("\t</ParmList>\r\n");
    add("</DorevorDevice>\r\n");

    try {
        for (const CString& text : lines) {
            if (!file.WriteString(text))
                return FALSE;
        }
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}
