#include "model/CParmDB.h"

#include "core/CBaseFile.h"
#include "core/CBaseFileReplace.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "model/ParmFunctions.h"
#include "model/ParmStrings.h"
#include "platform/afx/CException.h"
#include "platform/afx/CTime.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kTimeFormat = "%Y-%m-%d %H:%M:%S";

// An export file that remembers whether any write failed, so the writer can
// tell the caller instead of reporting success over a short file.
class CExportFile {
public:
    explicit CExportFile(LPCTSTR lpszPath) : m_file(lpszPath), m_save(m_file) {}

    bool Open()
    {
        if (m_save.Open())
            return true;
        CString text;
        text.Format("Fail to open file '%s'.", m_file.GetPathName().GetString());
        ShowParmMessageText(text);
        return false;
    }

    void WriteLine(LPCTSTR text, BOOL bCrLf)
    {
        if (m_bFailed)
            return;
        if (!Guard([&] { return m_file.WriteLine(text, bCrLf); }))
            m_bFailed = true;
    }

    void WriteString(LPCTSTR text)
    {
        if (m_bFailed)
            return;
        if (!Guard([&] { return m_file.WriteString(text); }))
            m_bFailed = true;
    }

    void WriteBytes(const void* bytes, UINT nCount)
    {
        if (m_bFailed)
            return;
        Guard([&] {
            m_file.Write(bytes, nCount);
            return TRUE;
        });
    }

    bool Failed() const { return m_bFailed; }

    // Makes what was written the file's content; TRUE when every write went
    // through, else the failure has been shown and the old file is kept.
    BOOL Finish()
    {
        if (m_bFailed) {
            m_save.Discard();
            ShowParmFileMessage(IDS_ERROR_WRITING_FILE, m_file.GetPathName());
            return FALSE;
        }
        if (m_save.Commit())
            return TRUE;
        ShowParmMessageText(m_save.GetErrorText());
        return FALSE;
    }

    // Drops what was written after the writer gave up on its own.
    void Abandon() { m_save.Discard(); }

private:
    template <class Write>
    bool Guard(Write write)
    {
        try {
            if (write())
                return true;
        } catch (CException* e) {
            e->Delete();
        }
        m_bFailed = true;
        return false;
    }

    CBaseFile m_file;
    CBaseFileReplace m_save;
    bool m_bFailed = false;
};

// The longest names written and the group with the most units, reported to
// the developer after a table export.
class CNameStats {
public:
    void NoteNames(const CString& groupName, const CString& unitName, const CString& shortGroupName,
                   const CString& shortUnitName)
    {
        Note(m_longGroup, groupName);
        Note(m_longUnit, unitName);
        Note(m_shortGroup, shortGroupName);
        Note(m_shortUnit, shortUnitName);
    }

    void NoteUnitCount(int nUnits, const CString& storedGroupName)
    {
        if (nUnits > m_nMaxUnits) {
            m_nMaxUnits = nUnits;
            m_maxUnitsGroup = storedGroupName;
        }
    }

    void Show() const
    {
        GetDebugObj().DebugMsgBox(
            "Longest LParm Name: %d chars '%s'\nLongest LUnit Name: %d chars '%s'\nLongest SParm Name: %d chars "
            "'%s'\nLongest SUnit Name: %d chars '%s'\nMax Num unit: %d for parm '%s'\n",
            m_longGroup.nLength, m_longGroup.text.GetString(), m_longUnit.nLength, m_longUnit.text.GetString(),
            m_shortGroup.nLength, m_shortGroup.text.GetString(), m_shortUnit.nLength, m_shortUnit.text.GetString(),
            m_nMaxUnits, m_maxUnitsGroup.GetString());
    }

private:
    struct Longest {
        int nLength = -1;
        CString text;
    };

    // Only a strictly longer text replaces the one held, so the first of
    // equally long texts is the one reported.
    static void Note(Longest& longest, const CString& text)
    {
        if (text.GetLength() > longest.nLength) {
            longest.nLength = text.GetLength();
            longest.text = text;
        }
    }

    Longest m_longGroup;
    Longest m_longUnit;
    Longest m_shortGroup;
    Longest m_shortUnit;
    int m_nMaxUnits = -1;
    CString m_maxUnitsGroup;
};

CString NameOrNull(const CString& name)
{
    return name.IsEmpty() ? CString("NULL") : name;
}

// Copies a name into a fixed field that keeps its terminating zero: a
// longer name is cut to the field, never written past it, and never inside
// a multi-byte UTF-8 character.
void CopyNameField(BYTE* field, int nFieldSize, const CString& name)
{
    int nLength = std::min(name.GetLength(), nFieldSize - 1);
    if (nLength < name.GetLength()) {
        while (nLength > 0 && (static_cast<unsigned char>(name.GetAt(nLength)) & 0xC0) == 0x80)
            --nLength;
    }
    std::memcpy(field, name.GetString(), static_cast<std::size_t>(nLength));
}

using ExportBinRecord = std::array<BYTE, CParmDB::BinRecordSize>;

DWORD RecordNID(const ExportBinRecord& record)
{
    return static_cast<DWORD>(record[0]) | (static_cast<DWORD>(record[1]) << 8) |
           (static_cast<DWORD>(record[2]) << 16) | (static_cast<DWORD>(record[3]) << 24);
}

ExportBinRecord MakeBinRecord(DWORD dwNID, const CParmNID& group, const CUnitNID& unit)
{
    ExportBinRecord record{};
    for (int i = 0; i < 4; ++i)
        record[static_cast<std::size_t>(i)] = static_cast<BYTE>(dwNID >> (8 * i));
    CopyNameField(record.data() + 4, CParmDB::BinGroupNameSize, ToAsciiText(group.m_strName));
    CopyNameField(record.data() + 52, CParmDB::BinUnitNameSize, ToAsciiText(unit.m_strName));
    record[68] = static_cast<BYTE>(unit.m_nPrecision);
    record[69] = static_cast<BYTE>(group.m_Units.GetSize());
    record[70] = static_cast<BYTE>(group.m_nParmType);
    record[71] = static_cast<BYTE>(group.m_dwAttrib);
    return record;
}

} // namespace

CString CParmDB::GetConvText(int nGroup, int j, int k) const
{
    const CParmNID* pGroup = GetGroup(nGroup);
    return pGroup != nullptr ? pGroup->GetConvText(j, k) : CString();
}

BOOL CParmDB::WriteUnitConvFile(LPCTSTR lpszPath) const
{
    CExportFile file(lpszPath);
    if (!file.Open())
        return FALSE;
    for (int g = 0; g < m_Groups.GetSize() && !file.Failed(); ++g) {
        const CParmNID& group = *m_Groups[g];
        const CString groupName = NameOrNull(ToAsciiText(group.m_strName));
        const int nUnits = group.m_Units.GetSize();
        for (int j = 0; j < nUnits; ++j) {
            for (int k = 0; k < nUnits; ++k) {
                if (k == j)
                    continue;
                CString line;
                line.Format("%d;%d;%d;%s;\"%s: %s to %s\"", g, j, k, group.GetConvText(j, k).GetString(),
                            groupName.GetString(),
                            NameOrNull(ToAsciiText(group.m_Units[j]->m_strName)).GetString(),
                            NameOrNull(ToAsciiText(group.m_Units[k]->m_strName)).GetString());
                file.WriteLine(line, FALSE);
            }
        }
    }
    return file.Finish();
}

BOOL CParmDB::WriteParmTabFile(LPCTSTR lpszPath) const
{
    const CString created = CTime::GetCurrentTime().Format(kTimeFormat);
    CExportFile file(lpszPath);
    if (!file.Open())
        return FALSE;
    CString header;
    header.Format("#Ver\t00001\r\n#Created\t%s\r\n#ParmNID\tParmType\tParmAttrib\tLongParmName\tLongUnitName\t"
                  "ShortParmName\tShortUnitName\tPrecision\tNumUnit\tMin\tMax\r\n",
                  created.GetString());
    file.WriteString(header);
    file.WriteString("\r\n");

    CNameStats stats;
    for (int g = 0; g < m_Groups.GetSize() && !file.Failed(); ++g) {
        const CParmNID& group = *m_Groups[g];
        const int nUnits = group.m_Units.GetSize();
        const CString groupName = ToAsciiText(group.m_strName);
        const CString shortGroupName = ToAsciiText(group.m_strShortName);
        stats.NoteUnitCount(nUnits, group.m_strName);
        for (int u = 0; u < nUnits; ++u) {
            const CUnitNID& unit = *group.m_Units[u];
            const CString unitName = ToAsciiText(unit.m_strName);
            const CString shortUnitName = ToAsciiText(unit.m_strShortName);
            stats.NoteNames(groupName, unitName, shortGroupName, shortUnitName);
            CString line;
            line.Format("0x%08x\t%02u\t0x%04x\t%48s\t%16s\t%32s\t%16s\t%02d\t%02d\t%11.3e\t%11.3e",
                        MakeParmNID(g, u), static_cast<unsigned>(group.m_nParmType), group.m_dwAttrib,
                        groupName.GetString(), unitName.GetString(), shortGroupName.GetString(),
                        shortUnitName.GetString(), unit.m_nPrecision, nUnits, static_cast<double>(unit.m_fMin),
                        static_cast<double>(unit.m_fMax));
            file.WriteLine(line, TRUE);
        }
    }
    BOOL bWritten = file.Finish();
    if (bWritten)
        stats.Show();
    return bWritten;
}

BOOL CParmDB::WriteParmLibBinFile(LPCTSTR lpszPath) const
{
    const CString created = CTime::GetCurrentTime().Format(kTimeFormat);
    CExportFile file(lpszPath);
    if (!file.Open())
        return FALSE;

    std::vector<ExportBinRecord> records;
    records.reserve(MaxBinRecords);
    CNameStats stats;
    for (int g = 0; g < m_Groups.GetSize(); ++g) {
        const CParmNID& group = *m_Groups[g];
        const int nUnits = group.m_Units.GetSize();
        stats.NoteUnitCount(nUnits, group.m_strName);
        for (int u = 0; u < nUnits; ++u) {
            const CUnitNID& unit = *group.m_Units[u];
            stats.NoteNames(ToAsciiText(group.m_strName), ToAsciiText(unit.m_strName),
                            ToAsciiText(group.m_strShortName), ToAsciiText(unit.m_strShortName));
            records.push_back(MakeBinRecord(MakeParmNID(g, u), group, unit));
            if (static_cast<int>(records.size()) >= MaxBinRecords) {
                // The file stays empty: the logger cannot take a library this
                // large, and a cut one would lose parameters without a word.
                ShowParmMessageText("ParmIdx > 5000.  ABORT!");
                file.Abandon();
                return FALSE;
            }
        }
    }
    stats.Show();

    std::sort(records.begin(), records.end(),
              [](const ExportBinRecord& a, const ExportBinRecord& b) { return RecordNID(a) < RecordNID(b); });

    CString header;
    header.Format("Korvane LB700 ParmLib\r\nVer\t00001\r\nCreated\t%s\r\n0:ParmNID\t4:Name\t52:Unit\t68:Precision\t"
                  "69:NumUnit\t70:ParmType\t71:ParmAttrib   \r\n",
                  created.GetString());
    file.WriteString(header);
    file.WriteString("\r\n");
    for (const ExportBinRecord& record : records)
        file.WriteBytes(record.data(), static_cast<UINT>(record.size()));
    return file.Finish();
}
