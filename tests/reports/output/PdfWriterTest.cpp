// The PDF writer's documents read back by qpdf and poppler's tools: page
// sizes and the information entries, text anchors and fonts, text boxes,
// the link, images, tables, pages written out of order and the page limit,
// and files that cannot be written.

#include "PdfTestSupport.h"

#include <QColor>
#include <QImage>

#include <cmath>
#include <functional>

namespace {

using namespace pdftest;

constexpr double kInch = 72.0;

// ---------------------------------------------------------------------------
// Pages and document

struct PageCase {
    const char* name = "";
    int nPaper = CPDFReptProp::kPaperLetter;
    int nOrientation = CPDFReptProp::kPortrait;
    int nCustomWidth = 0;
    int nCustomHeight = 0;
    const char* pageSize = "";
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class PdfPageSizes : public PdfTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PdfPageSizes, MediaBoxComesFromThePageProperties)
{
    const PageCase& c = GetParam();
    prop.SetPaperSize(c.nPaper);
    prop.SetOrientation(c.nOrientation);
    prop.SetCustomSize(c.nCustomWidth, c.nCustomHeight);
    CPDFObj pdf;
    const std::string path = Start(pdf, c.name);
    pdf.Text("Size", 0, 0);
    FinishChecked(pdf, path);
    EXPECT_EQ(PdfInfo(path)["Page size"].rfind(c.pageSize, 0), 0u) << PdfInfo(path)["Page size"];
}

INSTANTIATE_TEST_SUITE_P(
    CPDFObj, PdfPageSizes,
    ::testing::Values(PageCase{"letter", CPDFReptProp::kPaperLetter, CPDFReptProp::kPortrait, 0, 0, "612 x 792 pts"},
                      PageCase{"legal_landscape", CPDFReptProp::kPaperLegal, CPDFReptProp::kLandscape, 0, 0,
                               "1008 x 612 pts"},
                      PageCase{"oversize", CPDFReptProp::kPaperOversize, CPDFReptProp::kPortrait, 0, 0,
                               "792 x 1224 pts"},
                      // Whole points: 5.25 x 72 = 378, 7.51 x 72 = 540.72 -> 540.
                      PageCase{"custom", CPDFReptProp::kPaperCustom, CPDFReptProp::kPortrait, 5250, 7510,
                               "378 x 540 pts"}));

TEST_F(PdfTest, DocumentCarriesItsInformationEntriesAndTheGeometryOfItsPage)
{
    CPDFObj pdf;
    const std::string path = Start(pdf, "info");
    pdf.SetSubject("Lake Orra 100% weekly");
    EXPECT_FLOAT_EQ(pdf.GetContentWidth(), 7.5f);
    EXPECT_FLOAT_EQ(pdf.GetContentHeight(), 9.75f);
    EXPECT_FLOAT_EQ(pdf.GetPageFoot(), 10.5f);
    EXPECT_FLOAT_EQ(pdf.GetFooterStart(), 10.0f);
    EXPECT_FLOAT_EQ(pdf.GetCentreColumn(), 3.25f);
    FinishChecked(pdf, path);

    std::map<std::string, std::string> info = PdfInfo(path);
    EXPECT_EQ(info["Creator"], "Quorix");
    EXPECT_EQ(info["Keywords"], "Korvane Quorix");
    EXPECT_EQ(info["Title"], "Quorix Report");
    EXPECT_EQ(info["Subject"], "Lake Orra 100% weekly");
    EXPECT_EQ(info["Author"], "User: Quorix");
    EXPECT_FALSE(info["CreationDate"].empty());
    EXPECT_EQ(info["Pages"], "1");
    // Content streams are compressed.
    std::ifstream raw(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("/FlateDecode"), std::string::npos);
}

// Footers come last: every page is visited again after all are made.
TEST_F(PdfTest, EarlierPagesCanBeDrawnOnAfterLaterOnes)
{
    CPDFObj pdf;
    const std::string path = Start(pdf, "footers");
    pdf.Text("Body one", 0, 1);
    EXPECT_EQ(pdf.NewPage(prop), 2);
    pdf.Text("Body two", 0, 1);
    EXPECT_EQ(pdf.NewPage(prop), 3);
    pdf.Text("Body three", 0, 1);
    for (int page = 1; page <= 3; ++page) {
        ASSERT_TRUE(pdf.SetCurrentPage(page));
        CString footer;
        footer.Format("Page %d of %d", page, pdf.GetPageCount());
        pdf.SetTextAlign(CPDFObj::kAnchorUpperMiddle);
        pdf.Text(footer, 3.0f, pdf.GetFooterStart());
    }
    EXPECT_FALSE(pdf.SetCurrentPage(0));
    EXPECT_FALSE(pdf.SetCurrentPage(4));
    FinishChecked(pdf, path);
    const char* bodies[] = {"Body one", "Body two", "Body three"};
    for (int page = 1; page <= 3; ++page) {
        const std::string text = PdfText(path, page);
        EXPECT_NE(text.find(bodies[page - 1]), std::string::npos) << text;
        EXPECT_NE(text.find("Page " + std::to_string(page) + " of 3"), std::string::npos) << text;
    }
}

TEST_F(PdfTest, PagesBeyondTheLimitAreRefused)
{
    CPDFObj pdf;
    const std::string path = Start(pdf, "limit");
    for (int page = 2; page <= CPDFObj::MaxPages; ++page) {
        ASSERT_EQ(pdf.NewPage(prop), page);
    }
    EXPECT_EQ(pdf.NewPage(prop), 0);
    EXPECT_EQ(pdf.GetPageCount(), CPDFObj::MaxPages);
    EXPECT_TRUE(shell.DiagHas("at most 300 pages")) << shell.diag;
    // Drawing goes on on the last page.
    pdf.Text("Still here", 0, 0);
    FinishChecked(pdf, path);
    EXPECT_EQ(PdfInfo(path)["Pages"], "300");
    EXPECT_NE(PdfText(path, 300).find("Still here"), std::string::npos);
}

TEST_F(PdfTest, FileThatCannotBeWrittenLeavesNothingAndSaysSo)
{
    CPDFObj pdf;
    const std::string path = PathOf("missing-folder/report.pdf");
    ASSERT_TRUE(pdf.Open(path.c_str()));
    ASSERT_EQ(pdf.NewPage(prop), 1);
    pdf.Text("Lost", 0, 0);
    EXPECT_FALSE(pdf.Finish());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(shell.DiagHas("could not be written")) << shell.diag;

    // Nothing to write without a path, and nothing drawn before a page.
    CPDFObj unnamed;
    ASSERT_TRUE(unnamed.Open(""));
    unnamed.Text("No page yet", 0, 0);
    unnamed.DrawRect(0, 0, 1, 1);
    EXPECT_FALSE(unnamed.Finish());
    CPDFObj unopened;
    EXPECT_EQ(unopened.NewPage(prop), 0);
    EXPECT_FALSE(unopened.Finish());
    EXPECT_FALSE(unopened.ViewFile());
}

// ---------------------------------------------------------------------------
// Text

struct AnchorCase {
    int nAnchor = 0;
    // Where the anchor point lies on the word's box: 0 left/top, 1 middle,
    // 2 right/bottom.
    int horizontal = 0;
    int vertical = 0;
};

TEST_F(PdfTest, TextIsPlacedByItsAnchorInInchesFromTheMargins)
{
    const AnchorCase cases[] = {
        {CPDFObj::kAnchorUpperLeft, 0, 0},   {CPDFObj::kAnchorUpperMiddle, 1, 0},
        {CPDFObj::kAnchorUpperRight, 2, 0},  {CPDFObj::kAnchorMiddleLeft, 0, 1},
        {CPDFObj::kAnchorMiddleRight, 2, 1}, {CPDFObj::kAnchorLowerMiddle, 1, 2},
    };
    CPDFObj pdf;
    const std::string path = Start(pdf, "anchors");
    pdf.SetFont(CPDFObj::kHelvetica, 12, FALSE, FALSE);
    int k = 0;
    for (const AnchorCase& c : cases) {
        pdf.SetTextAlign(c.nAnchor);
        CString word;
        word.Format("Anchor%d", c.nAnchor);
        // One word a row, each row an inch further down, at x = 3 in.
        pdf.Text(word, 3.0f, 1.0f + static_cast<float>(k++));
    }
    FinishChecked(pdf, path);
    const std::vector<Word> words = PdfWords(path);
    k = 0;
    for (const AnchorCase& c : cases) {
        const std::string name = "Anchor" + std::to_string(c.nAnchor);
        const Word* w = FindWord(words, name);
        ASSERT_NE(w, nullptr) << name;
        // The anchor point on the paper: margins 0.5 in.
        const double ax = (0.5 + 3.0) * kInch;
        const double ay = (0.5 + 1.0 + k++) * kInch;
        const double x = c.horizontal == 0 ? w->xMin : c.horizontal == 1 ? w->XMid() : w->xMax;
        EXPECT_NEAR(x, ax, 1.5) << name;
        // poppler's word box runs from the font's ascent to its descent.
        const double y = c.vertical == 0 ? w->yMin : c.vertical == 1 ? w->YMid() : w->yMax;
        EXPECT_NEAR(y, ay, c.vertical == 1 ? 3.0 : 1.5) << name;
    }
}

TEST_F(PdfTest, FontTableGivesTheBaseFontsOfEachFamilyAndStyle)
{
    struct FontCase {
        int nFamily;
        BOOL bBold;
        BOOL bItalic;
        const char* font;
    };
    const FontCase cases[] = {
        {CPDFObj::kHelvetica, FALSE, FALSE, "Helvetica"},      {CPDFObj::kHelvetica, TRUE, TRUE, "Helvetica-BoldOblique"},
        {CPDFObj::kTimes, FALSE, FALSE, "Times-Roman"},        {CPDFObj::kTimes, TRUE, FALSE, "Times-Bold"},
        {CPDFObj::kTimes, FALSE, TRUE, "Times-Italic"},        {CPDFObj::kCourier, FALSE, TRUE, "Courier-Oblique"},
        {CPDFObj::kCourier, TRUE, TRUE, "Courier-BoldOblique"},
    };
    CPDFObj pdf;
    const std::string path = Start(pdf, "fonts");
    float y = 0;
    for (const FontCase& c : cases) {
        pdf.SetFont(c.nFamily, 10, c.bBold, c.bItalic);
        EXPECT_STREQ(pdf.GetFontName(), c.font);
        pdf.Text(c.font, 0, y += 0.3f);
    }
    FinishChecked(pdf, path);
    const std::string fonts = RunTool({"pdffonts", path});
    for (const FontCase& c : cases) {
        EXPECT_NE(fonts.find(std::string(c.font) + " "), std::string::npos) << c.font << "\n" << fonts;
    }
    EXPECT_NE(fonts.find("WinAnsi"), std::string::npos) << fonts;
}

TEST_F(PdfTest, TextBoxWrapsInsideTheBoxAndPrintsPercentSignsUnchanged)
{
    CPDFObj pdf;
    const std::string path = Start(pdf, "textbox");
    const CString text =
        "Probe 100% clean %s %d %n and then some more words to wrap\nSecond paragraph starts here "
        "and goes on and on until the box has no room left for the last words of it Overflowword";
    // Bottom edge 3 in below the top margin, 1 in high, 2 in wide.
    pdf.TextBox(1.0f, 3.0f, 2.0f, 1.0f, 10.0f, text);
    FinishChecked(pdf, path);

    const std::string all = PdfText(path);
    EXPECT_NE(all.find("100% clean %s %d %n"), std::string::npos) << all;
    const std::vector<Word> words = PdfWords(path);
    ASSERT_FALSE(words.empty());
    const double left = 1.5 * kInch;
    const double right = 3.5 * kInch;
    const double top = 2.5 * kInch;
    const double bottom = 3.5 * kInch;
    double lowest = 0;
    for (const Word& w : words) {
        EXPECT_GE(w.xMin, left - 0.5) << w.text;
        EXPECT_LE(w.xMax, right + 0.5) << w.text;
        EXPECT_GE(w.yMin, top - 0.5) << w.text;
        EXPECT_LE(w.yMin, bottom) << w.text;
        lowest = std::max(lowest, w.yMin);
    }
    const Word* second = FindWord(words, "Second");
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(second->xMin, left, 1.0) << "a line feed starts a new line";
    EXPECT_EQ(FindWord(words, "Overflowword"), nullptr) << "lines beyond the box are left out";
    // 1.1 x the font size apart: six lines of 11 points have their
    // baselines in a box of 72.
    EXPECT_NEAR(lowest - top, 5 * 11.0, 1.0);
}

TEST_F(PdfTest, CenteredLinkOpensItsAddressFromOverItsText)
{
    CPDFObj pdf;
    const std::string path = Start(pdf, "link");
    pdf.SetFont(CPDFObj::kHelvetica, 7, FALSE, FALSE);
    pdf.CenteredLinkText("www.korvane.example/quorix", "https://www.korvane.example/quorix?a=1&b=%20", 9.0f);
    FinishChecked(pdf, path);

    const std::string json = RunTool({"qpdf", "--json", path});
    EXPECT_NE(json.find("\"/URI\""), std::string::npos) << json;
    EXPECT_NE(json.find("https://www.korvane.example/quorix?a=1&b=%20\""), std::string::npos) << json;
    static const std::regex rectPattern(R"re("/Rect": \[\s*([-0-9.]+),\s*([-0-9.]+),\s*([-0-9.]+),\s*([-0-9.]+))re");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(json, m, rectPattern)) << json;
    const double x0 = std::stod(m[1]);
    const double y0 = 792 - std::stod(m[4]);   // to poppler's top-down points
    const double x1 = std::stod(m[3]);
    const double y1 = 792 - std::stod(m[2]);
    const std::vector<Word> words = PdfWords(path);
    const Word* w = FindWord(words, "www.korvane.example/quorix");
    ASSERT_NE(w, nullptr);
    EXPECT_NEAR(w->XMid(), (x0 + x1) / 2, 1.0);
    EXPECT_NEAR(w->xMax - w->xMin, x1 - x0, 1.5);
    EXPECT_LE(y0, w->yMin + 1.0);
    EXPECT_GE(y1, w->yMax - 1.0);
    // Anchored upper middle at the centre column, 9 in below the top margin.
    EXPECT_NEAR(w->XMid(), (0.5 + pdf.GetCentreColumn()) * kInch, 1.0);
    EXPECT_NEAR(w->yMin, 9.5 * kInch, 1.5);
}

// The program's strings are UTF-8; the fonts' code page is 1252. Text in
// every family, right-aligned on its measured width, and in a wrapped box
// reads back as typed.
TEST_F(PdfTest, LatinTextReadsBackAsTypedInEveryFontAndBox)
{
    struct LatinCase {
        int nFamily;
        BOOL bBold;
        BOOL bItalic;
    };
    const LatinCase cases[] = {
        {CPDFObj::kHelvetica, FALSE, FALSE}, {CPDFObj::kHelvetica, TRUE, FALSE},
        {CPDFObj::kTimes, FALSE, TRUE},      {CPDFObj::kCourier, TRUE, TRUE},
    };
    CPDFObj pdf;
    const std::string path = Start(pdf, "latin");
    pdf.SetTextAlign(CPDFObj::kAnchorUpperRight);
    float y = 0;
    for (const LatinCase& c : cases) {
        pdf.SetFont(c.nFamily, 12, c.bBold, c.bItalic);
        pdf.Text("Water ( °C ) 1413 µS/cm", 7.0f, y += 0.5f);
    }
    pdf.TextBox(1.0f, 5.0f, 2.0f, 1.0f, 10.0f, "Boxed range 0 - 50 °C and 0 - 2000 µS/cm\nDéjà vu: “quoted” – €5");
    FinishChecked(pdf, path);

    const std::string text = PdfText(path);
    EXPECT_EQ(text.find("Â"), std::string::npos) << text;
    std::size_t lines = 0;
    for (std::size_t at = text.find("Water ( °C ) 1413 µS/cm"); at != std::string::npos;
         at = text.find("Water ( °C ) 1413 µS/cm", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, std::size(cases)) << text;
    for (const char* boxed : {"50 °C", "2000 µS/cm", "Déjà vu: “quoted” – €5"}) {
        EXPECT_NE(text.find(boxed), std::string::npos) << boxed << "\n" << text;
    }
    // The width the anchor takes off is that of the characters printed.
    int rows = 0;
    for (const Word& w : PdfWords(path)) {
        // The box's own "µS/cm" lies below the rows (its top at 4.5 in).
        if (w.text != "µS/cm" || w.yMin > 3.0 * kInch)
            continue;
        ++rows;
        EXPECT_NEAR(w.xMax, (0.5 + 7.0) * kInch, 1.5) << "row " << rows;
    }
    EXPECT_EQ(rows, static_cast<int>(std::size(cases)));
}

// ---------------------------------------------------------------------------
// Images

class PdfImageTest : public PdfTest {
protected:
    // A 60 x 20 image in the format given, whatever the file is called:
    // ImageMagick writes GIF (Qt only reads it), Qt the others.
    std::string MakeImage(const std::string& name, const char* format)
    {
        const std::string path = PathOf(name);
        if (std::string(format) == "GIF") {
            RunTool({"convert", "-size", "60x20", "xc:#145AC8", "gif:" + path});
            return path;
        }
        QImage image(60, 20, QImage::Format_RGB32);
        image.fill(QColor(20, 90, 200));
        EXPECT_TRUE(image.save(QString::fromStdString(path), format));
        return path;
    }

    BOOL Import(CPDFObj& pdf, const std::string& path, int nKind, float& w, float& h)
    {
        float xScale = 0;
        float yScale = 0;
        return pdf.ImportImage(path.c_str(), nKind, 0.2f, -40.0f, 0.0f, w, h, xScale, yScale, 1, TRUE);
    }
};

TEST_F(PdfImageTest, JpegPassesThroughAndGifIsEmbeddedDecoded)
{
    const std::string jpeg = MakeImage("logo.jpg", "JPEG");
    const std::string gif = MakeImage("logo.gif", "GIF");
    CPDFObj pdf;
    const std::string path = Start(pdf, "images");
    float w = 540;
    float h = 40;
    float xScale = 0;
    float yScale = 0;
    ASSERT_TRUE(pdf.ImportImage(jpeg.c_str(), CPDFObj::kImageJpeg, 0.2f, -40.0f, 0, w, h, xScale, yScale, 1, TRUE))
        << shell.diag;
    EXPECT_FLOAT_EQ(xScale, 9.0f);
    EXPECT_FLOAT_EQ(yScale, 2.0f);
    float gw = 0;   // the image's own size
    float gh = 0;
    ASSERT_TRUE(pdf.ImportImage(gif.c_str(), CPDFObj::kImageGif, 0.2f, -0.5f, 0, gw, gh, xScale, yScale, 1, FALSE))
        << shell.diag;
    EXPECT_FLOAT_EQ(gw, 60.0f);
    EXPECT_FLOAT_EQ(gh, 20.0f);
    FinishChecked(pdf, path);

    const std::vector<ImageRow> rows = PdfImages(path);
    ASSERT_EQ(rows.size(), 2u) << RunTool({"pdfimages", "-list", path});
    EXPECT_EQ(rows[0].encoding, "jpeg");
    EXPECT_EQ(rows[0].width, 60);
    EXPECT_EQ(rows[1].width, 60);
    EXPECT_EQ(rows[1].height, 20);
    EXPECT_NE(rows[1].encoding, "jpeg");
    // The JPEG's own bytes are in the file.
    std::ifstream in(jpeg, std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ifstream out(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_NE(written.find(original), std::string::npos);
}

// A logo that is missing, or not what its name says, draws nothing, says
// why, and leaves the document whole.
TEST_F(PdfImageTest, UnreadableImagesAreReportedAndSkipped)
{
    const std::string png = MakeImage("png-named.jpg", "PNG");
    const std::string jpegAsGif = MakeImage("jpeg-named.gif", "JPEG");
    const std::string truncated = MakeImage("cut.jpg", "JPEG");
    std::filesystem::resize_file(truncated, 30);
    // Cut inside the scan: the header is whole, the picture is not.
    const std::string cutTail = MakeImage("cut-tail.jpg", "JPEG");
    std::filesystem::resize_file(cutTail, std::filesystem::file_size(cutTail) - 6);
    const std::string empty = PathOf("empty.jpg");
    std::ofstream(empty).close();

    struct Case {
        std::string path;
        int nKind;
        const char* said;
    };
    const Case cases[] = {
        {PathOf("absent.jpg"), CPDFObj::kImageJpeg, "was not found"},
        {png, CPDFObj::kImageJpeg, "not a readable JPEG"},
        {jpegAsGif, CPDFObj::kImageGif, "not a readable GIF"},
        {truncated, CPDFObj::kImageJpeg, "not a readable JPEG"},
        {cutTail, CPDFObj::kImageJpeg, "not a readable JPEG"},
        {empty, CPDFObj::kImageJpeg, "not a readable JPEG"},
        {png, 2, "not drawn"},
    };
    CPDFObj pdf;
    const std::string path = Start(pdf, "bad-images");
    for (const Case& c : cases) {
        shell.diag.clear();
        float w = 540;
        float h = 40;
        EXPECT_FALSE(Import(pdf, c.path, c.nKind, w, h)) << c.path;
        EXPECT_TRUE(shell.DiagHas(c.said)) << c.path << ": " << shell.diag;
    }
    pdf.Text("After the images", 0, 1);
    FinishChecked(pdf, path);
    EXPECT_TRUE(PdfImages(path).empty());
    EXPECT_NE(PdfText(path).find("After the images"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Tables

// The x positions (page points) of the vertical separators in the content.
std::vector<double> SeparatorXs(const std::string& qdf)
{
    std::vector<double> xs;
    static const std::regex line(R"re(([-0-9.]+) ([-0-9.]+) m\n([-0-9.]+) ([-0-9.]+) l)re");
    for (auto it = std::sregex_iterator(qdf.begin(), qdf.end(), line); it != std::sregex_iterator(); ++it) {
        if (std::stod((*it)[1]) == std::stod((*it)[3]))
            xs.push_back(std::stod((*it)[1]));
    }
    return xs;
}

TEST_F(PdfTest, BandsAndBoxesDivideTheirColumnsAsTheTableNeeds)
{
    struct BandCase {
        const char* name;
        std::function<void(CPDFObj&)> draw;
        std::vector<double> xs;   // inches from the left margin
    };
    const std::vector<BandCase> cases = {
        // The first column a quarter wider than an even share of 6 in / 4.
        {"header", [](CPDFObj& p) { p.DrawHeaderBand(0, 1, 6, 0.2f, 4); }, {1.875, 3.25, 4.625}},
        {"row", [](CPDFObj& p) { p.DrawRowBox(0.5f, 1, 6, 0.2f, 2); }, {0.5 + 3.75}},
        {"striped", [](CPDFObj& p) { p.DrawStripedBand(0, 1, 3, 0.2f, 1, 3, 0.95f); }, {1, 2}},
        {"filled", [](CPDFObj& p) { p.DrawFilledColumns(1, 1, 2, 0.2f, 0.5f, 4, 0.8f); }, {1.5, 2, 2.5}},
        {"columns", [](CPDFObj& p) { p.DrawColumnBox(0, 1, 2, 0.2f, 1, 2); }, {1}},
        {"one_column", [](CPDFObj& p) { p.DrawHeaderBand(0, 1, 6, 0.2f, 1); }, {}},
        {"no_columns", [](CPDFObj& p) { p.DrawRowBox(0, 1, 6, 0.2f, 0); }, {}},
        {"absurd_columns", [](CPDFObj& p) { p.DrawColumnBox(0, 1, 6, 0.2f, 0.001f, 2000000000); }, {}},
    };
    for (const BandCase& c : cases) {
        CPDFObj pdf;
        const std::string path = Start(pdf, c.name);
        c.draw(pdf);
        FinishChecked(pdf, path);
        const std::vector<double> xs = SeparatorXs(QdfText(path));
        ASSERT_EQ(xs.size(), c.xs.size()) << c.name;
        for (std::size_t k = 0; k < xs.size(); ++k) {
            EXPECT_NEAR(xs[k], (0.5 + c.xs[k]) * kInch, 0.01) << c.name << " separator " << k;
        }
    }
}

TEST_F(PdfTest, BoxesHangBelowOrRiseAboveTheirLine)
{
    CPDFObj pdf;
    const std::string path = Start(pdf, "boxes");
    pdf.DrawRect(0, 0, 7.5f, -0.55f);          // hangs below the top margin
    pdf.DrawGrayBar(0, 2, 1, 0.25f);           // rises above y = 2 in
    pdf.DrawRowBox(0, 3, 1, 0.25f, 1);         // hangs below y = 3 in
    FinishChecked(pdf, path);
    const std::string qdf = QdfText(path);
    // x y w h re, in page points (y upward from the paper's bottom edge).
    EXPECT_NE(qdf.find("36 756 540 -39.6 re"), std::string::npos) << qdf;
    EXPECT_NE(qdf.find("36 612 72 18 re"), std::string::npos) << qdf;
    EXPECT_NE(qdf.find("36 540 72 -18 re"), std::string::npos) << qdf;
}

}  // namespace
