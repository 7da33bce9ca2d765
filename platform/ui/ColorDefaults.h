#pragma once
// Colour values with a meaning of their own.

#include "platform/ui/UiTypes.h"

// "The default colour": the control or window decides.
constexpr COLORREF CLR_DEFAULT = 0xFF000000;
