#include "programming/hoistrel/HoistrelCalTable.h"

#include "core/CBaseFile.h"
#include "platform/afx/AtomicReplace.h"
#include "platform/afx/CTime.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace hoistrel {

float EntryPosition(const PelkLookupEntry& entry)
{
    float fValue = 0;
    std::memcpy(&fValue, &entry.input, sizeof fValue);
    return fValue;
}

int EntryStep(const PelkLookupEntry& entry)
{
    return static_cast<int>(entry.output);
}

PelkLookupEntry MakeEntry(float fPosition, int nStep)
{
    PelkLookupEntry entry;
    std::memcpy(&entry.input, &fPosition, sizeof fPosition);
    entry.output = static_cast<DWORD>(nStep);
    return entry;
}

// The file is written beside and renamed: a failed save leaves the table
// the user kept as it was.
BOOL SaveCalTableFile(LPCTSTR path, const CalTable& table)
{
    std::string content = "; Korvane Hoistrel calibration table\n;\n";
    CString line;
    line.Format("; File: %s\n", path);
    content += line.GetString();
    line.Format("; Updated: %s\n", CTime::GetCurrentTime().Format("%x %X").GetString());
    content += line.GetString();
    content += "; Format: <position in meter>,<motor step>\n;\n";
    for (const PelkLookupEntry& entry : table) {
        line.Format("%1.2f,%u\n", static_cast<double>(EntryPosition(entry)), static_cast<unsigned>(entry.output));
        content += line.GetString();
    }
    return ReplaceFileContent(path, content) ? TRUE : FALSE;
}

CalLoadResult LoadCalTableFile(LPCTSTR path, CalTable& entries, BOOL& bOutOfOrder)
{
    bOutOfOrder = FALSE;
    entries.clear();
    CBaseFile file(path);
    if (!file.OpenFile(CBaseFile::OpenRead))
        return CalLoadResult::CannotOpen;
    float fLastPos = -1.0F;
    int nLastStep = -1;
    while (static_cast<int>(entries.size()) < MaxCalEntries) {
        const char* pLine = file.GetNextLine();
        if (pLine == nullptr)
            break;
        float fPos = 0;
        unsigned nStep = 0;
        if (std::sscanf(pLine, "%f,%u", &fPos, &nStep) != 2)
            continue;
        // Compared as signed 32-bit, as the logger keeps the steps; a
        // position that is not a number fails the comparison too.
        const int nSigned = static_cast<int>(nStep);
        if (!(fPos > fLastPos) || nSigned <= nLastStep) {
            bOutOfOrder = TRUE;
            break;
        }
        entries.push_back(MakeEntry(fPos, nSigned));
        fLastPos = fPos;
        nLastStep = nSigned;
    }
    file.Close();
    return CalLoadResult::Loaded;
}

} // namespace hoistrel
