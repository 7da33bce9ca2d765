#pragma once
// Support for the tests that run a setup sheet offscreen with a scripted
// user: the fixture that loads the resources and puts the settings in
// place, and the look-ups of the page's controls.

#include "platform/ui/CComboBox.h"
#include "platform/ui/CPropertySheet.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/platform/ui/TestApplication.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <vector>

namespace sheet_test {

// The sheet's active page, where its controls are.
inline CWnd& Page(CWnd& sheet)
{
    return *static_cast<CPropertySheet&>(sheet).GetActivePage();
}

inline CString Text(CWnd& window, int nID)
{
    CString text;
    window.GetDlgItemText(nID, text);
    return text;
}

// The texts of a drop-down list's items, in order.
inline std::vector<CString> ComboItems(CWnd& window, int nID)
{
    auto* pCombo = static_cast<CComboBox*>(window.GetDlgItem(nID));
    std::vector<CString> items;
    for (int i = 0; i < pCombo->GetCount(); ++i) {
        CString item;
        pCombo->GetLBText(i, item);
        items.push_back(item);
    }
    return items;
}

// The texts of a list box's items, in order.
inline std::vector<CString> ListItems(CWnd& window, int nID)
{
    auto* pList = static_cast<CListBox*>(window.GetDlgItem(nID));
    std::vector<CString> items;
    for (int i = 0; i < pList->GetCount(); ++i) {
        CString item;
        pList->GetText(i, item);
        items.push_back(item);
    }
    return items;
}

// For a sheet that needs no test shell.
struct NoTestShell {};

// TShell is made before the settings and goes after them.
template <class TShell>
class OffscreenSheetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        SetSettingsServices(&settings);
    }
    void TearDown() override
    {
        SetSettingsServices(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TShell shell;
    CSettingsSet settings;
    CScriptedResponder responder;
};

} // namespace sheet_test
