#include "drivers/base/sampledb/CDataSrcLogView.h"

namespace {
CDataSrcLogView* g_pView = nullptr;
}

CDataSrcLogView* GetDataSrcLogView()
{
    return g_pView;
}

void SetDataSrcLogView(CDataSrcLogView* pView)
{
    g_pView = pView;
}
