#include "shell/CMyButton.h"

IMPLEMENT_DYNAMIC(CMyButton, COXBitmapButton)

BEGIN_MESSAGE_MAP(CMyButton, COXBitmapButton)
END_MESSAGE_MAP()
