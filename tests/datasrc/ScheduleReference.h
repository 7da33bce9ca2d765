#pragma once
// Runs tests/datasrc/schedule_reference.py, Python's zoneinfo reading of the
// schedules' due times, over a table of cases and hands back its answers.

#include "tests/support/SystemPython.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace schedref {

// One case: the zone, the local time taken as now, the operation and its
// arguments as the script reads them (local times written @...).
struct Case {
    std::string zone;
    std::string now;
    std::string op;
    std::string args;
};

// The script's answer: now and the arguments as numbers (local times as
// seconds since 1970), and the result, none when there is no due time.
struct Answer {
    long long now = 0;
    std::vector<long long> args;
    std::optional<long long> result;
};

using testpython::FindPython;

// Numbers and "m..." day marks of an argument list; marks are not numbers
// and are left out.
inline std::vector<long long> NumbersOf(std::istringstream& in)
{
    std::vector<long long> numbers;
    std::string token;
    while (in >> token && token != "=") {
        if (token[0] != 'm')
            numbers.push_back(std::stoll(token));
    }
    return numbers;
}

// The answers in case order; empty with an error text when the script
// failed or answered a different number of cases.
inline std::vector<Answer> Ask(const std::string& python, const std::vector<Case>& cases, std::string& error)
{
    char inputPath[] = "/tmp/quorix-schedref-XXXXXX";
    const int fd = ::mkstemp(inputPath);
    if (fd < 0) {
        error = "cannot create the input file";
        return {};
    }
    ::close(fd);
    {
        std::ofstream input(inputPath);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            input << i << ' ' << c.zone << ' ' << c.now << ' ' << c.op << ' ' << c.args << '\n';
        }
    }
    const std::string command =
        python + " " QUORIX_SOURCE_DIR "/tests/datasrc/schedule_reference.py < " + inputPath + " 2>&1";
    std::vector<Answer> answers(cases.size());
    std::vector<bool> answered(cases.size(), false);
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe != nullptr) {
        char line[1024];
        while (std::fgets(line, sizeof line, pipe) != nullptr) {
            output += line;
            std::istringstream in(line);
            std::size_t id = 0;
            Answer a;
            if (!(in >> id >> a.now) || id >= cases.size())
                continue;
            a.args = NumbersOf(in);
            std::string result;
            in >> result;
            if (result != "none")
                a.result = std::stoll(result);
            answers[id] = a;
            answered[id] = true;
        }
    }
    const int status = pipe != nullptr ? ::pclose(pipe) : -1;
    std::remove(inputPath);
    for (bool b : answered) {
        if (!b || status != 0) {
            error = "schedule_reference.py failed: " + output;
            return {};
        }
    }
    return answers;
}

} // namespace schedref
