#include "shell/UnavailableCommands.h"

namespace {

struct UnavailableCommand {
    UINT nID;
    const char* what;
};

// In the order of the menus: File, View, the project's commands, the
// Advanced tools, Help. Every command of the menus is there now; the entry
// of id 0 (no command has it) keeps the table for those still to come.
constexpr UnavailableCommand kUnavailableCommands[] = {
    {0, nullptr},
};

} // namespace

const char* FindUnavailableCommand(UINT nID)
{
    for (const UnavailableCommand& command : kUnavailableCommands)
        if (command.nID == nID)
            return command.what;
    return nullptr;
}

CString UnavailableCommandText(UINT nID)
{
    const char* what = FindUnavailableCommand(nID);
    CString text;
    if (what != nullptr)
        text.Format("%s is not available yet in this version.", what);
    return text;
}
