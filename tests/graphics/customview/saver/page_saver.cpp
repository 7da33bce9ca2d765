// Saves a custom page over and over, for the test that kills it while it
// saves:
//
//   quorix_page_saver <path> <rectangles> once|rounds
//
// The page holds that many rectangles. "once" saves a single time and exits
// 0 when saved; "rounds" serves the rounds of the kill-during-save test
// (see KillDuringSave.h).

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
    const bool rounds = std::string(argv[3]) == "rounds";
    CQuorixCustomDoc doc;
    doc.m_strPagePath = argv[1];
    doc.SetPageName("North shore");
    const int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i) {
        const LOGPEN pen{PS_SOLID, {1 + i % 3, 0}, RGB(i % 256, 0, 128)};
        const LOGBRUSH brush{BS_SOLID, RGB(255, i % 256, 0), 0};
        doc.AddClosedShape(DC_RECTANGLE, pen, brush, 10 + i % 500, 10 + i / 500, 40, 30);
    }
    const auto save = [&doc] { return doc.WritePageFile() == TRUE; };
    if (!rounds)
        return save() ? 0 : 1;
    return ServeSaveRounds(save);
}
