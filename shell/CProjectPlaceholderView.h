#pragma once
// The view of the project template until the run-mode device operation
// view joins the program: it names the open project and says plainly that
// its device operations cannot be shown yet.

#include "platform/ui/CView.h"

class CProjectPlaceholderView : public CView {
    DECLARE_DYNCREATE(CProjectPlaceholderView)
public:
    static constexpr const char* kNotAvailableText = "The device operation view is not available yet in this version.";

    void OnDraw(CDC* pDC) override;
};
