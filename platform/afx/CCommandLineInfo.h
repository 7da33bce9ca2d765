#pragma once
// The framework's command-line record: what the standard switches and the
// first plain word ask the program to do at start. A program derives from
// it to add its own switches and lets AfxParseCommandLine hand it every
// word.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <string>
#include <vector>

class CCommandLineInfo {
public:
    enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 };

    CCommandLineInfo() = default;
    virtual ~CCommandLineInfo() = default;

    // One word of the command line: a switch (bFlag, its leading slash or
    // minus already removed) or a plain word; bLast for the last word.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    ShellCommand m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

protected:
    void ParseParamFlag(const char* pszParam);
    void ParseParamNotFlag(const char* pszParam);
    void ParseLast(BOOL bLast);
};

// Hands every word to rCmdInfo.ParseParam in order: a word starting with
// '/' or '-' is a switch without that first character, except a word
// starting with '/' that names an existing file or folder: that is an
// absolute path (a project named by its full path).
void AfxParseCommandLine(CCommandLineInfo& rCmdInfo, const std::vector<std::string>& words);
