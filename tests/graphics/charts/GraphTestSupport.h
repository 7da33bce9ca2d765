#pragma once
// What the report graph tests share: the application's settings and a shell
// that records diagnostic lines, a scratch folder for the graph files, graph
// data filled the way the report writers fill it, and the read-back of a
// written image by PIL, `file` and pngcheck.

#include "graphics/charts/CGraphData.h"
#include "graphics/charts/CHtmlGraph.h"
#include "tests/core/CoreTestShell.h"
#include "tests/shell/ShellSettings.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace graphtest {

// 2023-11-14 22:13:20 UTC: any time well after 1970 in every time zone.
constexpr double T0 = 1700000000.0;

constexpr COLORREF White = 0xFFFFFF;
constexpr COLORREF Red = 0x0000FF;    // COLORREF: red in the low byte
constexpr COLORREF Green = 0x00C000;
constexpr COLORREF LightGrid = 0xD0D0D0;

struct Rgb {
    int r = -1;
    int g = -1;
    int b = -1;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// One series of points at a fixed interval, all with the same flags.
struct SeriesPoints {
    COLORREF color = Red;
    std::vector<double> times;
    std::vector<double> values;
    std::vector<int> flags;
    double dMin = 0.0;
    double dMax = 10.0;
    int nDecimals = 0;
    BYTE rounded = 1;
    CString legend = "Series";
};

// Times start + k * interval, k = 0 ... count-1.
inline std::vector<double> EvenTimes(double start, double interval, int count)
{
    std::vector<double> times;
    for (int k = 0; k < count; ++k)
        times.push_back(start + k * interval);
    return times;
}

inline void FillSeries(CGraphData& data, int i, const SeriesPoints& points)
{
    data.m_colors[i] = points.color;
    data.m_times[i] = points.times;
    data.m_values[i] = points.values;
    data.m_flags[i] = points.flags;
    data.m_flags[i].resize(points.times.size(), 0);
    data.m_pointCounts[i] = static_cast<int>(points.times.size());
    data.m_minima[i] = points.dMin;
    data.m_maxima[i] = points.dMax;
    data.m_decimals[i] = points.nDecimals;
    data.m_rounded[i] = points.rounded;
    data.m_legends[i] = points.legend;
}

// A series of 13 points every 5 minutes over one hour, all at value.
inline SeriesPoints HourSeries(COLORREF color, double value)
{
    SeriesPoints points;
    points.color = color;
    points.times = EvenTimes(T0, 300, 13);
    points.values.assign(13, value);
    return points;
}

// Graph data over the hour from T0 with a white background and a light grid.
inline void SetHour(CGraphData& data)
{
    data.m_dStartTime = T0;
    data.m_dEndTime = T0 + 3600;
    data.m_crBackground = White;
    data.m_crGrid = LightGrid;
}

// An image read back by PIL: its size, format and the answers to queries.
struct ImageProbe {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::string format;
    std::vector<std::string> answers;
    std::string error;

    Rgb Pixel(std::size_t k) const
    {
        Rgb c;
        std::istringstream(answers.at(k)) >> c.r >> c.g >> c.b;
        return c;
    }
    int Count(std::size_t k) const { return std::stoi(answers.at(k)); }
};

inline ImageProbe ProbeImage(const std::string& path, const std::vector<std::string>& queries = {})
{
    std::vector<std::string> argv{testpython::Command(), QUORIX_IMAGE_PROBE, path};
    argv.insert(argv.end(), queries.begin(), queries.end());
    const CommandResult result = RunCommand(argv, 60000);
    ImageProbe probe;
    if (!result.Succeeded()) {
        probe.error = result.Describe();
        return probe;
    }
    std::istringstream lines(result.m_output);
    std::string line;
    std::getline(lines, line);
    std::istringstream(line) >> probe.width >> probe.height >> probe.format;
    while (std::getline(lines, line))
        probe.answers.push_back(line);
    probe.ok = probe.answers.size() == queries.size();
    return probe;
}

inline std::string PixelQuery(int x, int y)
{
    return "px:" + std::to_string(x) + "," + std::to_string(y);
}

// Pixels of the 0xRRGGBB colour in the rectangle, inclusive.
inline std::string CountQuery(int x0, int y0, int x1, int y1, unsigned rgb)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", rgb & 0xFFFFFF);
    return "count:" + std::to_string(x0) + "," + std::to_string(y0) + "," + std::to_string(x1) + "," +
           std::to_string(y1) + "," + hex;
}

// The topmost and bottommost rows of the 0xRRGGBB colour in column x
// ("-1 -1" when the column has none).
inline std::string ColumnSpanQuery(int x, unsigned rgb)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", rgb & 0xFFFFFF);
    return "ys:" + std::to_string(x) + "," + hex;
}

// What `file` says of the file.
inline std::string FileType(const std::string& path)
{
    return RunCommand({"file", "-b", path}, 30000).m_output;
}

inline bool PngCheckPasses(const std::string& path)
{
    return RunCommand({"pngcheck", "-q", path}, 30000).Succeeded();
}

// The settings, the shell and a scratch folder of one test; graph files are
// copied beside the screenshots for a person to look at.
class GraphTest : public ::testing::Test {
protected:
    GraphTest()
        : m_folder(std::filesystem::temp_directory_path() /
                   ("quorix-graphs-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::create_directories(m_folder);
    }
    ~GraphTest() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // The graph path without extension for a file called name.
    CString GraphPath(const std::string& name) const { return CString((m_folder / name).c_str()); }

    // Draws with the report writer's default formats and no markers.
    std::string Draw(CGraphData& data, const std::string& name, int nFormat = CHtmlGraph::FormatPng,
                     const std::vector<CTime>& markerTimes = {}, const std::vector<CString>& markerLabels = {})
    {
        CHtmlGraph graph;
        graph.DrawGraph(GraphPath(name), "Time", "Site 1", "Water quality", &data, markerTimes, markerLabels,
                        nFormat, "%H:%M", "%m/%d/%y");
        static const char* const extensions[] = {".png", ".jpg", ".gif"};
        const char* extension = nFormat >= 0 && nFormat <= 2 ? extensions[nFormat] : ".png";
        return (m_folder / (name + extension)).string();
    }

    static void KeepForPerson(const std::string& path)
    {
        const std::filesystem::path folder(QUORIX_SCREENSHOT_DIR);
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        std::filesystem::copy_file(path, folder / ("report-graph-" + std::filesystem::path(path).filename().string()),
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }

    CCoreTestShell shell;
    CShellTestSettings settings;
    std::filesystem::path m_folder;
};

}  // namespace graphtest
