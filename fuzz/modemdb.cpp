// The modem database "_modem.db" of the System folder: the input is the
// file. The names are listed as the settings offer them, each row is read
// by number and by name, and its fields go through a modem object and the
// escaping of the settings dialog.

#include "FuzzSupport.h"

#include "comm/CCommModem.h"
#include "platform/afx/CException.h"
#include "platform/afx/CString.h"

#include <string>

namespace {

// Enough rows to reach past a database of any size the fuzzer writes.
constexpr int kMaxRows = 64;

void ReadRow(const CStringArray& names, int nLine)
{
    CStringArray fields;
    if (!CCommModem::ReadModemRow(fields, nLine))
        return;
    CCommModem modem;
    CString row;
    for (int i = 0; i < fields.GetSize(); ++i) {
        const CString escaped = CCommModem::EscapeModemString(TRUE, fields[i]);
        CCommModem::EscapeModemString(FALSE, escaped);
        row += (i == 0 ? "" : "\t") + fields[i];
    }
    modem.SetModemRow(row);
    for (int f = 0; f < CCommModem::NumModemFields; ++f)
        modem.GetModemField(f);
    if (nLine + 2 < names.GetSize())
        CCommModem::ReadModemSettingString(names[nLine + 2]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::WriteInput(std::string("System/") + CCommModem::ModemDbFileName, data, size);
    try {
        CStringArray names;
        CCommModem::GetModemTypeNames(names);
        for (int nLine = 0; nLine < kMaxRows; ++nLine)
            ReadRow(names, nLine);
        CCommModem::ReadModemSettingString("No such modem");
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
