// The communication timing dialog: the record of each device and link kind
// edited on a copy, -1 for the default, OK saving timing.ini as a standard
// INI reader reads it, Cancel changing nothing.

#include "PelkProgSheetTestSupport.h"

#include "comm/ui/CCommTimingDlg.h"
#include "tests/support/SystemPython.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace progsheettest {
namespace {

constexpr int kTimingValueIds = CCommTimingDlg::IDC_FIRST_VALUE;

// Selects the list item whose data is the value.
void ChooseData(CWnd& dlg, int nID, int nValue)
{
    auto* pCombo = static_cast<CComboBox*>(dlg.GetDlgItem(nID));
    for (int i = 0; i < pCombo->GetCount(); ++i)
        if (static_cast<int>(pCombo->GetItemData(i)) == nValue)
            CUserInput::Choose(dlg, nID, i);
}

void TypeRecord(CWnd& dlg, const std::vector<const char*>& values)
{
    for (size_t i = 0; i < values.size(); ++i)
        CUserInput::Type(dlg, kTimingValueIds + static_cast<int>(i), values[i]);
}

// One key of timing.ini as Python's configparser reads it.
std::string ReadIniKey(const std::string& path, const char* section, const char* key)
{
    const std::string command = testpython::Command() +
                                " -c \"import configparser,sys; c=configparser.ConfigParser(); "
                                "c.optionxform=str; c.read(sys.argv[1]); print(c[sys.argv[2]][sys.argv[3]])\" '" +
                                path + "' " + section + " " + key;
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            out += buffer;
        ::pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

class CommTimingDlgTest : public PelkProgSheetTest {};

TEST_F(CommTimingDlgTest, OkKeepsEachShownRecordFillsDefaultsAndWritesTimingIni)
{
    CAppProfile& profile = GetAppProfile();
    const CCommTiming builtIn = CCommTimingTable::GetBuiltInRecord(0, 9);
    responder.ExpectWindow([](CWnd& dlg) {
        ChooseData(dlg, CCommTimingDlg::IDC_DEVICE, 0);
        ChooseData(dlg, CCommTimingDlg::IDC_COMM_OPTION, 0);
        TypeRecord(dlg, {"3", "1200", "800", "0", "260", "2600", "110", "0"});
        // Another kind, then every value to its default.
        ChooseData(dlg, CCommTimingDlg::IDC_COMM_OPTION, 9);
        CUserInput::Press(dlg, CCommTimingDlg::IDC_DEFAULT);
        Shot(dlg, "comm-timing-dialog.png");
        CUserInput::Press(dlg, IDOK);
    });
    responder.AnswerMessageBox(IDYES);
    CCommTimingDlg dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    const CCommTiming& direct = profile.GetCommTiming(0, 0);
    EXPECT_EQ(direct.GetValue(0), 3);
    EXPECT_EQ(direct.GetValue(4), 260);
    for (int i = 0; i < CCommTiming::NumValues; ++i)
        EXPECT_EQ(profile.GetCommTiming(0, 9).GetValue(i), builtIn.GetValue(i)) << i;
    const std::string path = profile.GetTimingPath().GetString();
    EXPECT_EQ(ReadIniKey(path, "DevDefault", "Direct"), "3 1200 800 0 260 2600 110 0");
    EXPECT_EQ(GetPersistProfile().m_nLastModTimingCommOpt, 9);
}

// Values that are not whole numbers of the record's range are taken as
// the default, never cut down to another number.
TEST_F(CommTimingDlgTest, ValuesOutOfRangeOrNotNumbersBecomeTheDefault)
{
    CAppProfile& profile = GetAppProfile();
    const CCommTiming builtIn = CCommTimingTable::GetBuiltInRecord(0, 0);
    responder.ExpectWindow([](CWnd& dlg) {
        ChooseData(dlg, CCommTimingDlg::IDC_DEVICE, 0);
        ChooseData(dlg, CCommTimingDlg::IDC_COMM_OPTION, 0);
        TypeRecord(dlg, {"99999999999", "-4294967297", "12x", "", "2147483647", "-2147483648", " 7", "0x10"});
        CUserInput::Press(dlg, IDOK);
    });
    CCommTimingDlg dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    const CCommTiming& record = profile.GetCommTiming(0, 0);
    const int expected[] = {builtIn.GetValue(0), builtIn.GetValue(1), builtIn.GetValue(2), builtIn.GetValue(3),
                            2147483647,          builtIn.GetValue(5), 7,                   builtIn.GetValue(7)};
    for (int i = 0; i < CCommTiming::NumValues; ++i)
        EXPECT_EQ(record.GetValue(i), expected[i]) << i;
}

TEST_F(CommTimingDlgTest, CancelLeavesTheTableAsItWas)
{
    CAppProfile& profile = GetAppProfile();
    const int nBefore = profile.GetCommTiming(1, 0).GetValue(0);
    responder.ExpectWindow([](CWnd& dlg) {
        ChooseData(dlg, CCommTimingDlg::IDC_DEVICE, 1);
        ChooseData(dlg, CCommTimingDlg::IDC_COMM_OPTION, 0);
        TypeRecord(dlg, {"9"});
        CUserInput::Press(dlg, IDCANCEL);
    });
    CCommTimingDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(profile.GetCommTiming(1, 0).GetValue(0), nBefore);
}

} // namespace
} // namespace progsheettest
