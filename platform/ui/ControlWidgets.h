#pragma once
// Inside the window layer only: the Qt widgets that stand for Win32
// controls, and the builder that turns a dialog template into widgets.

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/QtBridge.h"

#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QWidget>

class QMovie;
class QToolButton;

namespace afxui {

// Creates a control's widget with its style, marks it as a window of the
// layer and wires its notifications. The widget is not yet in a layout.
QWidget* CreateControl(AfxControlKind kind, int nID, DWORD style, const QString& text, QWidget* parent);

// Builds a template's controls into a window widget with grid layouts, then
// groups radio buttons and finds spin buddies.
void BuildTemplateControls(const CDialogTemplate& dialogTemplate, QWidget* window);

// Where child windows of a window go: a tab control's page area, a frame's
// client area; the widget itself for other windows.
QWidget* ClientArea(QWidget* window);
void SetClientArea(QWidget* window, QWidget* area);
// Puts a child window into its parent's client area so that it fills it.
void PlaceChildWindow(QWidget* parent, QWidget* child);

// A date-time picker made with DTS_SHOWNONE carries a check action of this
// name at the front of its field: checked, the picker holds a time;
// unchecked, it is in the none state. Editing the time checks it.
inline constexpr const char* kDateTimeSetAction = "afxDateTimeSet";
void ShowDateTimeNone(QWidget* picker, bool bNone);

// A date-time picker's display format for its style (short date, long
// date or time), which SetFormat without a format restores.
QString DefaultDateTimeFormat(DWORD style);

// The smallest size of a window of the template's size in dialog units.
QSize DialogUnitsToPixels(const QWidget* window, int width, int height);

} // namespace afxui

// An up-down control: two arrow buttons that step a position within a range
// and can write it into a buddy edit.
class CAfxSpinWidget : public QWidget {
public:
    explicit CAfxSpinWidget(DWORD style, QWidget* parent);

    int lower = 0;
    int upper = 100;
    int pos = 0;
    int base = 10;
    QPointer<QWidget> buddy;

    // The position the buddy's text holds, when there is one; else pos.
    int CurrentPos() const;
    void SetPos(int value);
    // What a click on an arrow does: asks the parent (UDN_DELTAPOS), moves
    // the position and tells the parent (WM_VSCROLL or WM_HSCROLL).
    void Step(int direction);

private:
    DWORD m_style;
};

// A tab control: the tab row and the area where the program shows the
// window of the chosen tab.
class CAfxTabWidget : public QWidget {
public:
    explicit CAfxTabWidget(QWidget* parent);

    QTabBar* bar;
    QWidget* area;
};

// An animation control over QMovie.
class CAfxAnimateWidget : public QLabel {
public:
    explicit CAfxAnimateWidget(DWORD style, QWidget* parent);

    bool Open(const QString& path);
    void Close();
    bool Play();
    void Stop();
    bool IsOpen() const { return m_movie != nullptr; }

private:
    DWORD m_style;
    QMovie* m_movie = nullptr;
};
