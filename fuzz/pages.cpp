// Custom display pages (.cvw) and basemap views (.mvw): the input's first
// byte picks the reader (even: a custom page read as its view reads it,
// its parameter links resolved against a small project; odd: a map view
// opened as the project opens it), the rest is the file. A page that reads
// is drawn offscreen and written again; a page that does not read is left
// as it was: empty.
//
// With QUORIX_FUZZ_WRITE_SEEDS set to a folder, the harness writes its seeds
// there: a page with a group on every layer and a map of each object kind,
// saved by the documents themselves.

#include "FuzzSettings.h"
#include "FuzzSupport.h"
#include "FuzzUiResponder.h"

#include "datasrc/CParmObj.h"
#include "graphics/basemap/CQuorixMapDoc.h"
#include "graphics/customview/CQuorixCustomDoc.h"
#include "graphics/drawing/CCompObjProp.h"
#include "graphics/drawing/CDrawingComp.h"
#include "graphics/drawing/CDrawingObj.h"
#include "project/CCustViewOwner.h"
#include "settings/CFontStruct.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CMemFile.h"
#include "platform/ui/CDC.h"

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two data sources of two parameters: links of a page name (0,0) to (1,1).
class CPagesProject : public CCustViewOwner {
public:
    CString GetCustViewFolder() const override { return (fuzz::ProgramFolder() + "Lake.View").c_str(); }
    LONG GetParmRef(const CParmObj* pParm) const override
    {
        for (int i = 0; i < 4; ++i) {
            if (&m_parms[i] == pParm)
                return MakeParmRef(i / 2, i % 2);
        }
        return kNoParmRef;
    }
    CParmObj* GetParmAt(int nDataSrc, int nParm) const override
    {
        if (nDataSrc < 0 || nDataSrc >= 2 || nParm < 0 || nParm >= 2)
            return nullptr;
        return &m_parms[nDataSrc * 2 + nParm];
    }

private:
    mutable CParmObj m_parms[4];
};

CPagesProject& PagesProject()
{
    static CPagesProject project;
    return project;
}

void DrawPage(const std::function<void(CDC*, const CRect&)>& draw)
{
    QImage surface(160, 120, QImage::Format_RGB32);
    surface.fill(Qt::white);
    QPainter painter(&surface);
    CDC dc(&painter);
    draw(&dc, CRect(0, 0, 160, 120));
}

void ReadCustomPage(const std::string& path)
{
    CQuorixCustomDoc page;
    page.SetProjectDoc(&PagesProject());
    try {
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        page.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        // A page that does not read keeps what it had: nothing.
        if (!page.GetPage().drawingLayer.empty() || !page.GetReadoutLayer().empty())
            std::abort();
        return;
    }
    page.LoadBasemapImage();
    DrawPage([&page](CDC* pDC, const CRect& rect) { page.DrawLayers(pDC, rect); });
    fuzz::StoreDocumentBytes(page);
}

void ReadMapView(const std::string& path)
{
    CQuorixMapDoc map;
    map.SetProjectFolder(fuzz::ProgramFolder().c_str());
    BOOL bOpened = FALSE;
    try {
        bOpened = map.OnOpenDocument(path.c_str());
    } catch (CException* e) {
        e->Delete();
    }
    if (!bOpened) {
        if (!map.GetCompLayer().empty())
            std::abort();
        return;
    }
    DrawPage([&map](CDC* pDC, const CRect& rect) { map.DrawObjects(pDC, rect); });
    fuzz::StoreDocumentBytes(map);
}

CFontStruct SeedFont()
{
    CFontStruct font;
    font.Reset();
    return font;
}

void WritePageSeed(const std::string& folder, const std::string& name, uint8_t selector, CDocument& doc)
{
    std::vector<BYTE> bytes = fuzz::StoreDocumentBytes(doc);
    bytes.insert(bytes.begin(), selector);
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteSeeds(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    const LOGPEN pen{PS_SOLID, {2, 0}, RGB(20, 40, 200)};
    const LOGBRUSH brush{BS_SOLID, RGB(250, 240, 200), 0};
    const CFontStruct font = SeedFont();
    CParmObj* pLevel = PagesProject().GetParmAt(0, 1);
    CParmObj* pSpeed = PagesProject().GetParmAt(1, 0);
    CParmObj* pDirection = PagesProject().GetParmAt(1, 1);

    CQuorixCustomDoc page;
    page.SetProjectDoc(&PagesProject());
    page.AddOpenShape(DC_LINE, pen, 5, 5, 60, 30);
    page.AddClosedShape(DC_RECTANGLE, pen, brush, 10, 40, 50, 30);
    page.AddClosedShape(DC_ELLIPSE, pen, brush, 70, 40, 40, 30);
    page.AddTextObject(DC_TEXT, font, pen, brush, 5, 80, 90, 20, "North shore", nullptr, 0);
    page.AddReadoutObject(DC_READOUT, pLevel, font, pen, brush, 100, 5, 60, 24, "Level", "m", "Logger", nullptr, 0);
    page.AddGaugeObject(DC_FULLGAUGE, pLevel, font, pen, brush, 100, 40, 60, 60, "Level", "m", "Logger", nullptr,
                        10.0, 0.0, 0);
    page.AddWindGaugeObject(DC_WINDGAUGE, pSpeed, pDirection, font, pen, brush, 5, 100, 60, 60, "Wind", "m/s",
                            "Station", "deg", "", nullptr, 0);
    WritePageSeed(folder, "seed-page", 0, page);

    CQuorixMapDoc map;
    map.SetMapName("Lake");
    map.SetImagePath("lake.bmp");
    CCompObjProp prop;
    map.AddComponentObject(DC_DATACOMP, pen, brush, 20, 20, 40, 30, nullptr, map.NextCompId(), prop);
    WritePageSeed(folder, "seed-map", 1, map);
    CQuorixMapDoc empty;
    WritePageSeed(folder, "seed-map-empty", 1, empty);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    fuzz::SetupUi();
    fuzz::UseProgramSettings();
    if (const char* folder = std::getenv("QUORIX_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const uint8_t selector = input.TakeByte();
    if (selector % 2 == 0)
        ReadCustomPage(fuzz::WriteInput("Lake.View/page.cvw", input.Data(), input.Size()));
    else
        ReadMapView(fuzz::WriteInput("Lake.mvw", input.Data(), input.Size()));
    return 0;
}
