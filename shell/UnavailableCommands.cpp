#include "shell/UnavailableCommands.h"

namespace {

struct UnavailableCommand {
    UINT nID;
    const char* what;
};

// In the order of the menus: File, View, the project's commands, the
// Advanced tools, Help.
constexpr UnavailableCommand kUnavailableCommands[] = {
    {57606, "Print setup"},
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
