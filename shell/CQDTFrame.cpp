#include "shell/CQDTFrame.h"

IMPLEMENT_DYNCREATE(CQDTFrame, CMDIChildWnd)
