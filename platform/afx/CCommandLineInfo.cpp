#include "platform/afx/CCommandLineInfo.h"

#include <filesystem>
#include <system_error>

#include <strings.h>

namespace {

bool EqualsNoCase(const char* a, const char* b)
{
    return strcasecmp(a, b) == 0;
}

// Windows switches start with '/', and so do the absolute paths here.
bool IsSwitch(const std::string& word)
{
    if (word.empty())
        return false;
    if (word[0] == '-')
        return true;
    if (word[0] != '/')
        return false;
    std::error_code error;
    return !std::filesystem::exists(word, error);
}

} // namespace

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast)
{
    if (bFlag)
        ParseParamFlag(pszParam);
    else
        ParseParamNotFlag(pszParam);
    ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(const char* pszParam)
{
    const CString param(pszParam);
    if (param == "pt") {
        m_nShellCommand = FilePrintTo;
    } else if (param == "p") {
        m_nShellCommand = FilePrint;
    } else if (EqualsNoCase(pszParam, "Unregister") || EqualsNoCase(pszParam, "Unregserver")) {
        m_nShellCommand = AppUnregister;
    } else if (param == "dde") {
        m_nShellCommand = FileDDE;
    } else if (EqualsNoCase(pszParam, "Embedding")) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (EqualsNoCase(pszParam, "Automation")) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    }
}

// The first plain word is the file; a print-to command takes the printer,
// driver and port from the words after it.
void CCommandLineInfo::ParseParamNotFlag(const char* pszParam)
{
    if (m_strFileName.IsEmpty())
        m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast)
{
    if (!bLast)
        return;
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}

void AfxParseCommandLine(CCommandLineInfo& rCmdInfo, const std::vector<std::string>& words)
{
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        const BOOL bLast = i + 1 == words.size() ? TRUE : FALSE;
        const bool bFlag = IsSwitch(word);
        rCmdInfo.ParseParam(bFlag ? word.c_str() + 1 : word.c_str(), bFlag ? TRUE : FALSE, bLast);
    }
}
