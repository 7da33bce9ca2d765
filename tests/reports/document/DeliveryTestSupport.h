#pragma once
// What the report delivery tests share: the shipped index page template in
// the test's program folder, an index page read back by Python's HTML
// parser, and stand-in Zarvo scripts.

#include "tests/reports/document/ReportDocTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SystemPython.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace deliverytest {

// Copies the program's own index page template into the program folder.
inline void InstallShippedIndexTemplate(const std::string& programFolder)
{
    std::filesystem::create_directories(programFolder + "System");
    std::filesystem::copy_file(std::string(QUORIX_SOURCE_DIR) + "/resources/System/_indexhtml.tmpl",
                               programFolder + "System/_indexhtml.tmpl",
                               std::filesystem::copy_options::overwrite_existing);
}

// What an HTML parser finds in a page: its links as "href|text", in order,
// and the names of every element it opened.
struct ParsedIndexPage {
    bool ok = false;
    std::vector<std::string> links;
    std::vector<std::string> elements;
    std::string error;
};

inline ParsedIndexPage ParseIndexPage(const std::string& pagePath, const std::string& workFolder)
{
    const std::string script = workFolder + "read_index.py";
    reportdoctest::WriteText(script, R"(import sys
from html.parser import HTMLParser

class Reader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.href = None
        self.text = ""
    def handle_starttag(self, tag, attrs):
        print("ELEMENT " + tag)
        if tag == "a":
            self.href = dict(attrs).get("href")
            self.text = ""
    def handle_data(self, data):
        if self.href is not None:
            self.text += data
    def handle_endtag(self, tag):
        if tag == "a" and self.href is not None:
            print("LINK " + self.href + "|" + self.text)
            self.href = None

with open(sys.argv[1], encoding="utf-8") as page:
    Reader().feed(page.read())
)");
    ParsedIndexPage parsed;
    const CommandResult result = RunCommand({testpython::Command(), script, pagePath}, 30000);
    parsed.ok = result.Succeeded();
    parsed.error = result.Describe();
    std::istringstream lines(result.m_output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("LINK ", 0) == 0)
            parsed.links.push_back(line.substr(5));
        else if (line.rfind("ELEMENT ", 0) == 0)
            parsed.elements.push_back(line.substr(8));
    }
    return parsed;
}

// A stand-in for the Zarvo script: writes its arguments, one a line, to
// "<script>.args", then exits with the given code, or sleeps far longer
// than any test waits.
inline std::string WriteZarvoStandIn(const std::string& folder, const std::string& name, int exitCode,
                                     bool hang = false)
{
    const std::string path = folder + name;
    std::string text = "import sys, time\n"
                       "with open(sys.argv[0] + '.args', 'w') as out:\n"
                       "    out.write('\\n'.join(sys.argv[1:]))\n";
    if (hang)
        text += "time.sleep(600)\n";
    text += "sys.exit(" + std::to_string(exitCode) + ")\n";
    reportdoctest::WriteText(path, text);
    return path;
}

} // namespace deliverytest
