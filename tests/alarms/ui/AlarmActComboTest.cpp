// The action-type combo of the alarm dialogs: the ten names of the action
// list in its order with their type codes, and a failing combo reported.

#include "alarms/ui/AlarmActCombo.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/ResourceStore.h"
#include "tests/platform/ui/TestApplication.h"

#include <gtest/gtest.h>

TEST(AlarmActCombo, HoldsTheActionListWithTheTypeCodes)
{
    TestApplication();
    CString errors;
    ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
    CWnd owner;
    ASSERT_TRUE(owner.Create(nullptr, "alarm action", 0, CRect(0, 0, 240, 40), nullptr, 0));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_VISIBLE, CRect(8, 8, 200, 24), &owner, 1000));
    combo.AddString("left over");
    ASSERT_EQ(FillAlarmActCombo(combo), 1);
    ASSERT_EQ(combo.GetCount(), 10);
    const DWORD_PTR codes[] = {0, 2, 1, 3, 11, 14, 15, 17, 18, 6};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(combo.GetItemData(i), codes[i]) << i;
    CString first;
    combo.GetLBText(0, first);
    EXPECT_STREQ(first, "None");
    CString last;
    combo.GetLBText(9, last);
    EXPECT_STREQ(last, "Dial phone");
}

TEST(AlarmActCombo, AComboThatIsNotCreatedIsReportedAsAFailure)
{
    TestApplication();
    CComboBox combo;
    EXPECT_EQ(FillAlarmActCombo(combo), 0);
}
