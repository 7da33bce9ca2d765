#include "SettingsUiTest.h"

#include "settings/ui/CFieldNoteDlg.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/ScriptedResponder.h"

#include <QComboBox>
#include <QLineEdit>

#include <vector>

namespace {

using Texts = std::vector<CString>;

class FieldNoteDlgTest : public SettingsUiTest {
protected:
    CScriptedResponder responder;
};

TEST_F(FieldNoteDlgTest, FieldNoteTypesAndCleanedTexts)
{
    settings->appProfile.m_strDateTimeFmtLongStingray = "MM/dd/yyyy h:mm:ss tt";
    CFieldNoteDlg dlg;
    dlg.m_note.SetType(3);
    dlg.m_note.m_time = CTime(2011, 6, 1, 9, 30, 0);
    dlg.m_note.m_strNote = "Probe <cleaned>; ok.";
    responder.ExpectWindow([this](CWnd& window) {
        auto* combo = static_cast<CComboBox*>(window.GetDlgItem(2252));
        ASSERT_EQ(combo->GetCount(), FieldNoteRec::kNumTypes);
        CString first;
        combo->GetLBText(0, first);
        EXPECT_STREQ(first, "Begin test"); // listed alphabetically
        CString shown;
        combo->GetLBText(combo->GetCurSel(), shown);
        EXPECT_STREQ(shown, "Calibrate");
        EXPECT_STREQ(TextOf(window, 1408), "Probe <cleaned>; ok.");

        // Choosing the type the note has changes nothing; another one puts
        // its name into the note.
        CUserInput::Choose(window, 2252, combo->FindStringExact(-1, "Calibrate"));
        EXPECT_STREQ(TextOf(window, 1408), "Probe <cleaned>; ok.");
        CUserInput::Choose(window, 2252, combo->FindStringExact(-1, "Sensor failure"));
        EXPECT_STREQ(TextOf(window, 1408), "Sensor failure");

        CUserInput::Type(window, 2252, "Broken");
        CUserInput::Press(window, 977);
        EXPECT_EQ(responder.MessageTexts(), Texts{"Invalid note type selection."});

        CUserInput::Choose(window, 2252, combo->FindStringExact(-1, "Maintenace"));
        CUserInput::Type(window, 1408, "pH<7>; wiper,replaced.\r\nCheck_2 \xC3\xA9t\xC3\xA9");
        CUserInput::PressEscape(window);
        CUserInput::PressEnter(window);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_note.GetType(), 4);
    EXPECT_EQ(dlg.m_note.m_time.GetTime(), CTime(2011, 6, 1, 9, 30, 0).GetTime());
    // Signs and punctuation become one blank each, line breaks stay, and a
    // character outside ASCII is one blank.
    EXPECT_STREQ(dlg.m_note.m_strNote, "pH 7   wiper replaced \r\nCheck_2  t ");
}

} // namespace
