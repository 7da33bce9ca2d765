// CDerivedProgramRun: FTT_VAR_FILE, the numbers a program reads from one
// line of its input file (the derived parameter's first string argument).
// A blending calculation reads line nLineNo of its state; every other
// program reads the first line. Each failure leaves its reason as the input
// line, which becomes the run's audit line.

#include "drivers/korvane/derived/CDerivedProgramRun.h"

#include "drivers/korvane/derived/CDeriveParm.h"

#include "core/CBaseFile.h"
#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "model/OXValueParse.h"

#include <vector>

namespace {

constexpr char kFieldDelimiter = ',';
// Input lines have no comment lines; blank lines are skipped.
constexpr char kNoCommentChar = '\0';

std::vector<CString> SplitFields(const CString& line)
{
    std::vector<CString> fields;
    CString field;
    for (int i = 0; i < line.GetLength(); ++i) {
        const char ch = line[i];
        if (ch == kFieldDelimiter) {
            fields.push_back(field);
            field.Empty();
        } else {
            field += ch;
        }
    }
    fields.push_back(field);
    return fields;
}

bool IsBlankField(CString field)
{
    return field.Trim().IsEmpty();
}

} // namespace

CDerivedProgramRun::Step CDerivedProgramRun::FailInput(const CString& text, BOOL bShow)
{
    m_strInputLine = text;
    if (bShow)
        GetDebugObj().DiagLine(text);
    return Step::Fail;
}

CDerivedProgramRun::Step CDerivedProgramRun::ReadFileNumbers(int nCount)
{
    const CStringArray& args = m_parm.GetStringArgs();
    if (args.GetSize() == 0)
        return Step::Fail;
    const CString path = args.GetAt(0);
    CBaseFile file;
    file.SetFileName(path);
    CString text;
    if (path.IsEmpty() || !FileExists(file.GetPathName())) {
        if (m_pBlend != nullptr)
            m_pBlend->bError = TRUE;
        text.Format("\"Error: File not exist.\",\"%s\"", path);
        return FailInput(text, TRUE);
    }
    if (!file.OpenFile(CBaseFile::OpenRead)) {
        text.Format("\"Error: Fail to open file.\",\"%s\"", path);
        return FailInput(text, TRUE);
    }
    char* pLine = file.GetLineBuffer();
    if (!file.ReadLine(pLine, CBaseFile::LineBufferSize, kNoCommentChar))
        return FailInput("\"Error: Bad file format-no data.\",\"\"", TRUE);
    if (m_pBlend != nullptr) {
        m_pBlend->strInputPath = path;
        for (int nSkipped = 0; nSkipped < m_pBlend->nLineNo; ++nSkipped) {
            if (!file.ReadLine(pLine, CBaseFile::LineBufferSize, kNoCommentChar)) {
                m_pBlend->bNoMoreInput = TRUE;
                return FailInput("\"No more input.\",\"\"", TRUE);
            }
        }
    }
    const CString line = pLine;
    file.Close();
    return PushLineFields(line, nCount);
}

CDerivedProgramRun::Step CDerivedProgramRun::PushLineFields(const CString& line, int nCount)
{
    const std::vector<CString> fields = SplitFields(line);
    CString text;
    for (int i = 0; i < nCount; ++i) {
        if (i >= static_cast<int>(fields.size())) {
            text.Format("\"Error: Bad file format-truncated line.\",\"%s\"", line);
            return FailInput(text, FALSE);
        }
        const CString& field = fields[static_cast<std::size_t>(i)];
        if (IsBlankField(field)) {
            text.Format("\"Error: Bad file format-missing data.\",\"%s\"", line);
            return FailInput(text, FALSE);
        }
        double value = 0.0;
        if (!ParseOXDouble(field, value)) {
            text.Format("\"Error: Bad file format-not a number.\",\"%s\"", line);
            return FailInput(text, FALSE);
        }
        if (!m_machine.Push(CRPNToken::MakeFloat(value)))
            return Step::Fail;
        GetDebugObj().DiagPrintf("dVal=%f\r\n", value);
    }
    m_strInputLine = line;
    return Step::Next;
}
