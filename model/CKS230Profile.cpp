#include "model/CKS230Profile.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <cctype>
#include <cstring>
#include <memory>

IMPLEMENT_SERIAL(CKS230SensorCfg, CObject, 1)
IMPLEMENT_SERIAL(CKS230SensorCfgArray, CObject, 1)

void CKS230SensorCfg::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << RecordVersion << m_nPosition << IdLength;
        ar.Write(m_Id.data(), IdLength);
        ar << m_fCoefA << m_fCoefB << m_fCoefC << m_byOption1 << m_byOption2;
        return;
    }
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > RecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "CKS230SensorCfg: unknown version of a string sensor");
    CKS230SensorCfg read;
    int nIdLength = 0;
    ar >> read.m_nPosition >> nIdLength;
    if (nIdLength < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // Only eight id bytes exist; a longer stored id keeps its first eight
    // and the rest is passed over.
    for (int i = 0; i < nIdLength; ++i) {
        BYTE by = 0;
        ar >> by;
        if (i < IdLength)
            read.m_Id[static_cast<size_t>(i)] = by;
    }
    ar >> read.m_fCoefA >> read.m_fCoefB >> read.m_fCoefC;
    if (nVersion > 1)
        ar >> read.m_byOption1 >> read.m_byOption2;
    Copy(read);
}

void CKS230SensorCfg::Copy(const CKS230SensorCfg& other)
{
    m_nPosition = other.m_nPosition;
    m_Id = other.m_Id;
    m_fCoefA = other.m_fCoefA;
    m_fCoefB = other.m_fCoefB;
    m_fCoefC = other.m_fCoefC;
    m_byOption1 = other.m_byOption1;
    m_byOption2 = other.m_byOption2;
}

BOOL CKS230SensorCfg::IsEqual(const CKS230SensorCfg& other) const
{
    return HasSameId(other) && m_nPosition == other.m_nPosition && m_fCoefA == other.m_fCoefA &&
           m_fCoefB == other.m_fCoefB && m_fCoefC == other.m_fCoefC && m_byOption1 == other.m_byOption1 &&
           m_byOption2 == other.m_byOption2;
}

CString CKS230SensorCfg::FormatId() const
{
    CString text;
    for (int i = IdLength - 1; i >= 0; --i)
        text.AppendFormat("%02X", static_cast<unsigned>(m_Id[static_cast<size_t>(i)]));
    return text;
}

void CKS230SensorCfgArray::Copy(const CKS230SensorCfgArray& other)
{
    if (&other == this)
        return;
    DeleteAll();
    for (int i = 0; i < other.GetSize(); ++i) {
        const CKS230SensorCfg* pSource = other.GetAt(i);
        if (pSource == nullptr) {
            Add(nullptr);
            continue;
        }
        auto pSensor = std::make_unique<CKS230SensorCfg>();
        pSensor->Copy(*pSource);
        Add(pSensor.release());
    }
    m_strName = other.m_strName;
}

BOOL CKS230SensorCfgArray::IsEqual(const CKS230SensorCfgArray& other) const
{
    return m_strName == other.m_strName && HasEqualElements(other);
}

void CKS230SensorCfgArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << RecordVersion << GetSize();
        for (int i = 0; i < GetSize(); ++i) {
            // A slot left empty while a profile was being placed is stored
            // as a default sensor, so the record keeps its count.
            CKS230SensorCfg blank;
            CKS230SensorCfg* pSensor = GetAt(i) != nullptr ? GetAt(i) : &blank;
            pSensor->Serialize(ar);
        }
        ar << m_strName;
        return;
    }
    int nVersion = 0;
    int nCount = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > RecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "CKS230SensorCfgArray: unknown version of a sensor list");
    ar >> nCount;
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, "CKS230SensorCfgArray: negative sensor count");
    // Read aside, so that a list cut short leaves this one as it was.
    CKS230SensorCfgArray read;
    for (int i = 0; i < nCount; ++i) {
        auto pSensor = std::make_unique<CKS230SensorCfg>();
        pSensor->Serialize(ar);
        read.Add(pSensor.release());
    }
    if (nVersion > 1)
        ar >> read.m_strName;
    TakeOver(read);
    m_strName = read.m_strName;
}

void CKS230Profile::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << RecordVersion;
        m_Sensors.Serialize(ar);
        return;
    }
    int nVersion = 0;
    ar >> nVersion;
    m_Sensors.Serialize(ar);
}

// ---------------------------------------------------------------- the .ks1 file

namespace {

// The folder kind of MakeProgramPath that holds the shipped profiles.
constexpr int kSystemFolderKind = 2;
// A string reports its sensor count in one byte: a larger count in a file
// is damage, and is refused before any slot is made for it.
constexpr LONG kMaxStringSensors = 255;

CString ProfilePath(LPCTSTR path)
{
    if (std::strchr(path, '/') != nullptr)
        return path;
    return MakeProgramPath(path, kSystemFolderKind);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The id field at pos: exactly 16 hex digits, the leftmost pair byte 7.
BOOL ParseSensorId(const char* pos, std::array<BYTE, CKS230SensorCfg::IdLength>& id)
{
    if (pos == nullptr)
        return FALSE;
    while (*pos == ' ' || *pos == '\t')
        ++pos;
    const char* end = pos;
    while (*end != '\0' && !std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (end - pos != 2 * CKS230SensorCfg::IdLength)
        return FALSE;
    for (int k = 0; k < CKS230SensorCfg::IdLength; ++k) {
        const int high = HexDigit(pos[2 * k]);
        const int low = HexDigit(pos[2 * k + 1]);
        if (high < 0 || low < 0)
            return FALSE;
        id[static_cast<size_t>(CKS230SensorCfg::IdLength - 1 - k)] = static_cast<BYTE>(high * 16 + low);
    }
    return TRUE;
}

void ShowFormatted(LPCTSTR format, LPCTSTR text)
{
    CString message;
    message.Format(format, text);
    ShowWarningBox(message);
}

} // namespace

BOOL CKS230Profile::LoadFile(LPCTSTR path, int nPlacement)
{
    const CString fullPath = ProfilePath(path);
    m_Sensors.DeleteAll();
    SetFileName(fullPath);
    if (!OpenFile(0)) {
        ShowFormatted("Unable to open file '%s'.", fullPath);
        return FALSE;
    }
    const BOOL bRead = ReadSensors(nPlacement);
    Close();
    if (!bRead) {
        m_Sensors.DeleteAll();
        ShowFormatted("Error reading file '%s'.", fullPath);
        return FALSE;
    }
    m_Sensors.m_strName = fullPath;
    return TRUE;
}

BOOL CKS230Profile::ReadSensors(int nPlacement)
{
    LONG nCount = 0;
    if (!ReadFileVersion() || !ReadProgVersion())
        return FALSE;
    if (!ReadVar(nCount, "NumSensor") || nCount < 0 || nCount > kMaxStringSensors) {
        GetDebugObj().DebugMsgBox("File '%s', line '%d'\nUnable to read NumSensor", GetPathName().GetString(),
                                  static_cast<int>(GetLineCount()));
        return FALSE;
    }
    m_Sensors.SetSize(static_cast<int>(nCount));
    for (int i = 0; i < nCount; ++i) {
        auto pSensor = std::make_unique<CKS230SensorCfg>();
        if (!ReadSensorLine(*pSensor, i))
            return FALSE;
        const int nPosition = pSensor->m_nPosition;
        if (nPosition < 0 || nPosition >= nCount) {
            ShowWarningBox("Bad sensor position.");
            return FALSE;
        }
        if (HasPosition(nPosition)) {
            CString message;
            message.Format("Duplicate position '%d'.", nPosition);
            ShowWarningBox(message);
            return FALSE;
        }
        const int nSlot = nPlacement == PlaceByPosition ? nPosition : i;
        m_Sensors.SetAt(nSlot, pSensor.release());
    }
    return TRUE;
}

BOOL CKS230Profile::HasPosition(int nPosition) const
{
    for (int i = 0; i < m_Sensors.GetSize(); ++i) {
        const CKS230SensorCfg* pSensor = m_Sensors.GetAt(i);
        if (pSensor != nullptr && pSensor->m_nPosition == nPosition)
            return TRUE;
    }
    return FALSE;
}

BOOL CKS230Profile::ReadSensorLine(CKS230SensorCfg& sensor, int nIndex)
{
    LONG nPosition = 0;
    if (!ReadVar(nPosition, "Sensor")) {
        GetDebugObj().DebugMsgBox("File '%s', line '%d'\nFail reading position for sensor '%d'",
                                  GetPathName().GetString(), static_cast<int>(GetLineCount()), nIndex);
        return FALSE;
    }
    sensor.m_nPosition = static_cast<int>(nPosition);
    const char* pos = ParseReal(sensor.m_fCoefA, GetReadCursor());
    pos = ParseReal(sensor.m_fCoefB, pos);
    pos = ParseReal(sensor.m_fCoefC, pos);
    if (pos == nullptr)
        return FALSE;
    if (!ParseSensorId(pos, sensor.m_Id)) {
        ShowWarningBox("Bad KS230 sensor ID.");
        return FALSE;
    }
    return TRUE;
}
