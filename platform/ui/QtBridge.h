#pragma once
// Inside the window layer only: how CWnd objects and Qt widgets meet.
//
// Every widget that stands for a window (a dialog, a control, a frame, a
// view) carries its control id, its kind and its window style as widget
// properties, so that lookups by id and data exchange work on any widget
// tree the layer built. A widget is bound to at most one permanent CWnd; a
// window without one gets a lasting wrapper of its kind on first use, owned
// here and deleted with the widget.

#include "platform/afx/CString.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/UiTypes.h"

#include <QString>
#include <QWidget>

#include <functional>

class CWnd;

inline QString AfxToQt(LPCTSTR text)
{
    return QString::fromUtf8(text != nullptr ? text : "");
}

inline QString AfxToQt(const CString& text)
{
    return QString::fromUtf8(text.GetString(), text.GetLength());
}

inline CString AfxFromQt(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    return CString(bytes.constData(), static_cast<int>(bytes.size()));
}


namespace afxui {

void MarkWindow(QWidget* widget, AfxControlKind kind, int nID, DWORD style);
bool IsWindowWidget(const QWidget* widget);
AfxControlKind KindOf(const QWidget* widget);
int ControlId(const QWidget* widget);
void SetControlId(QWidget* widget, int nID);
DWORD StoredStyle(const QWidget* widget);
void SetStoredStyle(QWidget* widget, DWORD style);
// True for the event a widget receives when its stored style changes, so
// that a control keeping a copy of its style can follow every change.
bool IsStyleChange(const QEvent* event);

// Takes a window out of every lookup while Qt finishes deleting it.
void MarkDead(QWidget* widget);

void Bind(QWidget* widget, CWnd* wnd);
void Unbind(QWidget* widget);
CWnd* PermanentWnd(const QWidget* widget);
// The permanent object, else the lasting wrapper of the widget's kind. A
// wrapper lasts while its widget does; once the widget is gone, it has no
// window and is deleted in Qt's next deletion pass, so a call running on it
// at that moment ends safely.
CWnd* WrapperFor(QWidget* widget);
// Creates the wrapper class that matches a control kind (ControlFactory.cpp).
CWnd* CreateWrapper(AfxControlKind kind);
// True while widget is alive (created by the layer and not yet destroyed).
bool IsLiveWindow(const QWidget* widget);

// The window that receives a control's notifications: the nearest window
// widget above it, looking through group boxes and layout helpers.
QWidget* LogicalParent(const QWidget* widget);

// The control with this id among a window's own controls; controls of a
// nested window (a page in a sheet, a child dialog) are not searched.
QWidget* FindChildById(const QWidget* parent, int nID);

// A window's own controls in creation order (tab order).
void ForEachControl(const QWidget* parent, const std::function<void(QWidget*)>& visit);

QString WindowText(const QWidget* widget);
void SetWindowText(QWidget* widget, const QString& text);

// Sends WM_COMMAND with a notification code to the control's parent.
void NotifyCommand(QWidget* control, int code);
// Fills the header and sends WM_NOTIFY to the control's parent.
LRESULT NotifyParent(QWidget* control, NMHDR& header, int code);

// Connects the Qt signals of a control to the notifications its parent
// window expects.
void WireControl(QWidget* control, AfxControlKind kind);

// The Win32 virtual key of a Qt key, 0 when there is none.
WORD VirtualKey(int qtKey);

// The top-level widget to use as owner of a new top-level window.
QWidget* OwnerWidget(CWnd* parent);

// Moves the top-level window so that it stands in the middle of owner's
// window (of the screen when owner is null or hidden), kept on the screen.
void CentreWindowOn(QWidget* window, const QWidget* owner);

} // namespace afxui
