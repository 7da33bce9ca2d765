#pragma once
// The program's alarm strings for tests that show action names.

#include "platform/afx/StringTable.h"

#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

// The program's own string table, read from the shipped strings file.
inline void InstallAlarmStrings()
{
    std::ifstream in(std::string(QUORIX_SOURCE_DIR) + "/resources/strings/Alarms.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::string json = text.str();
    auto strings = std::make_shared<std::map<UINT, std::string>>();
    const std::regex row(R"re(\[(\d+),\s*"([^"]*)"\])re");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), row); it != std::sregex_iterator(); ++it)
        (*strings)[static_cast<UINT>(std::stoul((*it)[1]))] = (*it)[2];
    AfxSetStringResolver([strings](UINT nID) -> std::optional<std::string> {
        auto found = strings->find(nID);
        if (found == strings->end())
            return std::nullopt;
        return found->second;
    });
}

