#pragma once
// The fixture of the logger page's and add-sensor dialogs' tests: the
// resources, the settings, the shipped parameter library and the device
// library's built-in sensor tables, with a scripted user.

#include "model/CDevLibDB.h"
#include "model/DevLibServices.h"
#include "platform/ui/CComboBox.h"
#include "tests/setup/SensorSheetTestSupport.h"
#include "tests/setup/SheetTestSupport.h"
#include "tests/support/Screenshot.h"

namespace add_sensor_test {

using sensor_sheet_test::NID;

class AddSensorFixture : public sheet_test::OffscreenSheetFixture<sheet_test::NoTestShell> {
protected:
    void SetUp() override
    {
        sheet_test::OffscreenSheetFixture<sheet_test::NoTestShell>::SetUp();
        ASSERT_TRUE(sensor_sheet_test::CShippedParmLib::Loaded());
        GetAppDevLibDB().LoadRS232Table();
        GetAppDevLibDB().LoadModbusTable();
    }

    // Whether the window is still on screen (a refused OK keeps it).
    static bool IsOpen(CWnd& window) { return window.m_hWnd != nullptr && window.m_hWnd->isVisible(); }

    static CString ComboText(CWnd& window, int nID)
    {
        auto* pCombo = static_cast<CComboBox*>(window.GetDlgItem(nID));
        CString text;
        if (pCombo->GetCurSel() >= 0)
            pCombo->GetLBText(pCombo->GetCurSel(), text);
        return text;
    }

    static bool IsShown(CWnd& window, int nID)
    {
        CWnd* pItem = window.GetDlgItem(nID);
        return pItem != nullptr && pItem->m_hWnd != nullptr && !pItem->m_hWnd->isHidden();
    }

    sensor_sheet_test::CShippedParmLib parmLib;
};

} // namespace add_sensor_test
