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

    {35972, "The Pelk code update"},
    {36438, "The Pelk-V2 code update"},
    {36388, "The Z-Node FR/Ax-RS485 adapter setup"},
    {36395, "The Hoistrel programming sheet"},
    {36392, "The StageMax programming sheet"},
    {36402, "The APG DO-500 programming sheet"},
    {36399, "The camera programming sheet"},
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
