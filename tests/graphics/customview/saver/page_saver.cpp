// Saves a custom page over and over, for the test that kills it while it
// saves:
//
//   quorix_page_saver <path> <rectangles> once|loop
//
// The page holds that many rectangles. "once" saves a single time and exits
// 0 when saved; "loop" saves until it is killed and tells the start and end
// of each save on descriptor 3.

#include "graphics/customview/CQuorixCustomDoc.h"
#include "graphics/drawing/CDrawingComp.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/KillDuringSave.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    TestApplication();
    const bool loop = std::string(argv[3]) == "loop";
    CQuorixCustomDoc doc;
    doc.m_strPagePath = argv[1];
    doc.SetPageName("North shore");
    const int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i) {
        const LOGPEN pen{PS_SOLID, {1 + i % 3, 0}, RGB(i % 256, 0, 128)};
        const LOGBRUSH brush{BS_SOLID, RGB(255, i % 256, 0), 0};
        doc.AddClosedShape(DC_RECTANGLE, pen, brush, 10 + i % 500, 10 + i / 500, 40, 30);
    }
    if (!loop)
        return doc.WritePageFile() ? 0 : 1;
    for (;;) {
        TellSaveStarted();
        if (!doc.WritePageFile())
            return 1;
        TellSaveDone();
    }
}
