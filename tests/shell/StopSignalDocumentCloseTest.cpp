// A modified document closing under the system's stop signal: nobody is
// asked; one with a file is saved to it, one never saved closes without its
// changes, and a save that fails does not stop the close. The log names the
// document each time.

#include "shell/StopSignalDocumentClose.h"

#include "tests/core/CoreTestShell.h"
#include "tests/support/ProgramRunner.h"

#include "platform/afx/CArchive.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/ScriptedResponder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class CGaugeDoc : public CDocument {
public:
    CString m_reading = "12.5";

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_reading;
        else
            ar >> m_reading;
    }
};

class StopSignalDocumentCloseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell.logFile.SetFileName((tmp.Path() / "quorix.log").c_str());
        shell.logFile.SetEnabled(TRUE);
    }

    std::string Log() const { return ReadWholeFile(tmp.Path() / "quorix.log"); }

    TestFolder tmp;
    CCoreTestShell shell;
    CScriptedResponder responder;
};

TEST_F(StopSignalDocumentCloseTest, AModifiedDocumentIsSavedToItsFileOrClosesUnsavedWithoutAQuestion)
{
    struct Case {
        const char* name;
        std::string path; // empty: never saved
        bool written;
        const char* logHas;
    };
    const std::string saved = (tmp.Path() / "lake.gau").string();
    const std::string unreachable = (tmp.Path() / "gone" / "river.gau").string();
    const Case cases[] = {
        {"with its file", saved, true, "Stop signal: '%s' saved before closing."},
        {"never saved", "", false, "Stop signal: 'Untitled gauge' has never been saved: its changes are not saved."},
        {"its file cannot be written", unreachable, false, "Stop signal: '%s' could not be saved ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(tmp.Path() / "quorix.log");
        CGaugeDoc doc;
        doc.m_bAutoDelete = FALSE;
        doc.SetTitle("Untitled gauge");
        if (!c.path.empty())
            doc.SetPathName(c.path.c_str(), FALSE);
        doc.SetModifiedFlag();
        responder.ClearMessageBoxes();

        EXPECT_TRUE(CloseDocumentOnStopSignal(doc));

        EXPECT_EQ(!c.path.empty() && fs::exists(c.path), c.written);
        CString expected;
        expected.Format(c.logHas, c.path.c_str());
        EXPECT_NE(Log().find(expected.GetString()), std::string::npos) << Log();
        // Only the failed save's own report may be shown; no question is.
        for (const CString& text : responder.MessageTexts())
            EXPECT_EQ(text.Find("Save changes"), -1) << text.GetString();
    }
}

} // namespace
