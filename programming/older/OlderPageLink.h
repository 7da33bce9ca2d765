#pragma once
// The logger link of the older device pages. They are plain property
// pages, meant to sit in the logger programming sheet: the link is that
// sheet's connection page's. Outside such a sheet a page is not connected
// and has no parameter source.

#include "platform/afx/AfxTypes.h"

#include <functional>

class CCommOrra;
class CPelkParmSrc;
class CPropertyPage;

namespace olderpages {

BOOL IsConnected(const CPropertyPage* pPage);
CPelkParmSrc* GetParmSrc(const CPropertyPage* pPage);

// Runs one logger command on the parameter source's link and address,
// tried twice. Without a parameter source the user is told
// "Uninitialized parmsrc." and nothing is sent (FALSE).
BOOL RunTwice(const CPropertyPage* pPage, const std::function<BOOL(CCommOrra&, int)>& command);

} // namespace olderpages
