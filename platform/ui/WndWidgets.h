#pragma once
// Inside the window layer only: the Qt widgets of windows the layer creates.
// Each lets its CWnd see Qt events before Qt handles them, which is how
// closing, keys, mouse, sizing and painting become window messages.

#include "platform/ui/CWnd.h"
#include "platform/ui/QtBridge.h"

#include <QDialog>
#include <QMainWindow>
#include <QWidget>

template <class Base>
class TAfxWindowWidget : public Base {
public:
    using Base::Base;

protected:
    bool event(QEvent* event) override
    {
        CWnd* wnd = afxui::PermanentWnd(this);
        if (wnd != nullptr && wnd->OnQtEvent(event))
            return true;
        return Base::event(event);
    }
};

using CAfxWidget = TAfxWindowWidget<QWidget>;
using CAfxDialogWidget = TAfxWindowWidget<QDialog>;
using CAfxMainWindow = TAfxWindowWidget<QMainWindow>;
