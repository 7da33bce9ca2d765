#include "model/CModbusServerSettings.h"

#include "core/CBaseFile.h"
#include "core/CBaseFileReplace.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "model/CMyOXParser.h"
#include "platform/afx/CArchive.h"
#include "platform/win/WinUser.h"

namespace {

// A configuration that does not parse fails the load without a box: the
// generic import loads one unattended. The log keeps the reason.
class CQuietConfigParser : public CMyOXParser {
public:
    int ShowParseError(UINT nCode, LPCTSTR lpszText, int nLine, int nColumn) override
    {
        CString text;
        text.Format("Parse error at line '%d' column '%d'.  Error code (%u): %s", nLine, nColumn, nCode, lpszText);
        GetLogFile().Log(text);
        return 0;
    }
};

}  // namespace

void CModbusReg::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_dwParmNID << m_wPos << m_Value.GetStatus()
           << static_cast<int>(m_Value.GetTime().GetTime()) << m_Value.GetValue();
        ar << m_strCustName << m_strCustUnit << m_strXMLTag;
        return;
    }
    int nVersion = 0;
    DWORD dwStatus = 0;
    int nTime = 0;
    double dValue = 0.0;
    ar >> nVersion >> m_dwParmNID >> m_wPos >> dwStatus >> nTime >> dValue;
    m_Value = CTimeStampData(dwStatus, CTime(static_cast<__time64_t>(nTime)), dValue);
    if (nVersion >= 2)
        ar >> m_strCustName >> m_strCustUnit;
    if (nVersion >= 3)
        ar >> m_strXMLTag;
}

int CModbusServerSettings::LoadXMLConfig(LPCTSTR lpszPath)
{
    // The parser shows a box for a file it cannot read; the generic import
    // loads its compound list unattended, so a missing file fails quietly.
    if (lpszPath == nullptr || !FileExists(lpszPath))
        return 0;
    CQuietConfigParser parser;
    if (!parser.ParseFile(lpszPath))
        return 0;
    if (!parser.ReadModbusServerConfig(*this))
        return 0;
    return CheckRegisterPositions();
}

int CModbusServerSettings::SaveXMLConfig(LPCTSTR lpszPath) const
{
    CBaseFile file;
    file.SetFileName(lpszPath);
    // The file holds the FTP password.
    CBaseFileReplace save(file, CBaseFileReplace::Access::OwnerOnly);
    if (!save.Open()) {
        CString text;
        text.Format("Fail opening file '%s'.", lpszPath);
        GetLogFile().Log(save.GetErrorText());
        GetShellServices().MessageBox(text, MB_OK);
        return 0;
    }
    CMyOXParser parser;
    if (!parser.WriteModbusServerConfig(file, *this)) {
        save.Discard();
        GetLogFile().Log(CString("Cannot save '") + lpszPath + "': writing its new content failed; the old file is kept");
        return 0;
    }
    // The callers tell the user that the save failed; the log keeps why.
    if (!save.Commit()) {
        GetLogFile().Log(save.GetErrorText());
        return 0;
    }
    return 1;
}

int CModbusServerSettings::CheckRegisterPositions()
{
    CModbusRegArray& regs = m_Regs;
    const int nCount = regs.GetSize();
    for (int i = 0; i < nCount; ++i) {
        for (int j = i + 1; j < nCount; ++j) {
            if (regs.GetAt(j)->m_wPos < regs.GetAt(i)->m_wPos) {
                CModbusReg* pLower = regs.GetAt(j);
                regs.SetAt(j, regs.GetAt(i));
                regs.SetAt(i, pLower);
            }
        }
    }
    for (int i = 0; i < nCount; ++i) {
        if (regs.GetAt(i)->m_wPos != i) {
            GetShellServices().MessageBox("Bad position", MB_OK);
            return 0;
        }
    }
    return 1;
}
