#pragma once
// The program's own bitmap type of the setup pages; it adds nothing to
// CBitmap.

#include "platform/ui/CBitmap.h"

class CMyBitmap : public CBitmap {};
