#include "shell/WaveTestCommand.h"

#include "shell/CMainFrame.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "core/ui/CFolderBrowser.h"
#include "drivers/korvane/loggers/WaveRawData.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFileFind.h"
#include "platform/afx/CStdioFile.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/win/WinFiles.h"

#include <vector>

namespace {

constexpr const char* kResultTimeFormat = "%m/%d/%y %H:%M:%S";

// The plain files of the folder whose names match "*.csv", by name.
std::vector<CString> ListCsvFiles(const CString& folder)
{
    std::vector<CString> files;
    CFileFind finder;
    BOOL bMore = finder.FindFile(folder + "/*.csv");
    while (bMore) {
        bMore = finder.FindNextFile();
        if (!finder.IsDots() && !finder.IsDirectory())
            files.push_back(finder.GetFilePath());
    }
    finder.Close();
    return files;
}

void ShowMessage(LPCTSTR format, const CString& path)
{
    CString text;
    text.Format(format, path.GetString());
    AfxMessageBox(text);
}

// The results line of one wave file; a failed file leaves an empty pair of
// lines so that each file still has its place in the output.
CString ProcessWaveFile(const CString& path)
{
    GetDebugObj().DiagPrintf(",Processing file '%s'...\r\n", path.GetString());
    const CWaveBurstResult result = ReadWaveRawDataFile(path, {});
    CString line;
    if (result.nCode != WAVE_OK) {
        GetDebugObj().DiagPrintf("Fail processing wave file '%s'.  Error code = %d\r\n", path.GetString(),
                                 static_cast<int>(result.dSecond));
        line = "\r\n\r\n";
        return line;
    }
    line.Format("%s,%1.3f,%1.0f\r\n", result.burstTime.Format(kResultTimeFormat).GetString(), result.dFirst,
                result.dSecond);
    return line;
}

// Writes the results of each file in turn; ends at the first file that has
// gone since the folder was listed.
BOOL WriteResults(CStdioFile& output, const std::vector<CString>& files)
{
    for (const CString& path : files) {
        if (!FileExists(path)) {
            ShowMessage("File '%s' does not exist.", path);
            return FALSE;
        }
        output.WriteString(ProcessWaveFile(path));
    }
    return TRUE;
}

} // namespace

BOOL RunWaveCalculationTest(CWnd* pParent)
{
    CFolderDialog chooser("Raw Wave Data Folder", nullptr, pParent);
    if (chooser.DoModal() != IDOK)
        return FALSE;
    const CString folder = chooser.GetFolderPath();
    if (!FolderExists(folder)) {
        ShowMessage("Folder '%s' does not exist", folder);
        return FALSE;
    }
    const std::vector<CString> files = ListCsvFiles(folder);
    if (files.empty()) {
        ShowMessage("Folder '%s' does not contain any .csv file.", folder);
        return FALSE;
    }

    const CString outputPath = MakeTempFilePath(kWaveTestOutputName);
    CStdioFile output;
    if (!output.Open(outputPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
        GetDebugObj().DiagPrintf("Unable to open '%s' for writing.\r\n", outputPath.GetString());
        return FALSE;
    }
    BOOL bDone = FALSE;
    try {
        bDone = WriteResults(output, files);
    } catch (CFileException* e) {
        e->Delete();
        GetDebugObj().DiagPrintf("Error writing file '%s'.\r\n", outputPath.GetString());
    }
    output.Close();
    return bDone;
}

void CMainFrame::OnTestWaveCalc()
{
    RunWaveCalculationTest(this);
}
