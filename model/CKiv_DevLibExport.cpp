// Export files of the device library: the tab-separated device table for
// the web data service, and the fixed-record device library for the logger.
// Both walk the visible entries of makers that have devices, makers and
// devices in ascending id (a fixed order, so the files are reproducible).

#include "model/CKiv_DevLib.h"

#include "core/CBaseFile.h"
#include "core/CBaseFileReplace.h"
#include "core/ShellServices.h"
#include "platform/afx/CException.h"
#include "platform/afx/CTime.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kTabHeader =
    "#DevLib Main File\r\n#Ver\t00001\r\n#Created\t%s\r\n#DevNID\tMfg\tModel\tDevType.DevSubtype\tLinkOffset\r\n";
constexpr const char* kBinHeader =
    "Korvane LB700 DevLib\r\nVer\t00001\r\nCreated\t%s\r\n0:DevNID\t4:Mfg\t36:Model\t84:Type\t85:Subtype\t86:\r\n";
constexpr DWORD kNoLinkOffset = 0xFFFFFFFF;

template <class... Args>
void ShowExportMessage(const char* format, const Args&... args)
{
    CString text;
    text.Format(format, args...);
    GetShellServices().MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// Makes the written export the file's content; a failure keeps the old file
// and says so.
BOOL CommitExport(CBaseFileReplace& save)
{
    if (save.Commit())
        return TRUE;
    GetShellServices().MessageBox(save.GetErrorText(), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

CString ModelColumn(const CKiv_DevLibNode& entry)
{
    if (entry.m_strSubModel.IsEmpty())
        return entry.m_strModel;
    return entry.m_strModel + "-" + entry.m_strSubModel;
}

CString CreatedText()
{
    return CTime::GetCurrentTime().Format("%Y-%m-%d %H:%M:%S");
}

using BinRecord = std::array<BYTE, CKiv_DevLib::BinRecordSize>;

// A text field keeps its terminating NUL: a longer text is cut.
void PutField(BinRecord& record, size_t nOffset, size_t nSize, const CString& text)
{
    const size_t n = std::min(static_cast<size_t>(text.GetLength()), nSize - 1);
    std::memcpy(record.data() + nOffset, text.GetString(), n);
}

BinRecord MakeBinRecord(const CKiv_DevLibNode& entry, const CString& mfgName)
{
    BinRecord record{};
    for (int i = 0; i < 4; ++i)
        record[static_cast<size_t>(i)] = static_cast<BYTE>(entry.m_dwNID >> (8 * i));
    PutField(record, 4, CKiv_DevLib::BinMfgNameSize, mfgName);
    PutField(record, 36, CKiv_DevLib::BinModelSize, ModelColumn(entry));
    record[84] = static_cast<BYTE>(entry.m_nType);
    record[85] = static_cast<BYTE>(entry.m_nSubType);
    return record;
}

} // namespace

BOOL CKiv_DevLib::WriteDevLibTabFile(LPCTSTR lpszPath) const
{
    CBaseFile file;
    file.SetFileName(lpszPath);
    CBaseFileReplace save(file);
    if (!save.Open()) {
        ShowExportMessage("Fail to open file '%s'.", lpszPath);
        return FALSE;
    }
    CString header;
    header.Format(kTabHeader, CreatedText());
    if (!file.WriteLine(header)) {
        ShowExportMessage("Error writing header file %s.", lpszPath);
        return FALSE;
    }
    for (const CKiv_DevLibNode* pEntry : GetExportEntries()) {
        CString typeText;
        typeText.Format("%2d.%d", pEntry->m_nType, pEntry->m_nSubType);
        CString line;
        line.Format("0x%08x\t%32s\t%48s\t%s\t0x%08x", pEntry->m_dwNID, GetMfgName(pEntry->m_dwNID),
                    ModelColumn(*pEntry), typeText, kNoLinkOffset);
        if (!file.WriteLine(line)) {
            ShowExportMessage("Error writing file '%s'.", lpszPath);
            return FALSE;
        }
    }
    return CommitExport(save);
}

BOOL CKiv_DevLib::WriteDevLibBinFile(LPCTSTR lpszPath) const
{
    const CString created = CreatedText();
    CBaseFile file;
    file.SetFileName(lpszPath);
    CBaseFileReplace save(file);
    if (!save.Open()) {
        ShowExportMessage("Fail to open file '%s'.", lpszPath);
        return FALSE;
    }
    std::vector<std::pair<DWORD, BinRecord>> records;
    for (const CKiv_DevLibNode* pEntry : GetExportEntries()) {
        records.emplace_back(pEntry->m_dwNID, MakeBinRecord(*pEntry, GetMfgName(pEntry->m_dwNID)));
        // The logger's table holds fewer records than this.
        if (static_cast<int>(records.size()) >= MaxBinRecords) {
            ShowExportMessage("DevIdx > 1000.  ABORT!");
            return FALSE;
        }
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    CString header;
    header.Format(kBinHeader, created);
    if (!file.WriteLine(header)) {
        ShowExportMessage("Error writing header file %s.", lpszPath);
        return FALSE;
    }
    try {
        for (const auto& record : records)
            file.Write(record.second.data(), static_cast<UINT>(record.second.size()));
    } catch (CFileException* e) {
        e->Delete();
        ShowExportMessage("Error writing file '%s'.", lpszPath);
        return FALSE;
    }
    return CommitExport(save);
}
