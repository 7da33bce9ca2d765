// The station's reprogramming script: the setup template with the chosen log
// interval patched into its two timed events (the daily rain sum and the
// log) and a start-up line that says who made it.
#include "drivers/instruments/weather/CMAWSParmSrc.h"

#include "core/CBaseFile.h"
#include "core/CBaseFileReplace.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "platform/win/WinUser.h"

#include <array>
#include <string>

namespace {

// The template's default timed-event period, in milliseconds.
constexpr const char* kTemplatePeriod = "600000";
// ReadLine's buffer: 255 characters and the NUL.
constexpr int kTemplateLineSize = 256;
constexpr char kCommentChar = '#';

// The marker lines, in the order the template holds them. A line that
// advances the state is changed as its rule says.
enum class MarkerChange { None, Period, PrintLine };
struct Marker {
    const char* prefix;
    const char* contains; // null: the prefix alone
    MarkerChange change;
};
constexpr std::array<Marker, 5> kMarkers = {{
    {"MyStat", "PR24H_SUM", MarkerChange::None},
    {"Tev", kTemplatePeriod, MarkerChange::Period},
    {"MyLog", "L1", MarkerChange::None},
    {"Tev", kTemplatePeriod, MarkerChange::Period},
    {"print(", nullptr, MarkerChange::PrintLine},
}};

bool Matches(const std::string& line, const Marker& marker)
{
    return line.rfind(marker.prefix, 0) == 0 &&
           (marker.contains == nullptr || line.find(marker.contains) != std::string::npos);
}

// What the script holds of a line: nothing from its first '#', no trailing
// blanks.
std::string StripComment(std::string line)
{
    const size_t nHash = line.find(kCommentChar);
    if (nHash != std::string::npos)
        line.erase(nHash);
    const size_t nEnd = line.find_last_not_of(" \t");
    line.erase(nEnd == std::string::npos ? 0 : nEnd + 1);
    return line;
}

std::string ChangedLine(const std::string& line, MarkerChange change, int nLogInterval)
{
    switch (change) {
    case MarkerChange::Period: {
        CString period;
        period.Format("%ld", static_cast<long>(nLogInterval) * 1000L);
        std::string patched = line;
        patched.replace(patched.find(kTemplatePeriod), std::string(kTemplatePeriod).size(), period.GetString());
        return patched;
    }
    case MarkerChange::PrintLine: {
        const CString now = CTime::GetCurrentTime().Format("%Y/%m/%d %H:%M:%S");
        return std::string("print(\"Running setup created on ") + now.GetString() +
               " by Korvane Quorix\\n\\n\")";
    }
    case MarkerChange::None:
        break;
    }
    return line;
}

void ShowPathMessage(const char* format, const CString& path)
{
    CString text;
    text.Format(format, path.GetString());
    GetShellServices().MessageBox(text, MB_OK);
}

} // namespace

CString CMAWSParmSrc::buildSetupScript(const CMAWSConfig& edited)
{
    const CString templatePath = GetTemplatePath();
    const CString scriptPath = GetScriptPath();
    if (!FileExists(templatePath)) {
        ShowPathMessage("Missing MAWS configuration file '%s'.", templatePath);
        return CString();
    }
    CBaseFile source(templatePath);
    if (!source.OpenFile(CBaseFile::OpenRead)) {
        ShowPathMessage("Unable to open file '%s'.", templatePath);
        return CString();
    }
    CBaseFile script(scriptPath);
    CBaseFileReplace save(script);
    if (!save.Open()) {
        source.Close();
        ShowPathMessage("Unable to create file '%s'.", scriptPath);
        return CString();
    }
    size_t nState = 0;
    bool bWritten = script.WriteLine("#!script", FALSE) != FALSE;
    bool bWholeTemplate = false;
    char buffer[kTemplateLineSize] = {};
    while (bWritten) {
        if (!source.ReadLine(buffer, kTemplateLineSize, kCommentChar)) {
            bWholeTemplate = true;
            break;
        }
        std::string line = buffer;
        if (nState < kMarkers.size() && Matches(line, kMarkers[nState])) {
            line = ChangedLine(line, kMarkers[nState].change, edited.GetLogInterval());
            ++nState;
        }
        bWritten = script.WriteLine(StripComment(line).c_str(), FALSE) != FALSE;
    }
    source.Close();
    if (!bWritten) {
        GetShellServices().MessageBox("Fail writing to MAWS config file.", MB_OK);
        return CString();
    }
    // A template without all of its markers gives no script: the one
    // written before stays as it was.
    if (!bWholeTemplate || nState != kMarkers.size())
        return CString();
    if (!save.Commit()) {
        GetShellServices().MessageBox(save.GetErrorText(), MB_OK);
        return CString();
    }
    return scriptPath;
}
