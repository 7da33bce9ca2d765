#pragma once
// Inside the window layer only: notification wiring of the controls whose
// classes keep their own item state (list and tree controls).

class QWidget;

namespace afxui {

void WireListCtrl(QWidget* control);
void WireTreeCtrl(QWidget* control);

} // namespace afxui
