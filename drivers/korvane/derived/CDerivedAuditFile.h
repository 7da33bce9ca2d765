#pragma once
// The audit file of derived parameters, "filevaraudit.csv": one line per
// failed evaluation that read an input line (or tried to), so that a user
// can see which input lines did not give a value and why. It lives in the
// project's note folder, or in the program's Users folder when there is no
// project. Lines end with a single LF.

#include "core/CBaseFile.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CDerivedAuditFile {
public:
    static constexpr LPCTSTR kFileName = "filevaraudit.csv";
    // The first line of a new audit file.
    static constexpr LPCTSTR kHeaderLine =
        "\"Date Time\",\"MVB Flow (gpm)\",\"Water Order Flow (cfs)\",\"Water Order Duration (hour)\"";

    // The file's path for the project (empty: the Users folder).
    static CString GetAuditPath(LPCTSTR projectPath);

    // Opens the file for appending, creating its folder when missing. FALSE,
    // after a message on the diagnostic output, when the folder cannot be
    // made or the file cannot be opened.
    BOOL Open(LPCTSTR projectPath);
    BOOL IsOpen() const { return m_file.IsOpen(); }
    // Writes the line, preceded by the header line when the file is still
    // empty. FALSE, after a message, when the file refused the bytes.
    BOOL WriteAuditLine(LPCTSTR line);
    void Close() { m_file.Close(); }

private:
    BOOL WriteTextLine(LPCTSTR text);

    CBaseFile m_file;
};
