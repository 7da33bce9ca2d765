#pragma once
// Support for the selection dialog tests: the shipped parameter library
// and the device library's built-in sensor tables, a scripted user, and
// look-ups of the parameter groups the tests pick.

#include "model/CDevLibDB.h"
#include "model/DevLibServices.h"
#include "tests/setup/SensorSheetTestSupport.h"
#include "tests/support/Screenshot.h"

#include <algorithm>
#include <string>
#include <vector>

namespace selection_test {

using sensor_sheet_test::Enabled;
using sensor_sheet_test::NID;
using sensor_sheet_test::Shown;
using sheet_test::ListItems;
using sheet_test::Text;

class SelectionDialogFixture : public sensor_sheet_test::SensorSheetFixture {
protected:
    void SetUp() override
    {
        SensorSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(GetAppDevLibDB().LoadRainGaugeTable());
        ASSERT_TRUE(GetAppDevLibDB().LoadSDI12Table());
    }

    // Runs the dialog with the action playing the user; the action must end it.
    template <class TDialog>
    INT_PTR Run(TDialog& dlg, CScriptedResponder::WindowAction action)
    {
        responder.ExpectWindow(std::move(action));
        const INT_PTR nResult = dlg.DoModal();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return nResult;
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const CString& text : responder.MessageTexts())
            texts.emplace_back(text.GetString());
        return texts;
    }

    // Groups of the library, group 0 left out, with at least nUnits units.
    static std::vector<WORD> GroupsWithUnits(int nUnits, size_t nWanted)
    {
        CWordArray groups;
        GetParmDB().GetGroupIDList(groups);
        std::vector<WORD> found;
        for (int i = 0; i < groups.GetSize() && found.size() < nWanted; ++i)
            if (groups.GetAt(i) != 0 && GetParmDB().GetGroupItemCount(groups.GetAt(i)) >= nUnits)
                found.push_back(groups.GetAt(i));
        return found;
    }

    static bool Contains(const std::vector<CString>& items, const CString& text)
    {
        return std::find(items.begin(), items.end(), text) != items.end();
    }

    // The index of a list box's item, or -1.
    static int IndexOf(CWnd& window, int nID, const CString& text)
    {
        const std::vector<CString> items = ListItems(window, nID);
        const auto it = std::find(items.begin(), items.end(), text);
        return it == items.end() ? -1 : static_cast<int>(it - items.begin());
    }

    // The row of the SDI-12 sensor table with the type; -1 when none.
    static int SDI12SensorOfType(WORD wType)
    {
        for (int i = 0; i < GetAppDevLibDB().GetSDI12Count(); ++i)
            if (GetAppDevLibDB().GetSDI12Sensor(i)->m_wID == wType)
                return i;
        return -1;
    }
};

} // namespace selection_test
