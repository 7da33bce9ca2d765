#include "services/CNDBCXMLTagFile.h"

#include "core/CBaseFile.h"
#include "core/ProgramPaths.h"

CNDBCXMLTagFile::Result CNDBCXMLTagFile::Read(LPCTSTR path)
{
    m_ParmTags.clear();
    m_DepthTags.clear();
    m_DepthValues.clear();
    m_nLongLine = 0;
    if (!FileExists(path))
        return MISSING;
    CBaseFile file(path);
    if (!file.OpenFile(CBaseFile::OpenRead))
        return UNREADABLE;
    std::vector<CString>* pList = nullptr;
    char line[kLineLength + 1];
    while (file.ReadLine(line, sizeof line, ';')) {
        if (file.WasLineCut() && file.SkipRestOfLine() > 0) {
            if (m_nLongLine == 0)
                m_nLongLine = file.GetLineCount();
            continue;
        }
        const CString text = line;
        if (text.Left(1) == "[") {
            pList = text == "[ParameterTag]" ? &m_ParmTags
                  : text == "[DepthTag]"     ? &m_DepthTags
                  : text == "[DepthValue]"   ? &m_DepthValues
                                             : nullptr;
            continue;
        }
        if (pList != nullptr)
            pList->push_back(text);
    }
    file.Close();
    return READ;
}
