// The level-to-flow dialog driven as a user would: which constants and
// which equation each measuring device shows, on opening and on choosing,
// and what the data hold after OK.

#include "setup/newdev/CLevel2FlowPropDlg.h"
#include "tests/setup/newdev/AddSensorDlgTestSupport.h"

#include <vector>

namespace level2flow_test {

using add_sensor_test::AddSensorFixture;
using Dlg = CLevel2FlowPropDlg;

class Level2FlowPropDlgTest : public AddSensorFixture {
public:
    static bool Shown(CWnd& window, int nID) { return IsOpen(*window.GetDlgItem(nID)); }
};

constexpr const char* kContractedNote = "Q = K(L - 0.2H)H^1.5\r\n   Q = Flow rate\r\n   H = Head on the weir\r\n"
                                        "   L = Crest length of weir\r\n   K = constant dependent upon unit";
constexpr const char* kSuppressedNote = "Q = KLH^1.5\r\n   Q = Flow rate\r\n   H = Head on the weir\r\n"
                                        "   L = Crest length of weir\r\n   K = constant dependent upon unit";
constexpr const char* kTriangularNote = "Q = KH^2.5\r\n   Q = Flow rate\r\n   H = Head on the weir\r\n"
                                        "   K = constant dependent on the angle/unit";

struct Layout {
    std::vector<bool> shown; // 1946/1949, 1947/1950, 1948/1951
    std::vector<CString> labels;
    CString note;
};

Layout ReadLayout(CWnd& window)
{
    static constexpr int kPairs[3][2] = {
        {Dlg::IDC_LABEL1, Dlg::IDC_CONST1}, {Dlg::IDC_LABEL2, Dlg::IDC_CONST2}, {Dlg::IDC_LABEL3, Dlg::IDC_CONST3}};
    Layout layout;
    for (const auto& pair : kPairs) {
        const bool bLabel = Level2FlowPropDlgTest::Shown(window, pair[0]);
        const bool bEdit = Level2FlowPropDlgTest::Shown(window, pair[1]);
        EXPECT_EQ(bLabel, bEdit) << "a constant's label and edit show together";
        layout.shown.push_back(bEdit);
        if (bEdit)
            layout.labels.push_back(sheet_test::Text(window, pair[0]));
    }
    layout.note = sheet_test::Text(window, Dlg::IDC_NOTE);
    return layout;
}

struct DeviceCase {
    int nKind;
    std::vector<bool> shown;
    std::vector<CString> labels;
    const char* note;
};

const DeviceCase kDeviceCases[] = {
    {0, {false, false, false}, {}, "Input parameter is flow."},
    {1, {true, true, false}, {"K", "L"}, kContractedNote},
    {2, {true, true, false}, {"K", "L"}, kSuppressedNote},
    {3, {true, false, false}, {"K"}, kTriangularNote},
    {4, {true, true, false}, {"K", "L"}, kSuppressedNote},
};

void ExpectLayout(const Layout& layout, const std::vector<bool>& shown, const std::vector<CString>& labels,
                  const char* note)
{
    EXPECT_EQ(layout.shown, shown);
    EXPECT_EQ(layout.labels, labels);
    EXPECT_EQ(layout.note, note);
}

TEST_F(Level2FlowPropDlgTest, EachDeviceShowsItsConstantsAndEquationOnOpeningAndOnChoosing)
{
    for (const DeviceCase& c : kDeviceCases) {
        SCOPED_TRACE(c.nKind);
        Layout opened;
        Layout chosen;
        responder.ExpectWindow([&](CWnd& window) {
            opened = ReadLayout(window);
            // Another device first, so that choosing this one changes it.
            CUserInput::Choose(window, Dlg::IDC_DEVICE, c.nKind == 0 ? 1 : 0);
            CUserInput::Choose(window, Dlg::IDC_DEVICE, c.nKind);
            chosen = ReadLayout(window);
            if (c.nKind == 1)
                quorix_test::SaveScreenshot(window.m_hWnd, "CLevel2FlowPropDlg.png");
            CUserInput::Press(window, IDCANCEL);
        });
        Dlg dlg;
        dlg.m_Level2Flow.m_nKind = c.nKind;
        dlg.DoModal();
        ExpectLayout(opened, c.shown, c.labels, c.note);
        ExpectLayout(chosen, c.shown, c.labels, c.note);
    }
}

TEST_F(Level2FlowPropDlgTest, AnUnknownStoredDeviceShowsNoConstant)
{
    Layout opened;
    responder.ExpectWindow([&](CWnd& window) {
        opened = ReadLayout(window);
        CUserInput::Press(window, IDCANCEL);
    });
    Dlg dlg;
    dlg.m_Level2Flow.m_nKind = 7;
    dlg.DoModal();
    ExpectLayout(opened, {false, false, false}, {}, "UNKNOWN measurement device.");
}

// Switching to a device that hides L keeps L's value, typed or stored,
// and OK hands every value back.
TEST_F(Level2FlowPropDlgTest, AHiddenConstantKeepsItsValueAndOKReturnsTheData)
{
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Type(window, Dlg::IDC_CONST1, "3.33");
        CUserInput::Type(window, Dlg::IDC_CONST2, "4.5");
        CUserInput::Choose(window, Dlg::IDC_DEVICE, CLevel2FlowObj::KindTriangularWeir);
        CUserInput::Press(window, IDOK);
    });
    Dlg dlg;
    dlg.m_Level2Flow.m_nKind = CLevel2FlowObj::KindSuppressedWeir;
    dlg.m_Level2Flow.m_dThird = 9.0;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_Level2Flow.m_nKind, CLevel2FlowObj::KindTriangularWeir);
    EXPECT_DOUBLE_EQ(dlg.m_Level2Flow.m_dK, 3.33);
    EXPECT_DOUBLE_EQ(dlg.m_Level2Flow.m_dL, 4.5);
    EXPECT_DOUBLE_EQ(dlg.m_Level2Flow.m_dThird, 9.0);
}

TEST_F(Level2FlowPropDlgTest, AConstantThatIsNoNumberKeepsTheDialogOpen)
{
    bool bOpenAfterOK = false;
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Type(window, Dlg::IDC_CONST1, "abc");
        CUserInput::Press(window, IDOK);
        bOpenAfterOK = IsOpen(window);
        CUserInput::Press(window, IDCANCEL);
    });
    Dlg dlg;
    dlg.m_Level2Flow.m_nKind = CLevel2FlowObj::KindContractedWeir;
    dlg.m_Level2Flow.m_dK = 3.33;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(bOpenAfterOK);
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Please enter a number."});
    EXPECT_DOUBLE_EQ(dlg.m_Level2Flow.m_dK, 3.33);
}

} // namespace level2flow_test
