// The device-library reader of CMyOXParser: the KorvaneDevLib grammar.
//
// Structural errors (root, version, date, maker list, unknown maker,
// duplicate device) are shown in a message box and end the read. A bad value
// inside a Device is one line in the application log and rejects that
// device only; the log then says at which line of the file the rejected
// device starts.

#include "model/CMyOXParser.h"

#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "model/CKiv_DevLib.h"
#include "model/DevLibCodes.h"
#include "model/OXValueParse.h"
#include "platform/win/WinUser.h"

#include <memory>

namespace {

template <class... Args>
void LogReadError(const char* format, const Args&... args)
{
    CString text;
    text.Format(format, args...);
    GetLogFile().Log(text);
}

void ShowReadError(const CString& text, int nLine)
{
    CString logged = text;
    if (nLine > 0)
        logged.AppendFormat(" (line %d)", nLine);
    GetLogFile().Log(logged);
    GetShellServices().MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// Yes/no values compare lowered.
bool ParseYesNo(LPCTSTR lpszValue, int& nValue)
{
    return LookupDevLibKeyword(kYesNoKeywords, LowerOX(lpszValue).GetStdString(), nValue);
}

bool Named(COXAttribute attribute, const char* name)
{
    return CMyOXParser::IsAttributeName(attribute, name) != FALSE;
}

} // namespace

BOOL CMyOXParser::ReadDevLib(CKiv_DevLib& devLib)
{
    COXObject library = FindElement(GetRoot(), "KorvaneDevLib");
    if (!library) {
        ShowReadError("Element 'KorvaneDevLib' not found.", 0);
        return FALSE;
    }
    if (!ReadLibVersionDate(library, devLib.m_nVersion, devLib.m_Date))
        return FALSE;
    if (!ReadMfgLib(library, devLib))
        return FALSE;

    int nObjects = 0;
    int nElements = 0;
    int nSucceeded = 0;
    int nFailed = 0;
    int nNewMfgMaps = 0;
    for (COXObject child = library.first_child(); child; child = child.next_sibling()) {
        ++nObjects;
        if (GetKind(child) != OX_ELEMENT)
            continue;
        ++nElements;
        if (std::string_view(child.name()) != "Device") {
            if (std::string_view(child.name()) != "MfgLib")
                LogReadError("Element '%s' at line %d ignored.", child.name(), GetLineOf(child));
            continue;
        }
        CKiv_DevLibNode* pEntry = ReadDevice(child);
        if (pEntry == nullptr) {
            ++nFailed;
            LogReadError("Device element at line %d rejected.", GetLineOf(child));
            continue;
        }
        if (!StoreDevice(pEntry, devLib, nNewMfgMaps)) {
            LogReadError("Device element at line %d stopped the library load.", GetLineOf(child));
            return FALSE;
        }
        ++nSucceeded;
    }
    if (nFailed > 0) {
        LogReadError("\r\nTotal objects               = %d\r\nTotal elements              = %d\r\n"
                     "Num succ. 'device' elements = %d\r\nNum fail 'device' elements  = %d\r\n"
                     "Num MFG                     = %d\r\n",
                     nObjects, nElements, nSucceeded, nFailed, nNewMfgMaps);
    }
    return TRUE;
}

BOOL CMyOXParser::ReadLibVersionDate(COXObject element, int& nVersion, CTime& date)
{
    const int nLine = GetLineOf(element);
    COXAttribute version = FindAttribute(element, "Version");
    if (!version) {
        ShowReadError("'Version' attribute not found.", nLine);
        return FALSE;
    }
    if (!ParseOXVersion(version.value(), nVersion)) {
        ShowReadError("Bad 'Version' attribute.", nLine);
        return FALSE;
    }
    COXAttribute dateAttr = FindAttribute(element, "Date");
    if (!dateAttr) {
        ShowReadError("'Date' attribute not found.", nLine);
        return FALSE;
    }
    int nYear = 0;
    int nMonth = 0;
    int nDay = 0;
    if (!ParseOXDate(dateAttr.value(), nYear, nMonth, nDay)) {
        ShowReadError("Bad 'Date' attribute.", nLine);
        return FALSE;
    }
    date = CTime(nYear, nMonth, nDay, 0, 0, 0, -1);
    return TRUE;
}

BOOL CMyOXParser::ReadMfgLib(COXObject library, CKiv_DevLib& devLib)
{
    COXObject mfgLib = FindElement(library, "MfgLib");
    if (!mfgLib) {
        ShowReadError("Element 'MfgLib' not found.", GetLineOf(library));
        return FALSE;
    }
    for (COXObject mfg = mfgLib.child("Mfg"); mfg; mfg = mfg.next_sibling("Mfg")) {
        COXAttribute idAttr = FindAttribute(mfg, "ID");
        DWORD dwID = 0;
        if (!idAttr || !ParseOXHex(LowerOX(idAttr.value()), 4, dwID)) {
            LogReadError("Bad or missing Mfg ID at line %d.", GetLineOf(mfg));
            return FALSE;
        }
        const CString name = FindAttribute(mfg, "Name").value();
        if (name.IsEmpty()) {
            LogReadError("Empty Mfg Name at line %d.", GetLineOf(mfg));
            return FALSE;
        }
        const WORD wID = static_cast<WORD>(dwID);
        if (devLib.m_MfgMap.Find(wID) != nullptr) {
            CString text;
            text.Format("Duplicate Mfg ID: 0x%04x", static_cast<unsigned>(wID));
            ShowReadError(text, GetLineOf(mfg));
            return FALSE;
        }
        devLib.m_MfgMap.SetAt(wID, new CKiv_MfgNode(wID, name));
    }
    return TRUE;
}

BOOL CMyOXParser::StoreDevice(CKiv_DevLibNode* pEntry, CKiv_DevLib& devLib, int& nNewMfgMaps)
{
    std::unique_ptr<CKiv_DevLibNode> entry(pEntry);
    const WORD wMfgID = static_cast<WORD>(GetMfgIDOfNID(entry->m_dwNID));
    const WORD wDevID = static_cast<WORD>(GetDevIDOfNID(entry->m_dwNID));
    CKiv_MfgNode* pMfg = devLib.m_MfgMap.Find(wMfgID);
    if (pMfg == nullptr) {
        CString text;
        text.Format("Unknown Mfg ID: 0x%04x", static_cast<unsigned>(wMfgID));
        ShowReadError(text, 0);
        return FALSE;
    }
    pMfg->m_bHasDevices = 1;
    CKiv_MapWordToDevLibNode* pDevices = devLib.m_DevMap.Find(wMfgID);
    if (pDevices == nullptr) {
        pDevices = new CKiv_MapWordToDevLibNode;
        devLib.m_DevMap.SetAt(wMfgID, pDevices);
        ++nNewMfgMaps;
    }
    if (pDevices->Find(wDevID) != nullptr) {
        CString text;
        text.Format("Device with ID=0x%08x already exist.", entry->m_dwNID);
        ShowReadError(text, 0);
        return FALSE;
    }
    pDevices->SetAt(wDevID, entry.release());
    return TRUE;
}

CKiv_DevLibNode* CMyOXParser::ReadDevice(COXObject device)
{
    auto entry = std::make_unique<CKiv_DevLibNode>();
    if (!ReadDevID(device, *entry) || !ReadDoc(device, *entry) || !ReadParmList(device, *entry) ||
        !ReadDevConn(device, *entry) || !ReadDevPwr(device, *entry) || !ReadResistor(device, *entry) ||
        !ReadLogValue(device, *entry) || !ReadArgList(device, *entry))
        return nullptr;
    if (COXObject note = FindElement(device, "Note"))
        entry->m_strNote = FindAttribute(note, "Text").value();
    ApplyParmConnDefaults(*entry);
    return entry.release();
}

BOOL CMyOXParser::ReadDevID(COXObject device, CKiv_DevLibNode& entry)
{
    COXObject devID = FindElement(device, "DevID");
    if (!devID) {
        LogReadError("No DevID element");
        return FALSE;
    }
    int nCounted = 0;
    for (COXAttribute attr = devID.first_attribute(); attr; attr = attr.next_attribute()) {
        const CString value = attr.value();
        const std::string lowered = LowerOX(value).GetStdString();
        const DWORD dwNID = entry.m_dwNID;
        if (Named(attr, "NID")) {
            if (!ParseOXHex(lowered.c_str(), 8, entry.m_dwNID)) {
                LogReadError("Bad DevID NID tag='%s'", value);
                return FALSE;
            }
            ++nCounted;
        } else if (Named(attr, "Cat")) {
            if (!LookupDevLibKeyword(kCategoryKeywords, lowered, entry.m_nCategory)) {
                LogReadError("Bad Cat tag='%s' (NID=0x%08x)", value, dwNID);
                return FALSE;
            }
            ++nCounted;
        } else if (Named(attr, "Type")) {
            if (!LookupDevLibKeyword(kDevTypeKeywords, lowered, entry.m_nType)) {
                LogReadError("Bad Type tag='%s' (NID=0x%08x)", value, dwNID);
                return FALSE;
            }
            ++nCounted;
        } else if (Named(attr, "SubType")) {
            // Unknown subtypes leave the field as it is.
            LookupDevLibKeyword(kSubTypeKeywords, lowered, entry.m_nSubType);
        } else if (Named(attr, "Model")) {
            if (value.IsEmpty()) {
                LogReadError("Bad Model tag='%s' (NID=0x%08x)", value, dwNID);
                return FALSE;
            }
            entry.m_strModel = value;
            ++nCounted;
        } else if (Named(attr, "SubModel")) {
            entry.m_strSubModel = value;
        } else if (Named(attr, "Name")) {
            entry.m_strName = value;
        } else if (Named(attr, "Desc")) {
            entry.m_strDesc = value;
        } else if (Named(attr, "Class")) {
            if (!LookupDevLibKeyword(kClassKeywords, lowered, entry.m_nClass)) {
                LogReadError("Bad Class tag='%s' (NID=0x%08x)", value, dwNID);
                return FALSE;
            }
        } else if (Named(attr, "DevCap")) {
            if (!ParseOXHex(lowered.c_str(), 8, entry.m_dwDevCap)) {
                LogReadError("Bad DevCap tag='%s' (NID=0x%08x)", value, dwNID);
                return FALSE;
            }
        } else if (Named(attr, "Visible")) {
            if (!ParseYesNo(value, entry.m_bVisible)) {
                LogReadError("Bad Visible tag='%s' (NID=0x%08x)", value, dwNID);
                return FALSE;
            }
        }
    }
    if (nCounted != 4) {
        LogReadError("DevID needs NID, Cat, Type and Model once each (NID=0x%08x)", entry.m_dwNID);
        return FALSE;
    }
    return TRUE;
}

BOOL CMyOXParser::ReadDoc(COXObject device, CKiv_DevLibNode& entry)
{
    COXObject doc = FindElement(device, "Doc");
    if (!doc) {
        LogReadError("No Doc element (NID=0x%08x)", entry.m_dwNID);
        return FALSE;
    }
    int nCounted = 0;
    for (COXAttribute attr = doc.first_attribute(); attr; attr = attr.next_attribute()) {
        const CString value = attr.value();
        if (Named(attr, "ThumbImg")) {
            if (value.IsEmpty()) {
                LogReadError("Unspecified ThumbImg (NID=0x%08x)", entry.m_dwNID);
                return FALSE;
            }
            entry.m_strThumbImg = value;
            ++nCounted;
        } else if (Named(attr, "FullImg")) {
            entry.m_strFullImg = value;
        } else if (Named(attr, "LocalSpecSheet")) {
            entry.m_strLocalSpecSheet = value;
        } else if (Named(attr, "LocalAppNote")) {
            entry.m_strLocalAppNote = value;
        } else if (Named(attr, "LocalManual")) {
            entry.m_strLocalManual = value;
        } else if (Named(attr, "WebSpecSheet")) {
            entry.m_strWebSpecSheet = value;
        } else if (Named(attr, "WebAppNote")) {
            entry.m_strWebAppNote = value;
        } else if (Named(attr, "WebManual")) {
            entry.m_strWebManual = value;
        }
    }
    if (nCounted != 1) {
        LogReadError("Doc needs ThumbImg once (NID=0x%08x)", entry.m_dwNID);
        return FALSE;
    }
    return TRUE;
}

BOOL CMyOXParser::ReadParmList(COXObject device, CKiv_DevLibNode& entry)
{
    COXObject parmList = FindElement(device, "ParmList");
    if (!parmList)
        return TRUE;
    const DWORD dwNID = entry.m_dwNID;
    int nCounted = 0;
    for (COXAttribute attr = parmList.first_attribute(); attr; attr = attr.next_attribute()) {
        const CString value = attr.value();
        if (Named(attr, "Type")) {
            if (!ParseOXInt(value, entry.m_nParmListType)) {
                LogReadError("Bad ParmList Type tag='%s' (NID=0x%08x)", value, dwNID);
                return FALSE;
            }
            ++nCounted;
        } else if (Named(attr, "AutoDetect")) {
            if (!ParseYesNo(value, entry.m_bAutoDetect)) {
                LogReadError("Bad ParmList AutoDetect tag='%s' (NID=0x%08x)", value, dwNID);
                return FALSE;
            }
            ++nCounted;
        } else if (Named(attr, "MaxNumParmAllow")) {
            if (!ParseOXInt(value, entry.m_nMaxNumParmAllow)) {
                LogReadError("Bad ParmList MaxNumParmAllow tag='%s' (NID=0x%08x)", value, dwNID);
                return FALSE;
            }
        } else if (Named(attr, "Editable")) {
            if (!ParseYesNo(value, entry.m_bParmListEditable)) {
                LogReadError("Bad Editable tag='%s' (NID=0x%08x)", value, dwNID);
                return FALSE;
            }
        }
    }
    COXObject defList = FindElement(parmList, "DefParmList");
    if (nCounted == 2 && defList) {
        if (!ReadParmArray(defList, entry.m_DefParmList, dwNID) || entry.m_DefParmList.GetSize() == 0) {
            LogReadError("Bad DefParmList tag (NID=0x%08x)", dwNID);
            return FALSE;
        }
    }
    COXObject altList = FindElement(parmList, "AltParmList");
    if (nCounted >= 2 && altList) {
        if (!ReadParmArray(altList, entry.m_AltParmList, dwNID)) {
            LogReadError("Bad AltParmList tag (NID=0x%08x)", dwNID);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CMyOXParser::ReadParmArray(COXObject list, CKiv_DevParmArray& parms, DWORD dwNID)
{
    const CString listName = list.name();
    for (COXObject parmElement = list.child("Parm"); parmElement; parmElement = parmElement.next_sibling("Parm")) {
        auto parm = std::make_unique<CKiv_DevParm>();
        parm->m_nNMEA183Field = -1;
        bool bHasNID = false;
        for (COXAttribute attr = parmElement.first_attribute(); attr; attr = attr.next_attribute()) {
            const CString value = attr.value();
            if (Named(attr, "NID")) {
                if (bHasNID) {
                    LogReadError("'NID' tag appears multiple times in '%s' (NID=0x%08x)", listName, dwNID);
                    return FALSE;
                }
                if (!ParseOXHex(LowerOX(value), 8, parm->m_dwNID)) {
                    LogReadError("Bad NID tag='%s' (NID=0x%08x)", value, dwNID);
                    return FALSE;
                }
                bHasNID = true;
            } else if (Named(attr, "Qualifier")) {
                parm->m_strQualifier = value;
            } else if (Named(attr, "NMEA183Msg")) {
                parm->m_strNMEA183Msg = value;
            } else if (Named(attr, "NMEA183Field")) {
                if (!ParseOXInt(value, parm->m_nNMEA183Field)) {
                    LogReadError("Bad NMEA183Field tag='%s' (NID=0x%08x)", value, dwNID);
                    return FALSE;
                }
            }
        }
        if (!bHasNID) {
            LogReadError("No 'NID' tag for '%s' (NID=0x%08x)", listName, dwNID);
            return FALSE;
        }
        const bool bNMEAValid = parm->m_strNMEA183Msg.IsEmpty()
                                    ? parm->m_nNMEA183Field <= 0
                                    : (parm->m_nNMEA183Field >= 1 && parm->m_nNMEA183Field <= 27);
        if (!bNMEAValid) {
            LogReadError("Invalid NMEA183Msg/NMEA183Field tag for '%s' (NID=0x%08x)", listName, dwNID);
            return FALSE;
        }
        for (COXObject child = parmElement.first_child(); child; child = child.next_sibling()) {
            if (GetKind(child) != OX_ELEMENT)
                continue;
            const std::string_view name = child.name();
            if (name == "Arg") {
                auto arg = std::make_unique<CKiv_DevArg>();
                if (!ReadParmArg(child, *arg, dwNID))
                    return FALSE;
                parm->m_ArgList.Add(arg.release());
            } else if (name == "ParmConn") {
                COXAttribute connType = FindAttribute(child, "ConnType");
                COXAttribute devAddr = FindAttribute(child, "DevAddr");
                if (!connType != !devAddr) {
                    LogReadError("ParmConn needs both ConnType and DevAddr (NID=0x%08x)", dwNID);
                    return FALSE;
                }
                if (!connType)
                    continue;
                if (!LookupDevLibKeyword(kParmConnKeywords, LowerOX(connType.value()).GetStdString(),
                                         parm->m_nConnType)) {
                    LogReadError("Bad parm ConnType tag='%s' (NID=0x%08x)", connType.value(), dwNID);
                    return FALSE;
                }
                if (!ParseOXInt(devAddr.value(), parm->m_nDevAddr)) {
                    LogReadError("Bad DevAddr tag='%s' (NID=0x%08x)", devAddr.value(), dwNID);
                    return FALSE;
                }
            }
        }
        parms.Add(parm.release());
    }
    return TRUE;
}

BOOL CMyOXParser::ReadParmArg(COXObject arg, CKiv_DevArg& devArg, DWORD dwNID)
{
    int nCounted = 0;
    for (COXAttribute attr = arg.first_attribute(); attr; attr = attr.next_attribute()) {
        const CString value = attr.value();
        if (Named(attr, "Label")) {
            if (value.IsEmpty()) {
                LogReadError("Bad Label tag='%s' (NID=0x%08x)", value, dwNID);
                return FALSE;
            }
            devArg.m_strLabel = value;
            ++nCounted;
        } else if (Named(attr, "Val")) {
            // The text is kept as written; a value that is not a number
            // leaves the number as it was.
            devArg.m_strValue = value;
            ParseOXFloat(value, devArg.m_fValue);
            ++nCounted;
        } else if (Named(attr, "Editable")) {
            if (!ParseYesNo(value, devArg.m_bEditable)) {
                LogReadError("Bad Editable tag='%s' (NID=0x%08x)", value, dwNID);
                return FALSE;
            }
            ++nCounted;
        } else if (Named(attr, "Prec")) {
            if (!ParseOXInt(value, devArg.m_nPrec)) {
                LogReadError("Bad Prec tag='%s' (NID=0x%08x)", value, dwNID);
                return FALSE;
            }
        } else if (Named(attr, "Min")) {
            if (!ParseOXFloat(value, devArg.m_fMin)) {
                LogReadError("Bad Min tag='%s' (NID=0x%08x)", value, dwNID);
                return FALSE;
            }
        } else if (Named(attr, "Max")) {
            if (!ParseOXFloat(value, devArg.m_fMax)) {
                LogReadError("Bad Max tag='%s' (NID=0x%08x)", value, dwNID);
                return FALSE;
            }
        } else if (Named(attr, "Type")) {
            if (!LookupDevLibKeyword(kArgTypeKeywords, value.GetStdString(), devArg.m_nType)) {
                LogReadError("Bad Type tag='%s' (NID=0x%08x)", value, dwNID);
                return FALSE;
            }
        }
    }
    if (nCounted != 3) {
        LogReadError("Parameter Arg needs Label, Val and Editable once each (NID=0x%08x)", dwNID);
        return FALSE;
    }
    return TRUE;
}

BOOL CMyOXParser::ReadDevConn(COXObject device, CKiv_DevLibNode& entry)
{
    COXObject devConn = FindElement(device, "DevConn");
    if (!devConn) {
        LogReadError("No DevConn element (NID=0x%08x)", entry.m_dwNID);
        return FALSE;
    }
    if (COXAttribute flag = FindAttribute(devConn, "ConnFlag")) {
        if (!ParseOXHex(LowerOX(flag.value()), 8, entry.m_dwConnFlag)) {
            LogReadError("Bad DevConn ConnFlag tag='%s' (NID=0x%08x)", flag.value(), entry.m_dwNID);
            return FALSE;
        }
    }
    static constexpr const char* kSlots[CKiv_DevLibNode::ConnCount] = {"PriConn", "SecConn", "AltSecConn"};
    for (int i = 0; i < CKiv_DevLibNode::ConnCount; ++i) {
        if (COXObject connElement = FindElement(devConn, kSlots[i]))
            ReadConnElement(connElement, entry.m_Conn[i], entry.m_dwNID);
    }
    if (!FindElement(devConn, "PriConn") && !FindElement(devConn, "SecConn")) {
        LogReadError("DevConn needs PriConn or SecConn (NID=0x%08x)", entry.m_dwNID);
        return FALSE;
    }
    return TRUE;
}

void CMyOXParser::ReadConnElement(COXObject connElement, CKiv_DevConn& conn, DWORD dwNID)
{
    CCommPortInfo& port = conn.m_PortInfo;
    for (COXAttribute attr = connElement.first_attribute(); attr; attr = attr.next_attribute()) {
        const CString value = attr.value();
        const std::string lowered = LowerOX(value).GetStdString();
        int n = 0;
        // An error ends the reading of this connection; the device stays.
        if (Named(attr, "ConnType")) {
            if (!LookupDevLibKeyword(kDevConnKeywords, lowered, conn.m_nConnType))
                return LogReadError("Bad dev ConnType tag='%s' (NID=0x%08x)", value, dwNID);
        } else if (Named(attr, "DevAddr")) {
            if (!ParseOXInt(value, conn.m_nDevAddr))
                return LogReadError("Bad DevAddr tag='%s' (NID=0x%08x)", value, dwNID);
        } else if (Named(attr, "Port")) {
            if (!ParseOXInt(value, n))
                return LogReadError("Bad Port tag='%s' (NID=0x%08x)", value, dwNID);
            port.SetPortIndex(n);
        } else if (Named(attr, "Baud")) {
            if (!LookupDevLibKeyword(kBaudKeywords, value.GetStdString(), n))
                return LogReadError("Bad Baud tag='%s' (NID=0x%08x)", value, dwNID);
            port.SetBaudRate(n);
        } else if (Named(attr, "Parity")) {
            if (!LookupDevLibKeyword(kParityKeywords, lowered, n))
                return LogReadError("Bad Parity tag='%s' (NID=0x%08x)", value, dwNID);
            port.SetParity(static_cast<char>(n));
        } else if (Named(attr, "DataBit")) {
            if (!LookupDevLibKeyword(kDataBitKeywords, value.GetStdString(), n))
                return LogReadError("Bad DataBit tag='%s' (NID=0x%08x)", value, dwNID);
            port.SetDataBits(n);
        } else if (Named(attr, "StopBit")) {
            if (!LookupDevLibKeyword(kStopBitKeywords, value.GetStdString(), n))
                return LogReadError("Bad StopBit tag='%s' (NID=0x%08x)", value, dwNID);
            port.SetStopBits(n);
        } else if (Named(attr, "Handshake")) {
            if (!LookupDevLibKeyword(kHandshakeKeywords, lowered, n))
                return LogReadError("Bad Handshake tag='%s' (NID=0x%08x)", value, dwNID);
            port.SetHandshake(n);
        } else if (Named(attr, "IPPort")) {
            if (!ParseOXInt(value, n))
                return LogReadError("Bad IPPort tag='%s' (NID=0x%08x)", value, dwNID);
            port.SetIPPort(n);
        } else if (Named(attr, "IPAddress")) {
            if (!ParseOXIPv4(value))
                return LogReadError("Bad IPAddress tag='%s' (NID=0x%08x)", value, dwNID);
            port.SetIPAddr(value);
        } else if (Named(attr, "AdvOnly")) {
            if (!LookupDevLibKeyword(kAdvOnlyKeywords, value.GetStdString(), conn.m_bAdvOnly))
                return LogReadError("Bad AdvOnly tag='%s' (NID=0x%08x)", value, dwNID);
        }
    }
}

BOOL CMyOXParser::ReadDevPwr(COXObject device, CKiv_DevLibNode& entry)
{
    COXObject devPwr = FindElement(device, "DevPwr");
    if (!devPwr)
        return TRUE;
    int nCounted = 0;
    for (COXAttribute attr = devPwr.first_attribute(); attr; attr = attr.next_attribute()) {
        const CString value = attr.value();
        if (Named(attr, "Channel")) {
            if (!LookupDevLibKeyword(kPwrChannelKeywords, LowerOX(value).GetStdString(), entry.m_nPwrChannel)) {
                LogReadError("Bad Channel tag='%s' (NID=0x%08x)", value, entry.m_dwNID);
                return FALSE;
            }
            ++nCounted;
        } else if (Named(attr, "Duration")) {
            if (!ParseOXInt(value, entry.m_nPwrDuration)) {
                LogReadError("Bad Duration tag='%s' (NID=0x%08x)", value, entry.m_dwNID);
                return FALSE;
            }
            ++nCounted;
        } else if (Named(attr, "Editable")) {
            if (!ParseYesNo(value, entry.m_bPwrEditable)) {
                LogReadError("Bad Editable tag='%s' (NID=0x%08x)", value, entry.m_dwNID);
                return FALSE;
            }
            ++nCounted;
        }
    }
    if (nCounted != 0 && nCounted != 3) {
        LogReadError("DevPwr needs Channel, Duration and Editable together (NID=0x%08x)", entry.m_dwNID);
        return FALSE;
    }
    return TRUE;
}

BOOL CMyOXParser::ReadResistor(COXObject device, CKiv_DevLibNode& entry)
{
    COXObject resistor = FindElement(device, "Resistor");
    if (!resistor)
        return TRUE;
    int nCounted = 0;
    for (COXAttribute attr = resistor.first_attribute(); attr; attr = attr.next_attribute()) {
        const CString value = attr.value();
        if (Named(attr, "Val")) {
            if (!ParseOXFloat(value, entry.m_fResistor)) {
                LogReadError("Bad Resistor Val tag='%s' (NID=0x%08x)", value, entry.m_dwNID);
                return FALSE;
            }
            ++nCounted;
        } else if (Named(attr, "Editable")) {
            if (!ParseYesNo(value, entry.m_bResistorEditable)) {
                LogReadError("Bad Resistor Editable tag='%s' (NID=0x%08x)", value, entry.m_dwNID);
                return FALSE;
            }
            ++nCounted;
        }
    }
    if (nCounted != 0 && nCounted != 2) {
        LogReadError("Resistor needs Val and Editable together (NID=0x%08x)", entry.m_dwNID);
        return FALSE;
    }
    return TRUE;
}

BOOL CMyOXParser::ReadLogValue(COXObject device, CKiv_DevLibNode& entry)
{
    entry.m_nLogValueType = 0;
    entry.m_bLogValueEditable = 1;
    COXObject logValue = FindElement(device, "LogValue");
    if (!logValue)
        return TRUE;
    int nCounted = 0;
    for (COXAttribute attr = logValue.first_attribute(); attr; attr = attr.next_attribute()) {
        const CString value = attr.value();
        if (Named(attr, "Type")) {
            if (!LookupDevLibKeyword(kLogValueKeywords, LowerOX(value).GetStdString(), entry.m_nLogValueType)) {
                LogReadError("Bad LogValue Type tag='%s' (NID=0x%08x)", value, entry.m_dwNID);
                return FALSE;
            }
            ++nCounted;
        } else if (Named(attr, "Editable")) {
            if (!ParseYesNo(value, entry.m_bLogValueEditable)) {
                LogReadError("Bad LogValue Editable tag='%s' (NID=0x%08x)", value, entry.m_dwNID);
                return FALSE;
            }
            ++nCounted;
        }
    }
    if (nCounted != 0 && nCounted != 2) {
        LogReadError("LogValue needs Type and Editable together (NID=0x%08x)", entry.m_dwNID);
        return FALSE;
    }
    return TRUE;
}

BOOL CMyOXParser::ReadArgList(COXObject device, CKiv_DevLibNode& entry)
{
    COXObject argList = FindElement(device, "ArgList");
    if (!argList)
        return TRUE;
    const DWORD dwNID = entry.m_dwNID;
    for (COXObject arg = argList.child("Arg"); arg; arg = arg.next_sibling("Arg")) {
        auto devArg = std::make_unique<CKiv_DevArg>();
        bool bHasLabel = false;
        for (COXAttribute attr = arg.first_attribute(); attr; attr = attr.next_attribute()) {
            const CString value = attr.value();
            if (Named(attr, "Label")) {
                if (value.IsEmpty()) {
                    LogReadError("Bad Arg Label tag='%s' (NID=0x%08x)", value, dwNID);
                    return FALSE;
                }
                devArg->m_strLabel = value;
                bHasLabel = true;
            } else if (Named(attr, "Val")) {
                devArg->m_strValue = value;
                ParseOXFloat(value, devArg->m_fValue);
            } else if (Named(attr, "Editable")) {
                if (!ParseYesNo(value, devArg->m_bEditable)) {
                    LogReadError("Bad Arg Editable tag='%s' (NID=0x%08x)", value, dwNID);
                    return FALSE;
                }
            } else if (Named(attr, "Prec")) {
                if (!ParseOXInt(value, devArg->m_nPrec)) {
                    LogReadError("Bad Arg Prec tag='%s' (NID=0x%08x)", value, dwNID);
                    return FALSE;
                }
            } else if (Named(attr, "Min")) {
                if (!ParseOXFloat(value, devArg->m_fMin)) {
                    LogReadError("Bad Arg Min tag='%s' (NID=0x%08x)", value, dwNID);
                    return FALSE;
                }
            } else if (Named(attr, "Max")) {
                if (!ParseOXFloat(value, devArg->m_fMax)) {
                    LogReadError("Bad Arg Max tag='%s' (NID=0x%08x)", value, dwNID);
                    return FALSE;
                }
            } else if (Named(attr, "Type")) {
                if (!LookupDevLibKeyword(kArgTypeKeywords, value.GetStdString(), devArg->m_nType)) {
                    LogReadError("Bad Type tag='%s' (NID=0x%08x)", value, dwNID);
                    return FALSE;
                }
            }
        }
        if (!bHasLabel) {
            LogReadError("Missing Arg Label tag (NID=0x%08x)", dwNID);
            return FALSE;
        }
        entry.m_ArgList.Add(devArg.release());
    }
    return TRUE;
}

void CMyOXParser::ApplyParmConnDefaults(CKiv_DevLibNode& entry)
{
    const CKiv_DevConn& secConn = entry.m_Conn[1];
    for (int i = 0; i < entry.m_DefParmList.GetSize(); ++i) {
        CKiv_DevParm* pParm = entry.m_DefParmList.GetAt(i);
        if (pParm->m_nConnType != -1)
            continue;
        pParm->m_nConnType = secConn.m_nConnType;
        pParm->m_nDevAddr = secConn.m_nDevAddr + i;
    }
    for (int i = 0; i < entry.m_AltParmList.GetSize(); ++i) {
        CKiv_DevParm* pParm = entry.m_AltParmList.GetAt(i);
        if (pParm->m_nConnType != -1)
            continue;
        pParm->m_nConnType = secConn.m_nConnType;
        pParm->m_nDevAddr = secConn.m_nDevAddr;
    }
}
