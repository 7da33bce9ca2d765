#include "core/CLogFile.h"

#include "core/CoreStrings.h"
#include "platform/afx/CTime.h"

int CLogFile::BeginEntry()
{
    if (!m_bEnabled)
        return 0;
    if (!OpenFile(OpenWrite, TRUE))
        return 0;
    CString stamp = CTime::GetCurrentTime().Format("%m/%d/%y %H:%M:%S  ");
    if (!WriteString(stamp)) {
        Close();
        return 0;
    }
    return 1;
}

void CLogFile::WriteEntry(LPCTSTR text, BOOL bLineEnd)
{
    if (!BeginEntry())
        return;
    if (bLineEnd)
        WriteLine(text, TRUE);
    else
        WriteString(text);
    Close();
}

void CLogFile::LogStart()
{
    WriteEntry("============ A p p l i c a t i o n   S T A R T =============", TRUE);
}

void CLogFile::LogStop()
{
    WriteEntry("------------  A p p l i c a t i o n   S T O P  -------------", TRUE);
}

void CLogFile::Log(LPCTSTR text)
{
    WriteEntry(text != nullptr ? text : "", TRUE);
}

void CLogFile::LogText(LPCTSTR text)
{
    WriteEntry(text != nullptr ? text : "", FALSE);
}

void CLogFile::LogId(UINT nID)
{
    if (!m_bEnabled)
        return;
    WriteEntry(LoadCoreString(nID), TRUE);
}

void CLogFile::LogTextId(UINT nID)
{
    if (!m_bEnabled)
        return;
    WriteEntry(LoadCoreString(nID), FALSE);
}
