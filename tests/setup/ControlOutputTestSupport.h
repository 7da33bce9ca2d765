#pragma once
// The Output page's control outputs as a user works them: the page's list,
// the logger alarm dialogs filled in, and the simulated logger's alarm-set
// commands decoded by control_output_wire.py.

#include "alarms/ui/CKiv2_DefPelkAlarmDlgs.h"
#include "alarms/ui/CKiv2_DefPelkCtrlOutputDlg.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/ScriptedResponder.h"
#include "setup/CKiv2_ProjSetup_OutputPg.h"
#include "tests/support/SystemPython.h"

#include <cstdio>
#include <string>
#include <vector>

namespace controloutputtest {

using OutputDlg = CKiv2_DefPelkCtrlOutputDlg;
using CondDlg = CKiv2_DefPelkAlarmCondDlg;
using ActDlg = CKiv2_DefPelkAlarmActDlg;

// The lines of the Output page's control-output list.
inline std::vector<std::string> ListTexts(CWnd& page)
{
    std::vector<std::string> texts;
    CWnd* pControl = page.GetDlgItem(CKiv2_ProjSetup_OutputPg::IDC_OUTPUT_LIST);
    auto* pList = pControl != nullptr ? dynamic_cast<CListBox*>(CWnd::FromHandlePermanent(pControl->m_hWnd)) : nullptr;
    for (int i = 0; pList != nullptr && i < pList->GetCount(); ++i) {
        CString text;
        pList->GetText(i, text);
        texts.emplace_back(text);
    }
    return texts;
}

// The item of a dialog's combo box whose data is the value; -1 when none.
inline int ComboItemWithData(CWnd& dialog, int nID, DWORD_PTR value)
{
    CWnd* pControl = dialog.GetDlgItem(nID);
    auto* pCombo = pControl != nullptr ? dynamic_cast<CComboBox*>(CWnd::FromHandlePermanent(pControl->m_hWnd)) : nullptr;
    for (int i = 0; pCombo != nullptr && i < pCombo->GetCount(); ++i) {
        if (pCombo->GetItemData(i) == value)
            return i;
    }
    return -1;
}

// The condition dialog filled in and confirmed: the parameter at a
// position of its list, the operator by its code, value and hysteresis.
inline CScriptedResponder::WindowAction FillCondition(int nParmItem, DWORD_PTR nOperator, const char* value,
                                                      const char* hysteresis)
{
    return [=](CWnd& window) {
        CUserInput::Choose(window, CondDlg::IDC_PARM, nParmItem);
        CUserInput::Choose(window, CondDlg::IDC_CONDITION, ComboItemWithData(window, CondDlg::IDC_CONDITION, nOperator));
        CUserInput::Type(window, CondDlg::IDC_VALUE, value);
        CUserInput::Type(window, CondDlg::IDC_HYSTERESIS, hysteresis);
        CUserInput::Press(window, IDOK);
    };
}

// The action dialog filled in and confirmed: the action by its code, the
// channel at a position of its list and the pulse width.
inline CScriptedResponder::WindowAction FillOutputAction(DWORD_PTR nAction, int nChannelItem, const char* pulse)
{
    return [=](CWnd& window) {
        CUserInput::Choose(window, ActDlg::IDC_ACTION, ComboItemWithData(window, ActDlg::IDC_ACTION, nAction));
        CUserInput::Choose(window, ActDlg::IDC_CHANNEL, nChannelItem);
        CUserInput::Type(window, ActDlg::IDC_PULSE_WIDTH, pulse);
        CUserInput::Press(window, IDOK);
    };
}

// The records of the alarm-set commands, one line each, from the hex of
// their arguments as the simulated logger logged them.
inline std::vector<std::string> DecodeAlarmCommands(const std::vector<std::string>& hexArgs)
{
    std::string command = testpython::Command() + " " QUORIX_SOURCE_DIR "/tests/setup/control_output_wire.py";
    for (const std::string& hex : hexArgs) {
        // Only hex digits reach the shell.
        if (hex.empty() || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return {"BAD argument '" + hex + "'"};
        command += " " + hex;
    }
    std::vector<std::string> lines;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {"BAD no decoder"};
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        lines.push_back(text);
    }
    ::pclose(pipe);
    return lines;
}

} // namespace controloutputtest
