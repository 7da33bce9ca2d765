// Dialog template files in a resource folder: what is judged when the
// folder loads and what when a dialog is first asked for, and that every
// template the program ships parses.

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/ResourceStore.h"
#include "tests/platform/ui/UiTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DialogTemplateFilesTest : public UiTest {
protected:
    void TearDown() override
    {
        AfxClearResources();
        UiTest::TearDown();
    }

    // Loads a fresh folder holding dialogs/<name> for each file given.
    bool LoadDialogFiles(const std::vector<std::pair<QString, QByteArray>>& files, CString& errors)
    {
        AfxClearResources();
        EXPECT_TRUE(m_dir.isValid());
        QDir folder(m_dir.path());
        folder.mkpath("dialogs");
        for (const auto& [name, text] : files) {
            QFile file(folder.filePath("dialogs/" + name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        }
        return AfxLoadResourceFolder(AfxFromQt(folder.absolutePath()), &errors) != FALSE;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(DialogTemplateFilesTest, ErrorsShowAtLoadOrAtTheDialogsFirstUse)
{
    struct Case {
        const char* name;
        QByteArray text;
        bool loads;             // the folder loads without errors
        const char* loadError;  // part of the folder's errors
        UINT nAskedFor;
        bool found;
        const char* findError;  // part of the dialog's error
    };
    const Case cases[] = {
        {"two good dialogs", R"([{"id": 7, "caption": "A \"quoted\" [x]", "controls": [{"id": 3, "kind": "edit"}]},
                                 {"id": 8, "size": [10, 20]}])",
         true, "", 8, true, ""},
        {"one dialog, not in an array", R"({"id": 9, "style": ["popup"]})", true, "", 9, true, ""},
        {"an unknown style waits for the dialog", R"([{"id": 7, "controls": [{"kind": "edit", "style": ["bold"]}]}])",
         true, "", 7, false, "dialogs/a.json: dialog 7: unknown style \"bold\""},
        {"a sibling of a bad dialog fails with it", R"([{"id": 7}, {"id": 8, "style": ["nosuch"]}])", true, "", 7,
         false, "unknown dialog style \"nosuch\""},
        {"not JSON fails the load", R"([{"id": 7, )", false, "dialogs/a.json: not JSON", 7, false, ""},
        {"no id fails the load", R"([{"caption": "x"}])", false, "a dialog needs a numeric \"id\"", 7, false, ""},
        {"an id twice in a file", R"([{"id": 7, "caption": "first"}, {"id": 7, "caption": "second"}])", false,
         "dialog 7 is defined twice", 7, true, ""},
    };
    for (const Case& c : cases) {
        CString errors;
        EXPECT_EQ(LoadDialogFiles({{"a.json", c.text}}, errors), c.loads) << c.name << ": " << errors.GetString();
        EXPECT_TRUE(AfxToQt(errors).contains(QString::fromUtf8(c.loadError))) << c.name << ": " << errors.GetString();
        const CDialogTemplate* found = AfxFindDialogTemplate(c.nAskedFor);
        EXPECT_EQ(found != nullptr, c.found) << c.name;
        EXPECT_TRUE(AfxToQt(AfxDialogTemplateError(c.nAskedFor)).contains(QString::fromUtf8(c.findError)))
            << c.name << ": " << AfxDialogTemplateError(c.nAskedFor).GetString();
        // Asked again, the same answer without parsing again.
        EXPECT_EQ(AfxFindDialogTemplate(c.nAskedFor), found) << c.name;
    }
}

TEST_F(DialogTemplateFilesTest, ATemplateParsedLaterIsTheSameAndTheFirstOfTwoFilesKeepsItsId)
{
    CString errors;
    EXPECT_FALSE(LoadDialogFiles({{"a.json", R"([{"id": 7, "caption": "Kept", "style": ["popup", "caption"],
                                      "controls": [{"id": 3, "kind": "group", "controls": [{"id": 4, "kind": "check"}]}]}])"},
                                  {"b.json", R"([{"id": 7, "caption": "Refused"}, {"id": 8}])"}},
                                 errors));
    EXPECT_TRUE(AfxToQt(errors).contains("b.json: dialog 7 is defined twice")) << errors.GetString();
    const CDialogTemplate* seven = AfxFindDialogTemplate(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_STREQ(seven->caption, "Kept");
    EXPECT_EQ(seven->style, static_cast<DWORD>(WS_POPUP | WS_CAPTION));
    ASSERT_EQ(seven->controls.size(), 1u);
    ASSERT_EQ(seven->controls[0].children.size(), 1u);
    EXPECT_EQ(seven->controls[0].children[0].nID, 4);
    EXPECT_TRUE(AfxToQt(seven->sourceFile).endsWith("dialogs/a.json"));
    ASSERT_NE(AfxFindDialogTemplate(8), nullptr);
    EXPECT_EQ(AfxFindDialogTemplate(7), seven);
}

// The program no longer parses its templates at start: a bad one must be
// caught here.
TEST_F(DialogTemplateFilesTest, EveryShippedTemplateParsesAndItsIdsReadAlike)
{
    const QDir folder(QUORIX_SOURCE_DIR "/resources/dialogs");
    const QStringList names = folder.entryList({"*.json"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray text = file.readAll();
        std::vector<CDialogTemplate> dialogs;
        CString error;
        EXPECT_TRUE(AfxParseDialogTemplates(CString(text.constData(), static_cast<int>(text.size())), dialogs, error))
            << name.toStdString() << ": " << error.GetString();
        std::vector<UINT> ids;
        EXPECT_TRUE(ScanDialogTemplateIds(text, ids)) << name.toStdString();
        std::vector<UINT> parsedIds;
        for (const CDialogTemplate& dialog : dialogs)
            parsedIds.push_back(dialog.nID);
        EXPECT_EQ(ids, parsedIds) << name.toStdString();
    }
}
