#pragma once
// The live alarm dialogs on a small project of their own: the project's
// data sources with named parameters and stored samples, the program's
// resources, and a scripted user. Helpers act on the time pickers as a
// user does.

#include "tests/alarms/expression/AlarmProjectFixture.h"

#include "alarms/expression/CAlarmDataProvider.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/ControlWidgets.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "tests/platform/ui/TestApplication.h"

#include <QAction>
#include <QDateTimeEdit>

#include <string>
#include <vector>

class LiveAlarmDialogTest : public alarmtest::AlarmProjectFixture {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        provider.SetDocument(&doc);
    }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    static QDateTimeEdit* Picker(CWnd& window, int nID)
    {
        CWnd* pControl = window.GetDlgItem(nID);
        return pControl != nullptr ? qobject_cast<QDateTimeEdit*>(pControl->m_hWnd) : nullptr;
    }
    // Types a time into a picker (which leaves its none state).
    static void TypeTime(CWnd& window, int nID, int h, int m, int s = 0)
    {
        QDateTimeEdit* picker = Picker(window, nID);
        ASSERT_NE(picker, nullptr) << nID;
        picker->setTime(QTime(h, m, s));
    }
    // Clicks a picker's check to none.
    static void ClickNone(CWnd& window, int nID)
    {
        QDateTimeEdit* picker = Picker(window, nID);
        ASSERT_NE(picker, nullptr) << nID;
        auto* set = picker->findChild<QAction*>(afxui::kDateTimeSetAction);
        ASSERT_NE(set, nullptr) << nID << " has no none state";
        if (set->isChecked())
            set->trigger();
    }
    static bool IsEnabled(CWnd& window, int nID)
    {
        CWnd* pControl = window.GetDlgItem(nID);
        return pControl != nullptr && pControl->IsWindowEnabled();
    }
    static std::string Text(CWnd& window, int nID)
    {
        CString text;
        if (CWnd* pControl = window.GetDlgItem(nID))
            pControl->GetWindowText(text);
        return text.GetString();
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const CString& text : responder.MessageTexts())
            texts.emplace_back(text.GetString());
        return texts;
    }

    CScriptedResponder responder;
    CAlarmDataProvider provider;
};
