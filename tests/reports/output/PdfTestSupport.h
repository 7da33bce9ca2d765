#pragma once
// What the PDF writer tests share: the settings and a recording shell, a
// scratch folder, a writer opened on a Letter page, and the read-back of a
// written file by qpdf and poppler's tools.

#include "reports/model/CPDFReptProp.h"
#include "reports/output/CPDFObj.h"
#include "tests/core/CoreTestShell.h"
#include "tests/shell/ShellSettings.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ShellTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace pdftest {

// A word of pdftotext -bbox: points from the paper's top-left corner.
struct Word {
    std::string text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
    double XMid() const { return (xMin + xMax) / 2; }
    double YMid() const { return (yMin + yMax) / 2; }
};

inline std::string RunTool(const std::vector<std::string>& argv)
{
    const CommandResult result = RunCommand(argv, 60000);
    EXPECT_TRUE(result.Succeeded()) << argv[0] << ": " << result.Describe();
    return result.m_output;
}

// qpdf --check passes.
inline bool QpdfChecks(const std::string& path, std::string* pReport = nullptr)
{
    const CommandResult result = RunCommand({"qpdf", "--check", path}, 60000);
    if (pReport != nullptr)
        *pReport = result.m_output + result.m_errors;
    return result.Succeeded();
}

// pdfinfo's "Key: value" lines.
inline std::map<std::string, std::string> PdfInfo(const std::string& path)
{
    std::map<std::string, std::string> info;
    std::istringstream lines(RunTool({"pdfinfo", path}));
    std::string line;
    while (std::getline(lines, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        info[line.substr(0, colon)] = value;
    }
    return info;
}

// The text of one page (from 1), or of all pages with page 0.
inline std::string PdfText(const std::string& path, int page = 0)
{
    std::vector<std::string> argv{"pdftotext", "-layout"};
    if (page > 0) {
        argv.insert(argv.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
    }
    argv.insert(argv.end(), {path, "-"});
    return RunTool(argv);
}

inline std::vector<Word> PdfWords(const std::string& path, int page = 1)
{
    const std::string html =
        RunTool({"pdftotext", "-bbox", "-f", std::to_string(page), "-l", std::to_string(page), path, "-"});
    static const std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
        Word w;
        w.xMin = std::stod((*it)[1]);
        w.yMin = std::stod((*it)[2]);
        w.xMax = std::stod((*it)[3]);
        w.yMax = std::stod((*it)[4]);
        w.text = (*it)[5];
        words.push_back(w);
    }
    return words;
}

inline const Word* FindWord(const std::vector<Word>& words, const std::string& text)
{
    for (const Word& w : words) {
        if (w.text == text)
            return &w;
    }
    return nullptr;
}

// The uncompressed content of every object (qpdf's QDF form).
inline std::string QdfText(const std::string& path)
{
    const std::string out = path + ".qdf";
    RunTool({"qpdf", "--qdf", "--object-streams=disable", path, out});
    std::ifstream in(out, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lines of the content that are or end in the operator with its operands
// ("l", "m", "3 w").
inline int CountOperator(const std::string& content, const std::string& op)
{
    int count = 0;
    std::istringstream lines(content);
    std::string line;
    const std::string tail = " " + op;
    while (std::getline(lines, line)) {
        if (line == op || (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0))
            ++count;
    }
    return count;
}

// pdfimages -list rows: page, width, height, encoding.
struct ImageRow {
    int page = 0;
    int width = 0;
    int height = 0;
    std::string encoding;
};

inline std::vector<ImageRow> PdfImages(const std::string& path)
{
    std::istringstream lines(RunTool({"pdfimages", "-list", path}));
    std::string line;
    std::vector<ImageRow> rows;
    int n = 0;
    while (std::getline(lines, line)) {
        if (n++ < 2)
            continue;   // heading and rule
        std::istringstream fields(line);
        ImageRow row;
        std::string num, type, color, comp, bpc;
        fields >> row.page >> num >> type >> row.width >> row.height >> color >> comp >> bpc >> row.encoding;
        rows.push_back(row);
    }
    return rows;
}

// Letter portrait with margins 0.5 (left, top, right) and 0.75 (bottom) in.
inline CPDFReptProp LetterProp()
{
    CPDFReptProp prop;
    prop.SetPaperSize(CPDFReptProp::kPaperLetter);
    prop.SetOrientation(CPDFReptProp::kPortrait);
    prop.SetMargin(CPDFReptProp::kMarginLeft, 500);
    prop.SetMargin(CPDFReptProp::kMarginTop, 500);
    prop.SetMargin(CPDFReptProp::kMarginRight, 500);
    prop.SetMargin(CPDFReptProp::kMarginBottom, 750);
    return prop;
}

class PdfTest : public ShellTest {
protected:
    PdfTest()
        : m_folder(std::filesystem::temp_directory_path() /
                   ("quorix-pdf-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    ~PdfTest() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }

    // Opens pdf on name.pdf with one Letter page.
    std::string Start(CPDFObj& pdf, const std::string& name)
    {
        const std::string path = PathOf(name + ".pdf");
        pdf.ApplyPageProp(prop);
        EXPECT_TRUE(pdf.Open(path.c_str()));
        EXPECT_EQ(pdf.NewPage(prop), 1);
        return path;
    }

    // Finishes and checks the file with qpdf; a copy goes beside the
    // screenshots for a person to look at.
    void FinishChecked(CPDFObj& pdf, const std::string& path)
    {
        ASSERT_TRUE(pdf.Finish()) << shell.diag;
        std::string report;
        EXPECT_TRUE(QpdfChecks(path, &report)) << report;
        const std::filesystem::path folder(QUORIX_SCREENSHOT_DIR);
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        std::filesystem::copy_file(path, folder / ("pdf-" + std::filesystem::path(path).filename().string()),
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }

    CCoreTestShell shell;
    CShellTestSettings settings;
    CPDFReptProp prop = LetterProp();
    std::filesystem::path m_folder;
};

}  // namespace pdftest
