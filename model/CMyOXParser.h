#pragma once
// The program's XML reader and writer. It offers the small set of parser
// operations the program uses (parse a file or a text, the document root,
// named child and attribute look-ups, kinds, names, attributes and children
// by index, text, deleting a child, writing the document) over pugixml, and
// reads the files built on them: the device library, the Modbus-server
// configuration and the sensor calibration files.
//
// Names are matched exactly as written, and a named child look-up searches
// only the direct children.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <pugixml.hpp>

#include <string>

class CBaseFile;
class CKiv_DevLib;
class CKiv_DevLibNode;
class CKiv_DevArg;
class CKiv_DevConn;
class CKiv_DevParmArray;
class CModbusServerSettings;
struct CSensorCalibCoefs;

// An object of a parsed document (the document itself, an element, a text)
// and an attribute of an element. Empty handles stand for "none".
using COXObject = pugi::xml_node;
using COXAttribute = pugi::xml_attribute;

class CMyOXParser {
public:
    // Object kinds.
    enum ObjectKind : int {
        OX_NONE = 0,
        OX_DOCUMENT = 1,
        OX_DECLARATION = 2,
        OX_ELEMENT = 3,
        OX_TEXT = 4,
        OX_CDATA = 5,
        OX_COMMENT = 6,
        OX_PROCESSING = 7,
        OX_DOCTYPE = 8,
    };

    CMyOXParser();
    virtual ~CMyOXParser();

    CMyOXParser(const CMyOXParser&) = delete;
    CMyOXParser& operator=(const CMyOXParser&) = delete;

    // Parsing replaces the document. A syntax error goes to ShowParseError
    // and the result is FALSE; a file that cannot be read is shown as
    // "Unable to open file '%s'." and gives FALSE.
    BOOL ParseFile(LPCTSTR lpszPath);
    BOOL Parse(LPCTSTR lpszText);
    // Parses a file of several top-level elements as the children of one
    // synthetic "Korvane" element. FALSE, silently, when the file cannot be
    // read.
    BOOL ParseFileWrapped(LPCTSTR lpszPath);

    // The document object, whose children are the top-level objects.
    COXObject GetRoot() const { return m_doc; }
    // The first child element of parent with the name, or none.
    static COXObject FindElement(COXObject parent, LPCTSTR lpszName);
    // The element's attribute with the name, or none.
    static COXAttribute FindAttribute(COXObject element, LPCTSTR lpszName);
    static int GetKind(COXObject object);
    static CString GetName(COXObject element);
    static int GetAttributeCount(COXObject element);
    static COXAttribute GetAttribute(COXObject element, int nIndex);
    static int GetChildCount(COXObject object);
    static COXObject GetChild(COXObject object, int nIndex);
    static BOOL IsAttributeName(COXAttribute attribute, LPCTSTR lpszName);
    static CString GetAttributeValue(COXAttribute attribute);
    // A text object's text; the concatenated text of an element.
    static CString GetText(COXObject object);
    BOOL DeleteChild(COXObject parent, int nIndex);
    // Writes the document, escaped, with a declaration; FALSE when the file
    // cannot be written.
    BOOL WriteFile(LPCTSTR lpszPath) const;

    // The line of the source text an object starts on (1 for the first), or
    // 0 when unknown.
    int GetLineOf(COXObject object) const;

    // Shows "Parse error at line '%d' column '%d'.  Error code (%u): %s" in a
    // message box and writes it to the log. Returns 0.
    virtual int ShowParseError(UINT nCode, LPCTSTR lpszText, int nLine, int nColumn);

    // The device library (KorvaneDevLib). FALSE at a structural failure,
    // which has been shown in a message box; devices with bad values are
    // logged and skipped.
    BOOL ReadDevLib(CKiv_DevLib& devLib);
    // One Device element, or null when it is rejected (the reason logged).
    CKiv_DevLibNode* ReadDevice(COXObject device);

    // The Modbus-server configuration (DorevorDevice).
    BOOL ReadModbusServerConfig(CModbusServerSettings& server);
    BOOL WriteModbusServerConfig(CBaseFile& file, const CModbusServerSettings& server);

    // Sensor calibration files.
    COXObject FindCalibrationCoefficients(COXObject sensor, int nEquation);
    BOOL ReadCoefficient(double& value, LPCTSTR lpszName, COXObject coefficients);
    BOOL ReadOxygenCalibration(CSensorCalibCoefs& coefs);
    BOOL ReadNTUCalibration(CSensorCalibCoefs& coefs);
    BOOL ReadChlCalibration(CSensorCalibCoefs& coefs);

private:
    BOOL ParseBuffer(const std::string& text);
    void ComputeLineColumn(std::ptrdiff_t nOffset, int& nLine, int& nColumn) const;

    BOOL ReadLibVersionDate(COXObject element, int& nVersion, class CTime& date);
    BOOL ReadMfgLib(COXObject library, CKiv_DevLib& devLib);
    BOOL StoreDevice(CKiv_DevLibNode* pEntry, CKiv_DevLib& devLib, int& nNewMfgMaps);

    BOOL ReadDevID(COXObject device, CKiv_DevLibNode& entry);
    BOOL ReadDoc(COXObject device, CKiv_DevLibNode& entry);
    BOOL ReadParmList(COXObject device, CKiv_DevLibNode& entry);
    BOOL ReadParmArray(COXObject list, CKiv_DevParmArray& parms, DWORD dwNID);
    BOOL ReadParmArg(COXObject arg, CKiv_DevArg& devArg, DWORD dwNID);
    BOOL ReadDevConn(COXObject device, CKiv_DevLibNode& entry);
    void ReadConnElement(COXObject connElement, CKiv_DevConn& conn, DWORD dwNID);
    BOOL ReadDevPwr(COXObject device, CKiv_DevLibNode& entry);
    BOOL ReadResistor(COXObject device, CKiv_DevLibNode& entry);
    BOOL ReadLogValue(COXObject device, CKiv_DevLibNode& entry);
    BOOL ReadArgList(COXObject device, CKiv_DevLibNode& entry);
    void ApplyParmConnDefaults(CKiv_DevLibNode& entry);

    pugi::xml_document m_doc;
    // The text last parsed, for line numbers in messages.
    std::string m_source;
};
