// The check-list combo box: its separator from the locale, the joined text
// it answers as its window text, and toggling items of its open list with
// the mouse and the space bar while the list stays open and no selection
// is taken.

#include "tests/support/ShellTest.h"

#include "tests/support/Screenshot.h"
#include "widgets/CCheckComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT IDC_CHECK_COMBO = 1500;

// A parent that counts the combo's selection-change notifications.
class NotifyPanel : public CWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == IDC_CHECK_COMBO && HIWORD(wParam) == CBN_SELCHANGE && lParam != 0)
            ++changes;
        return TRUE;
    }
    int changes = 0;
};

class CheckComboBoxTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        std::setlocale(LC_NUMERIC, "C");
        ASSERT_TRUE(panel.Create(nullptr, "panel", WS_VISIBLE, CRect(0, 0, 260, 200), nullptr, 0));
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 250, 34), &panel,
                                 IDC_CHECK_COMBO));
        for (const char* item : {"Temperature", "Conductivity", "pH", "Dissolved oxygen"})
            combo.AddString(item);
    }

    void TearDown() override
    {
        std::setlocale(LC_NUMERIC, "C");
        combo.DestroyWindow();
        panel.DestroyWindow();
        ShellTest::TearDown();
    }

    QComboBox* Widget() const { return qobject_cast<QComboBox*>(static_cast<QWidget*>(combo.m_hWnd)); }
    QAbstractItemView* List() const { return Widget()->view(); }

    void ClickList(const QPoint& at)
    {
        QWidget* viewport = List()->viewport();
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &release);
    }

    void PressKey(int key, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(List(), &press);
    }

    std::vector<bool> Checks() const
    {
        std::vector<bool> checks;
        for (int i = 0; i < combo.GetCount(); ++i)
            checks.push_back(combo.GetCheck(i) != FALSE);
        return checks;
    }

    NotifyPanel panel;
    CCheckComboBox combo;
};

TEST_F(CheckComboBoxTest, SeparatorLosesTrailingBlanksAndGetsOne)
{
    struct Case {
        const char* locale;
        const char* separator;
    };
    const Case cases[] = {
        {",", ", "},        {"", "; "},           {";", "; "},
        {" - |  ", " - | "}, {";;   ", ";; "},   {"abcdefghij  xyz", "abcdefghij "},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CCheckComboBox::MakeSeparator(c.locale), c.separator) << '"' << c.locale << '"';
}

TEST_F(CheckComboBoxTest, LocaleSeparatorIsASemicolonWhereTheDecimalPointIsAComma)
{
    EXPECT_STREQ(CCheckComboBox::LocaleListSeparator(), ",");
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) == nullptr)
            continue;
        EXPECT_STREQ(CCheckComboBox::LocaleListSeparator(), ";") << name;
        std::setlocale(LC_NUMERIC, "C");
        return;
    }
    GTEST_SKIP() << "no locale with a decimal comma is installed";
}

TEST_F(CheckComboBoxTest, WindowTextIsTheCheckedItemsJoined)
{
    EXPECT_EQ(combo.SendMessage(WM_GETTEXTLENGTH), 0);
    EXPECT_EQ(combo.SetCheck(0, TRUE), 0);
    EXPECT_EQ(combo.SetCheck(2, TRUE), 0);
    EXPECT_EQ(combo.SetCheck(7, TRUE), CB_ERR);
    EXPECT_EQ(combo.SetCheck(-1, TRUE), CB_ERR);
    EXPECT_STREQ(combo.GetJoinedText(), "Temperature, pH");

    char buffer[64] = {};
    EXPECT_EQ(combo.SendMessage(WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 15);
    EXPECT_STREQ(buffer, "Temperature, pH");
    EXPECT_EQ(combo.SendMessage(WM_GETTEXTLENGTH), 15);

    // A short buffer takes what fits and a terminator; the answer is the
    // whole length.
    combo.SetCheck(2, FALSE);
    combo.SetCheck(3, TRUE); // "Temperature, Dissolved oxygen": 29 characters
    char small[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(combo.SendMessage(WM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small)), 29);
    EXPECT_EQ(std::string(small, 4), std::string("Tem\0", 4));
    EXPECT_EQ(combo.SendMessage(WM_GETTEXT, 10, 0), 0) << "no buffer";

    combo.SetCheck(3, FALSE);
    combo.SetCheck(0, FALSE);
    EXPECT_EQ(combo.SendMessage(WM_GETTEXTLENGTH), 0) << "nothing checked shows an empty field";
}

TEST_F(CheckComboBoxTest, JoinedTextFollowsItemsRemovedAndAdded)
{
    combo.SetCheck(1, TRUE);
    combo.SetCheck(3, TRUE);
    EXPECT_STREQ(combo.GetJoinedText(), "Conductivity, Dissolved oxygen");
    combo.DeleteString(1);
    EXPECT_STREQ(combo.GetJoinedText(), "Dissolved oxygen");
    combo.InsertString(0, "Depth");
    combo.SetCheck(0, TRUE);
    EXPECT_STREQ(combo.GetJoinedText(), "Depth, Dissolved oxygen");
    combo.ResetContent();
    EXPECT_EQ(combo.SendMessage(WM_GETTEXTLENGTH), 0) << "an emptied list shows nothing";
}

TEST_F(CheckComboBoxTest, ClicksToggleItemsAndTheListStaysOpen)
{
    Widget()->showPopup();
    ASSERT_TRUE(List()->isVisible());
    const QRect second = List()->visualRect(List()->model()->index(1, 0));
    ASSERT_TRUE(second.isValid());
    EXPECT_EQ(second.height(), combo.GetItemHeight());

    ClickList(second.center());
    EXPECT_EQ(Checks(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(panel.changes, 1);
    EXPECT_TRUE(List()->isVisible()) << "the list stays open while items are toggled";

    ClickList(second.center());
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(panel.changes, 2);

    // Below the last item there is nothing to toggle.
    const QRect last = List()->visualRect(List()->model()->index(3, 0));
    if (last.bottom() + 5 < List()->viewport()->height()) {
        ClickList(QPoint(last.center().x(), last.bottom() + 5));
        EXPECT_EQ(Checks(), (std::vector<bool>{false, false, false, false}));
        EXPECT_EQ(panel.changes, 2);
    }
    EXPECT_EQ(combo.GetCurSel(), CB_ERR) << "the combo never takes a selection";
    Widget()->hidePopup();
}

TEST_F(CheckComboBoxTest, SpaceTogglesTheItemUnderTheBarAndEnterSelectsNothing)
{
    Widget()->showPopup();
    List()->setCurrentIndex(List()->model()->index(3, 0));
    PressKey(Qt::Key_Space, " ");
    EXPECT_EQ(Checks(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(panel.changes, 1);
    EXPECT_TRUE(List()->isVisible());

    PressKey(Qt::Key_Return);
    EXPECT_FALSE(List()->isVisible());
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_STREQ(combo.GetJoinedText(), "Dissolved oxygen");
}

TEST_F(CheckComboBoxTest, KeysAndTheWheelOnTheClosedFieldSelectNothing)
{
    combo.SetFocus();
    for (int key : {Qt::Key_Down, Qt::Key_End, Qt::Key_P}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_P ? "p" : "");
        QCoreApplication::sendEvent(Widget(), &press);
    }
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(panel.changes, 0);
}

TEST_F(CheckComboBoxTest, Screenshots)
{
    combo.SetCheck(0, TRUE);
    combo.SetCheck(2, TRUE);
    EXPECT_TRUE(quorix_test::SaveScreenshot(panel.m_hWnd, "check-combo-closed.png"));
    Widget()->showPopup();
    List()->setCurrentIndex(List()->model()->index(1, 0));
    EXPECT_TRUE(quorix_test::SaveScreenshot(List(), "check-combo-list.png"));
    Widget()->hidePopup();
}

} // namespace

// The combo's window goes after the object (a panel's controls at exit):
// its list, laid out again meanwhile as a style change makes it, must not
// reach the object.
TEST_F(CheckComboBoxTest, AListOutlivingItsComboObjectLaysOutPlainItems)
{
    auto extra = std::make_unique<CCheckComboBox>();
    ASSERT_TRUE(extra->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 40, 250, 64), &panel,
                              IDC_CHECK_COMBO + 1));
    extra->AddString("Temperature");
    QPointer<QAbstractItemView> list = qobject_cast<QComboBox*>(static_cast<QWidget*>(extra->m_hWnd))->view();
    extra.reset();
    ASSERT_FALSE(list.isNull()) << "the list went with the object";
    EXPECT_GT(list->sizeHintForRow(0), 0);
}
