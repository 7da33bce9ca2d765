// The site property dialog, run modally through the scripted responder with
// the program's own dialog template.

#include "model/CKiv2_SiteObj.h"
#include "model/ProjTreeLinks.h"
#include "model/ui/CKiv2_SitePropDlg.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "tests/platform/ui/TestApplication.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {


struct SitesDoc : CProjTreeDoc {
    CProjTreeDataSrc* GetDataSource(int) override { return nullptr; }
    CKiv2_SiteArray* GetSiteArray() override { return bHasSites ? &sites : nullptr; }
    CKiv2_SiteArray sites;
    bool bHasSites = true;
};

class SitePropDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        for (const char* name : {"Lake", "River"}) {
            auto* site = new CKiv2_SiteObj;
            site->SetName(name);
            doc.sites.Add(site);
        }
    }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Opens the dialog on a site called opening, types name (and a
    // description) and presses OK; a dialog expected to stay open is then
    // cancelled. Returns the dialog's result; messages shown go to shown.
    INT_PTR Run(CProjTreeDoc* pDoc, const char* opening, const char* name, std::vector<CString>& shown,
                CString* pResultName = nullptr, bool bStaysOpen = false)
    {
        CScriptedResponder responder;
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::Type(window, 1137, name);
            CUserInput::Type(window, 1138, "north shore");
            CUserInput::Press(window, 1);
            if (bStaysOpen)
                CUserInput::Press(window, 2);
        });
        CKiv2_SitePropDlg dlg(pDoc);
        dlg.m_strName = opening;
        const INT_PTR nResult = dlg.DoModal();
        shown = responder.MessageTexts();
        if (pResultName != nullptr)
            *pResultName = dlg.m_strName;
        EXPECT_EQ(nResult == IDOK ? dlg.m_strDesc : CString("north shore"), "north shore");
        return nResult;
    }

    SitesDoc doc;
};

} // namespace

TEST_F(SitePropDlgTest, AcceptsNewNamesAndCaseOnlyRenames)
{
    struct Case {
        const char* opening;
        const char* typed;
        const char* result;
    };
    for (const Case& c : {Case{"Lake", "Lake", "Lake"}, Case{"Lake", "LAKE", "LAKE"}, Case{"Lake", "  Bay  ", "Bay"},
                          Case{"", "Pond", "Pond"}}) {
        std::vector<CString> shown;
        CString name;
        EXPECT_EQ(Run(&doc, c.opening, c.typed, shown, &name), IDOK) << c.typed;
        EXPECT_TRUE(shown.empty()) << c.typed;
        EXPECT_EQ(name, c.result);
    }
}

TEST_F(SitePropDlgTest, RefusesWhatItCannotAccept)
{
    struct Case {
        CProjTreeDoc* pDoc;
        const char* opening;
        const char* typed;
        const char* message;
    };
    SitesDoc noSites;
    noSites.bHasSites = false;
    for (const Case& c : {Case{&doc, "Lake", "   ", "Empty site name."},
                          Case{&doc, "Lake", "river", "Site 'river' already exist."},
                          Case{nullptr, "Lake", "Bay", "Invalid document."},
                          Case{&noSites, "Lake", "Bay", "Invalid site array."}}) {
        std::vector<CString> shown;
        EXPECT_EQ(Run(c.pDoc, c.opening, c.typed, shown, nullptr, true), IDCANCEL) << c.typed;
        ASSERT_EQ(shown.size(), 1u) << c.typed;
        EXPECT_EQ(shown[0], c.message);
    }
}
