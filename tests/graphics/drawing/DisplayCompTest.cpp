// The live display components as drawing components: text, read-out and
// the gauge objects. Their records of every version read with the stated
// defaults, a page of every kind saved, reloaded and saved to the same
// bytes, damaged records refused, the value operations with and without a
// window, copies, ranges, and what each kind hands its window.

#include "graphics/drawing/CBMDispCompObj.h"
#include "graphics/drawing/CBMDispGaugeWnd.h"
#include "graphics/drawing/CDrawingObj.h"
#include "graphics/drawing/CReadoutComp.h"
#include "graphics/drawing/CReadoutWnd.h"
#include "graphics/drawing/CTextObj.h"
#include "graphics/drawing/CTextWnd.h"
#include "platform/ui/CWnd.h"
#include "settings/CColorProp.h"
#include "settings/CFontStruct.h"
#include "tests/graphics/drawing/DrawingTestSupport.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace display_comp {

using namespace drawtest;

constexpr int kViewCx = 640;
constexpr int kViewCy = 480;

CParmObj* const kParm = reinterpret_cast<CParmObj*>(0xA0);
CParmObj* const kDirParm = reinterpret_cast<CParmObj*>(0xB0);

CFontStruct PageFont()
{
    CFontStruct font;
    font.Reset();
    return font;
}

// The page the component windows live in; it keeps the messages they send
// and post to it.
class CRecordingPage : public CWnd {
public:
    CRecordingPage()
    {
        TestApplication();
        EXPECT_TRUE(Create(nullptr, "Page", WS_VISIBLE, CRect(0, 0, kViewCx, kViewCy), nullptr, 0));
    }
    ~CRecordingPage() override { DestroyWindow(); }

    struct SMessage {
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_USER || message == WM_LBUTTONDBLCLK)
            messages.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }

    // Delivers what was posted.
    void Drain() { QCoreApplication::processEvents(); }

    std::vector<SMessage> Of(UINT message) const
    {
        std::vector<SMessage> found;
        for (const SMessage& m : messages)
            if (m.message == message)
                found.push_back(m);
        return found;
    }

    std::vector<SMessage> messages;
};

std::vector<BYTE> Word16(unsigned w)
{
    std::vector<BYTE> out;
    PutWord(out, w);
    return out;
}

std::vector<BYTE> Text(const std::string& text)
{
    std::vector<BYTE> out;
    if (text.size() < 0xFF) {
        out.push_back(static_cast<BYTE>(text.size()));
    } else {
        out.push_back(0xFF);
        PutWord(out, static_cast<unsigned>(text.size()));
    }
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

std::vector<BYTE> Real(double value)
{
    std::vector<BYTE> out(8);
    std::memcpy(out.data(), &value, 8);
    return out;
}

std::vector<BYTE> Join(std::initializer_list<std::vector<BYTE>> parts)
{
    std::vector<BYTE> out;
    for (const auto& part : parts)
        PutBytes(out, part);
    return out;
}

// The text component's record of a version: window rectangle (5, 6, 70,
// 80), control id 65535, the text, and for versions below 3 a font record.
std::vector<BYTE> TextObjRecord(unsigned nVersion, const std::string& text)
{
    std::vector<BYTE> out = Word16(nVersion);
    for (long long edge : {5, 6, 70, 80})
        PutLong(out, edge);
    PutWord(out, 0xFFFF);
    PutBytes(out, Text(text));
    if (nVersion < 3) {
        PutBytes(out, Word16(2));
        PutBytes(out, Text("Courier New"));
        PutBytes(out, Word16(140));
        PutLong(out, 0x0000FF);
        for (int i = 0; i < 4; ++i)
            PutBytes(out, Word16(i == 0 ? 1 : 0));
    }
    return out;
}

// A group archive holding one component of the type with the record after
// the drawing component's own, then a sentinel word.
std::vector<BYTE> GroupWith(WORD wType, const std::vector<BYTE>& record)
{
    CRectangle shape(wType, Pen(0), Brush(0), 32, 32, kViewCx, kViewCy);
    shape.AddPoint(64, 64);
    std::vector<BYTE> bytes;
    PutLong(bytes, 1);
    for (int i = 0; i < 4; ++i)
        PutLong(bytes, 0);
    PutLong(bytes, 1);
    PutWord(bytes, wType);
    PutBytes(bytes, Store([&](CArchive& ar) { shape.CDrawingComp::Serialize(ar); }));
    PutBytes(bytes, record);
    PutWord(bytes, 0xBEEF);
    return bytes;
}

// What a record reads as.
struct SReadBack {
    std::string text;
    std::string parmName;
    std::string deviceName;
    std::optional<double> scaleMax;
    std::optional<double> scaleMin;
    std::optional<std::string> speedText;
    std::optional<std::string> fontFace;
};

struct SRecordVersionCase {
    std::string what;
    WORD wType = 0;
    std::vector<BYTE> record;
    SReadBack expected;
};

std::vector<SRecordVersionCase> RecordVersionCases()
{
    std::vector<SRecordVersionCase> cases;
    for (unsigned v : {1u, 2u, 3u}) {
        SReadBack back{"Note", "", "", {}, {}, {}, {}};
        if (v < 3)
            back.fontFace = "Courier New";
        cases.push_back({"text version " + std::to_string(v), DC_TEXT, TextObjRecord(v, "Note"), back});
    }
    for (unsigned v : {1u, 2u}) {
        std::vector<BYTE> record = Join({TextObjRecord(3, "4.20"), Word16(v), Text("Stage (m)")});
        if (v >= 2)
            PutBytes(record, Text("Weir"));
        cases.push_back({"read-out version " + std::to_string(v), DC_READOUT, record,
                         {"4.20", "Stage (m)", v >= 2 ? "Weir" : "", {}, {}, {}, {}}});
    }
    for (WORD wType : {DC_THERMOMETER, DC_PERCENTBAR, DC_TANK, DC_FULLGAUGE, DC_HALFGAUGE}) {
        for (unsigned v : {1u, 2u, 3u}) {
            std::vector<BYTE> record = Join({TextObjRecord(3, "12.5"), Word16(v), Text("Temp (C)")});
            if (v >= 2)
                PutBytes(record, Join({Real(50.0), Real(-10.0)}));
            if (v >= 3)
                PutBytes(record, Text("Lake buoy"));
            // A record without a range reads as the sheet's default range.
            cases.push_back({"gauge " + std::to_string(wType) + " version " + std::to_string(v), wType, record,
                             {"12.5", "Temp (C)", v >= 3 ? "Lake buoy" : "", v >= 2 ? 50.0 : 100.0,
                              v >= 2 ? -10.0 : 0.0, {}, {}}});
        }
    }
    for (unsigned v : {1u, 2u, 3u, 4u}) {
        std::vector<BYTE> record = Join({TextObjRecord(3, "270"), Word16(v), Text("Wind speed (m/s)")});
        if (v >= 3)
            PutBytes(record, Text("Mast"));
        if (v >= 4)
            PutBytes(record, Text("7.5"));
        cases.push_back({"wind dial version " + std::to_string(v), DC_WINDGAUGE, record,
                         {"270", "Wind speed (m/s)", v >= 3 ? "Mast" : "", 360.0, 0.0,
                          std::string(v >= 4 ? "7.5" : "-1.00"), {}}});
    }
    for (unsigned v : {0u, 1u, 2u}) {
        // Whatever the version says, both names follow it.
        cases.push_back({"digital read-out version " + std::to_string(v), DC_DIGITALREADOUT,
                         Join({TextObjRecord(3, "7"), Word16(v), Text("Rain (mm)"), Text("Gauge 1")}),
                         {"7", "Rain (mm)", "Gauge 1", {}, {}, {}, {}}});
    }
    return cases;
}

TEST(DisplayCompArchiveTest, RecordsOfEveryVersionReadWithTheirDefaults)
{
    for (const SRecordVersionCase& c : RecordVersionCases()) {
        SCOPED_TRACE(c.what);
        CDrawingObj group;
        WORD wSentinel = 0;
        Load(GroupWith(c.wType, c.record), [&](CArchive& ar) {
            group.Serialize(ar);
            ar >> wSentinel;
        });
        EXPECT_EQ(wSentinel, 0xBEEF) << "the record is read to its end and no further";
        ASSERT_EQ(group.GetCompCount(), 1);
        auto* text = DYNAMIC_DOWNCAST(CTextObj, group.GetComp(0));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetTypeCode(), c.wType);
        EXPECT_EQ(text->GetText(), CString(c.expected.text.c_str()));
        EXPECT_EQ(text->GetWndRect(), CRect(5, 6, 70, 80));
        EXPECT_EQ(text->GetWndId(), 0xFFFF);
        if (c.expected.fontFace) {
            EXPECT_EQ(text->GetFont().m_strFaceName, CString(c.expected.fontFace->c_str()));
        }
        if (auto* readout = DYNAMIC_DOWNCAST(CReadoutComp, text)) {
            EXPECT_EQ(readout->GetParmName(), CString(c.expected.parmName.c_str()));
            EXPECT_EQ(readout->GetDeviceName(), CString(c.expected.deviceName.c_str()));
        }
        if (auto* gauge = DYNAMIC_DOWNCAST(CBMDispCompObj, text)) {
            ASSERT_TRUE(c.expected.scaleMax.has_value());
            EXPECT_EQ(gauge->GetScaleMax(), *c.expected.scaleMax);
            EXPECT_EQ(gauge->GetScaleMin(), *c.expected.scaleMin);
        }
        if (auto* wind = DYNAMIC_DOWNCAST(CBMDispWindGagObj, text)) {
            EXPECT_EQ(wind->GetSpeedText(), CString(c.expected.speedText->c_str()));
        }
        EXPECT_EQ(group.GetComp(0)->GetRuntimeClass()->m_wSchema & 0xFF,
                  c.wType == DC_TEXT ? 3u
                  : c.wType == DC_READOUT ? 2u
                  : c.wType == DC_WINDGAUGE ? 4u
                  : c.wType == DC_DIGITALREADOUT ? 1u
                                                 : 3u);
    }
}

TEST(DisplayCompArchiveTest, RecordsAreWrittenInTheCurrentVersionWhateverWasRead)
{
    struct SCurrentCase {
        std::string what;
        WORD wType = 0;
        std::vector<BYTE> oldRecord;
        std::vector<BYTE> newRecord;
    };
    const SCurrentCase cases[] = {
        {"read-out", DC_READOUT, Join({TextObjRecord(3, "1"), Word16(1), Text("Stage")}),
         Join({TextObjRecord(3, "1"), Word16(2), Text("Stage"), Text("")})},
        {"thermometer", DC_THERMOMETER, Join({TextObjRecord(3, "1"), Word16(1), Text("T")}),
         Join({TextObjRecord(3, "1"), Word16(3), Text("T"), Real(100.0), Real(0.0), Text("")})},
        {"wind dial", DC_WINDGAUGE, Join({TextObjRecord(3, "90"), Word16(2), Text("W")}),
         Join({TextObjRecord(3, "90"), Word16(4), Text("W"), Text(""), Text("-1.00")})},
        {"digital read-out", DC_DIGITALREADOUT, Join({TextObjRecord(3, "1"), Word16(0), Text("R"), Text("G")}),
         Join({TextObjRecord(3, "1"), Word16(1), Text("R"), Text("G")})},
    };
    for (const SCurrentCase& c : cases) {
        SCOPED_TRACE(c.what);
        CDrawingObj group;
        Load(GroupWith(c.wType, c.oldRecord), [&](CArchive& ar) { group.Serialize(ar); });
        std::vector<BYTE> expected = GroupWith(c.wType, c.newRecord);
        expected.resize(expected.size() - 2); // no sentinel
        EXPECT_EQ(Store([&](CArchive& ar) { group.Serialize(ar); }), expected);
    }
}

TEST(DisplayCompArchiveTest, AbsurdStringLengthsAreRefusedAsDamagedRecords)
{
    // Length prefixes the reader must not believe: 2 GB, 4 GB and a 64-bit
    // length, each with only a few bytes behind it.
    const std::vector<std::vector<BYTE>> lengths = {
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
        {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F},
    };
    struct SPlace {
        const char* what;
        WORD wType;
        std::function<std::vector<BYTE>(const std::vector<BYTE>&)> record;
    };
    const SPlace places[] = {
        {"text of a text component", DC_TEXT,
         [](const std::vector<BYTE>& len) {
             std::vector<BYTE> out = Word16(3);
             for (int i = 0; i < 4; ++i)
                 PutLong(out, 0);
             PutWord(out, 1);
             return Join({out, len, {'a', 'b'}});
         }},
        {"parameter name of a gauge", DC_FULLGAUGE,
         [](const std::vector<BYTE>& len) { return Join({TextObjRecord(3, "1"), Word16(3), len, {'x'}}); }},
        {"device name of a digital read-out", DC_DIGITALREADOUT,
         [](const std::vector<BYTE>& len) {
             return Join({TextObjRecord(3, "1"), Word16(1), Text("R"), len, {'x'}});
         }},
        {"speed text of a wind dial", DC_WINDGAUGE,
         [](const std::vector<BYTE>& len) {
             return Join({TextObjRecord(3, "1"), Word16(4), Text("W"), Text("M"), len});
         }},
    };
    for (const SPlace& place : places) {
        for (const auto& len : lengths) {
            SCOPED_TRACE(place.what);
            CDrawingObj group;
            const std::vector<BYTE> bytes = GroupWith(place.wType, place.record(len));
            EXPECT_EQ(archivebytes::ArchiveFailure([&] { Load(bytes, [&](CArchive& ar) { group.Serialize(ar); }); }),
                      CArchiveException::endOfFile);
        }
    }
}

// One group of each display kind placed on a page as the user places them.
class EveryKindPage {
public:
    explicit EveryKindPage(CWnd* pPage)
    {
        CSurface surface(kViewCx, kViewCy);
        const CFontStruct font = PageFont();
        int x = 10;
        auto place = [&](CDrawingObj& group) {
            group.TrackCreateLast(surface.DC(), x + 60, 70);
            EXPECT_TRUE(group.EndCreateLast(surface.DC()));
            x += 70;
        };
        auto add = [&]() -> CDrawingObj& { return *groups.emplace_back(std::make_unique<CDrawingObj>()); };
        CDrawingObj& text = add();
        EXPECT_TRUE(text.AddTextObj(DC_TEXT, font, Pen(0), Brush(0), x, 10, kViewCx, kViewCy, "Lake", pPage, 7));
        place(text);
        for (WORD wType : {DC_READOUT, DC_DIGITALREADOUT}) {
            CDrawingObj& group = add();
            EXPECT_TRUE(group.AddReadout(wType, kParm, font, Pen(0), Brush(0), x, 10, kViewCx, kViewCy, "-1.000",
                                         "Stage (m)", "Weir", pPage, 0xFFFF));
            place(group);
        }
        for (WORD wType : {DC_THERMOMETER, DC_PERCENTBAR, DC_TANK, DC_FULLGAUGE, DC_HALFGAUGE}) {
            CDrawingObj& group = add();
            EXPECT_TRUE(group.AddGauge(wType, kParm, font, Pen(0), Brush(0), x, 10, kViewCx, kViewCy, "-1.000",
                                       "Temp (C)", "Buoy", pPage, 40.0, -5.0, 0xFFFF));
            place(group);
        }
        CDrawingObj& wind = add();
        EXPECT_TRUE(wind.AddWindGauge(DC_WINDGAUGE, kParm, kDirParm, font, Pen(0), Brush(0), x, 10, kViewCx, kViewCy,
                                      "-1.000", "Wind (m/s)", "Mast", "-1.000", "Direction (deg)", pPage, 0xFFFF));
        place(wind);
    }

    std::vector<BYTE> Save()
    {
        return Store([&](CArchive& ar) {
            for (auto& group : groups)
                group->Serialize(ar);
        });
    }

    std::vector<std::unique_ptr<CDrawingObj>> groups;
};

// The text a component's window shows.
CString Shown(CDrawingComp* pComp)
{
    auto* text = static_cast<CTextObj*>(pComp);
    CString shown;
    if (text->GetCompWnd() != nullptr)
        text->GetCompWnd()->GetWindowText(shown);
    return shown;
}

TEST(DisplayCompPageTest, PageOfEveryKindSavesAndReloadsWithTheSameBytesAndValues)
{
    CRecordingPage page;
    EveryKindPage placed(&page);
    std::vector<CString> values;
    for (size_t i = 0; i < placed.groups.size(); ++i) {
        CDrawingObj& group = *placed.groups[i];
        const CString value = CString(std::to_string(i * 1.5 + 0.25).substr(0, 5).c_str());
        group.SetReadoutValueAndState(0, value, 3);
        if (group.GetComp(0)->GetTypeCode() == DC_WINDGAUGE)
            group.SetReadoutValueAndState(1, "225.0", 3);
        values.push_back(Shown(group.GetComp(0)));
    }
    const std::vector<BYTE> saved = placed.Save();

    std::vector<std::unique_ptr<CDrawingObj>> reloaded;
    Load(saved, [&](CArchive& ar) {
        for (size_t i = 0; i < placed.groups.size(); ++i) {
            reloaded.push_back(std::make_unique<CDrawingObj>());
            reloaded.back()->Serialize(ar);
        }
    });
    std::vector<BYTE> again = Store([&](CArchive& ar) {
        for (auto& group : reloaded)
            group->Serialize(ar);
    });
    EXPECT_EQ(again, saved) << "read and written back without windows";

    CRecordingPage secondPage;
    for (size_t i = 0; i < reloaded.size(); ++i) {
        CDrawingObj& group = *reloaded[i];
        SCOPED_TRACE(group.GetComp(0)->GetTypeCode());
        EXPECT_TRUE(group.GetComp(0)->GetTypeCode() == DC_TEXT ? group.CreateTextWindows(&secondPage)
                                                               : group.CreateWindows(&secondPage));
        EXPECT_EQ(Shown(group.GetComp(0)), values[i]) << "the window starts from the last value saved";
        EXPECT_EQ(static_cast<CTextObj*>(group.GetComp(0))->GetWndRect(),
                  static_cast<CTextObj*>(placed.groups[i]->GetComp(0))->GetWndRect());
    }
    again = Store([&](CArchive& ar) {
        for (auto& group : reloaded)
            group->Serialize(ar);
    });
    EXPECT_EQ(again, saved) << "written back through the windows";
}

TEST(DisplayCompPageTest, AnyValueTextIsShownUnchangedAndSavedAsShown)
{
    const std::string longText(10000, '9');
    const std::vector<std::string> texts = {"*Invalid*", "nan", "-nan", "inf", "-inf", "1e400", "-1e400", "",
                                            "12.5 m", longText};
    CRecordingPage page;
    EveryKindPage placed(&page);
    for (const std::string& value : texts) {
        SCOPED_TRACE(value.substr(0, 12));
        for (auto& group : placed.groups) {
            if (group->GetComp(0)->GetTypeCode() == DC_TEXT)
                continue;
            group->SetReadoutValueAndState(0, value.c_str(), 1);
            EXPECT_EQ(Shown(group->GetComp(0)), CString(value.c_str())) << group->GetComp(0)->GetTypeCode();
            // Painted with it at once and again on request: no fault.
            QWidget* widget = static_cast<CTextObj*>(group->GetComp(0))->GetCompWnd()->GetSafeHwnd();
            ASSERT_NE(widget, nullptr);
            EXPECT_FALSE(widget->grab().isNull());
        }
        const std::vector<BYTE> saved = placed.Save();
        std::vector<std::unique_ptr<CDrawingObj>> reloaded;
        Load(saved, [&](CArchive& ar) {
            for (size_t i = 0; i < placed.groups.size(); ++i) {
                reloaded.push_back(std::make_unique<CDrawingObj>());
                reloaded.back()->Serialize(ar);
            }
        });
        for (auto& group : reloaded) {
            if (group->GetComp(0)->GetTypeCode() != DC_TEXT) {
                EXPECT_EQ(static_cast<CTextObj*>(group->GetComp(0))->GetText(), CString(value.c_str()));
            }
        }
    }
}

TEST(DisplayCompPageTest, GaugeValuesFollowTheTextAndTheIndexAndNonNumbersCountAsZero)
{
    struct SValueCase {
        const char* text;
        double value;
    };
    const SValueCase cases[] = {{"12.5", 12.5}, {"*Invalid*", 0.0}, {"-3e2", -300.0}, {"7 m/s", 7.0}};
    CRecordingPage page;
    EveryKindPage placed(&page);
    for (const SValueCase& c : cases) {
        for (auto& group : placed.groups) {
            auto* gauge = DYNAMIC_DOWNCAST(CBMDispCompObj, group->GetComp(0));
            if (gauge == nullptr)
                continue;
            SCOPED_TRACE(gauge->GetTypeCode());
            group->SetReadoutValueAndState(0, c.text, 0);
            ASSERT_NE(gauge->GetGaugeWnd(), nullptr);
            EXPECT_EQ(gauge->GetGaugeWnd()->GetValue(0), c.value) << c.text;
        }
    }
    // The wind dial takes the direction as value 1 and leaves the speed.
    CDrawingObj& wind = *placed.groups.back();
    auto* dial = DYNAMIC_DOWNCAST(CBMDispWindGagObj, wind.GetComp(0));
    ASSERT_NE(dial, nullptr);
    wind.SetReadoutValueAndState(0, "4.25", 0);
    wind.SetReadoutValueAndState(1, "180", 0);
    wind.SetReadoutValueAndState(2, "99", 0); // no such value: only the text changes
    EXPECT_EQ(dial->GetGaugeWnd()->GetValue(0), 4.25);
    EXPECT_EQ(dial->GetGaugeWnd()->GetValue(1), 180.0);
    // Each new value is posted to the page with the window.
    page.Drain();
    page.messages.clear();
    wind.SetReadoutValueAndState(0, "5", 0);
    page.Drain();
    const auto posted = page.Of(WM_COMPWND_VALUECHANGED);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].lParam, reinterpret_cast<LPARAM>(dial->GetCompWnd()));
}

TEST(DisplayCompObjectTest, WindowsGetTheKindsNamesRangesAndInitialValues)
{
    CRecordingPage page;
    EveryKindPage placed(&page);
    for (auto& group : placed.groups) {
        CDrawingComp* pComp = group->GetComp(0);
        SCOPED_TRACE(pComp->GetTypeCode());
        auto* text = static_cast<CTextObj*>(pComp);
        ASSERT_NE(text->GetCompWnd(), nullptr);
        EXPECT_EQ(text->GetCompWnd()->GetParent(), &page);
        EXPECT_EQ(text->GetCompWnd()->m_bEditMode, TRUE);
        EXPECT_EQ(text->GetCompWnd()->m_strText2, CString(pComp->GetTypeCode() == DC_TEXT      ? ""
                                                          : pComp->GetTypeCode() == DC_READOUT ? "Weir"
                                                          : pComp->GetTypeCode() == DC_DIGITALREADOUT ? "Weir"
                                                          : pComp->GetTypeCode() == DC_WINDGAUGE      ? "Mast"
                                                                                                      : "Buoy"));
        if (auto* gauge = DYNAMIC_DOWNCAST(CBMDispCompObj, pComp)) {
            CBMDispGaugeWnd* wnd = gauge->GetGaugeWnd();
            ASSERT_NE(wnd, nullptr);
            EXPECT_EQ(wnd->GetOwner(), pComp);
            const bool wind = pComp->GetTypeCode() == DC_WINDGAUGE;
            EXPECT_EQ(wnd->m_scale.dHigh, wind ? 360.0 : 40.0);
            EXPECT_EQ(wnd->m_scale.dLow, wind ? 0.0 : -5.0);
            EXPECT_EQ(wnd->GetParmName(), CString(wind ? "Wind (m/s)" : "Temp (C)"));
            EXPECT_EQ(wnd->GetValue(0), -1.0);
            EXPECT_EQ(wnd->GetValueCount(), wind ? 2 : 1);
        }
        if (pComp->GetTypeCode() == DC_READOUT || pComp->GetTypeCode() == DC_DIGITALREADOUT) {
            EXPECT_EQ(text->GetCompWnd()->GetDisplayState(), -1) << "a new read-out has no state yet";
        }
    }
    auto* readout = dynamic_cast<CReadoutWnd*>(static_cast<CTextObj*>(placed.groups[1]->GetComp(0))->GetCompWnd());
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(readout->GetParmName(), CString("Stage (m)"));
    EXPECT_NE(dynamic_cast<CTextWnd*>(static_cast<CTextObj*>(placed.groups[0]->GetComp(0))->GetCompWnd()), nullptr);
}

TEST(DisplayCompObjectTest, WindDialTakesSpeedAndDirectionTextsWhateverRangeItIsGiven)
{
    CRecordingPage page;
    CBMDispWindGagObj dial(DC_WINDGAUGE, PageFont(), Pen(0), Brush(0), 10, 10, kViewCx, kViewCy, "135",
                           "Wind (m/s)", "Mast", &page, "3.5", "Direction", 0xFFFF, TRUE);
    ASSERT_TRUE(dial.CreateCompWndRange(PageFont(), CRect(10, 10, 50, 50), kViewCx, kViewCy, &page, 10.0, 5.0,
                                        0xFFFF));
    CBMDispGaugeWnd* wnd = dial.GetGaugeWnd();
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(wnd->GetValue(0), 3.5);
    EXPECT_EQ(wnd->GetValue(1), 135.0);
    EXPECT_EQ(wnd->m_scale.dLow, 0.0);
    EXPECT_EQ(wnd->m_scale.dHigh, 360.0);
}

TEST(DisplayCompObjectTest, RangeGivenAtCreationIsShownWhileTheObjectKeepsAndSavesItsOwn)
{
    CRecordingPage page;
    CBMDispHalfGagObj gauge(DC_HALFGAUGE, PageFont(), Pen(0), Brush(0), 10, 10, kViewCx, kViewCy, "-1.000", "Flow",
                            "Weir", &page, 90.0, 0.0, 0xFFFF, TRUE);
    const std::vector<BYTE> before = Store([&](CArchive& ar) { gauge.Serialize(ar); });
    ASSERT_TRUE(gauge.CreateCompWndRange(PageFont(), CRect(10, 10, 50, 50), kViewCx, kViewCy, &page, 20.0, 10.0,
                                         0xFFFF));
    EXPECT_EQ(gauge.GetGaugeWnd()->m_scale.dHigh, 20.0);
    EXPECT_EQ(gauge.GetGaugeWnd()->m_scale.dLow, 10.0);
    EXPECT_EQ(gauge.GetScaleMax(), 90.0);
    EXPECT_EQ(gauge.GetScaleMin(), 0.0);
    EXPECT_EQ(Store([&](CArchive& ar) { gauge.Serialize(ar); }).size(), before.size());
    // A minimum above the maximum is kept as given, by object and window.
    CBMDispLevelIndObj upside(DC_TANK, PageFont(), Pen(0), Brush(0), 10, 10, kViewCx, kViewCy, "5", "Level", "Well",
                              &page, 0.0, 100.0, 0xFFFF, TRUE);
    ASSERT_TRUE(upside.CreateWnd(&page));
    EXPECT_EQ(upside.GetGaugeWnd()->m_scale.dHigh, 0.0);
    EXPECT_EQ(upside.GetGaugeWnd()->m_scale.dLow, 100.0);
    CBMDispLevelIndObj read;
    Load(Store([&](CArchive& ar) { upside.Serialize(ar); }), [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.GetScaleMax(), 0.0);
    EXPECT_EQ(read.GetScaleMin(), 100.0);
}

TEST(DisplayCompObjectTest, CopiesTakeWhatEachKindCopies)
{
    struct SCopyCase {
        const char* what;
        std::function<std::unique_ptr<CReadoutComp>(const char* parm, const char* device)> make;
        bool copiesDevice;
    };
    const CFontStruct font = PageFont();
    const SCopyCase cases[] = {
        {"read-out",
         [&](const char* parm, const char* device) {
             return std::make_unique<CReadoutComp>(DC_READOUT, font, Pen(0), Brush(0), 1, 1, kViewCx, kViewCy, "1",
                                                   parm, device, nullptr, 1, TRUE);
         },
         true},
        {"digital read-out",
         [&](const char* parm, const char* device) {
             return std::make_unique<CBMDispReadOutObj>(DC_DIGITALREADOUT, font, Pen(0), Brush(0), 1, 1, kViewCx,
                                                        kViewCy, "1", parm, device, nullptr, 1, TRUE);
         },
         false},
        {"LED bar",
         [&](const char* parm, const char* device) {
             return std::make_unique<CBMDispLedBarObj>(DC_PERCENTBAR, font, Pen(0), Brush(0), 1, 1, kViewCx, kViewCy,
                                                       "1", parm, device, nullptr, parm[0] == 'S' ? 10.0 : 20.0,
                                                       parm[0] == 'S' ? 1.0 : 2.0, 1, TRUE);
         },
         false},
        {"wind dial",
         [&](const char* parm, const char* device) {
             return std::make_unique<CBMDispWindGagObj>(DC_WINDGAUGE, font, Pen(0), Brush(0), 1, 1, kViewCx,
                                                        kViewCy, "1", parm, device, nullptr,
                                                        parm[0] == 'S' ? "2.0" : "9.0", "dir", 1, TRUE);
         },
         false},
    };
    for (const SCopyCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = c.make("Source", "Source device");
        auto target = c.make("Target", "Target device");
        ASSERT_TRUE(target->CopyCompFrom(source.get()));
        EXPECT_EQ(target->GetParmName(), CString("Source"));
        EXPECT_EQ(target->GetDeviceName(), CString(c.copiesDevice ? "Source device" : "Target device"));
        if (auto* bar = DYNAMIC_DOWNCAST(CBMDispLedBarObj, target.get())) {
            EXPECT_EQ(bar->GetScaleMax(), 20.0);
            EXPECT_EQ(bar->GetScaleMin(), 2.0);
        }
        if (auto* dial = DYNAMIC_DOWNCAST(CBMDispWindGagObj, target.get())) {
            EXPECT_EQ(dial->GetSpeedText(), CString("9.0"));
        }
        EXPECT_FALSE(target->CopyCompFrom(nullptr));
    }
}

TEST(DisplayCompObjectTest, ValueOperationsNeedAWindowExceptTheBrushColour)
{
    CColorProp colors;
    colors.m_crText = RGB(200, 10, 10);
    colors.m_crBack = RGB(10, 200, 10);
    CReadoutComp windowless(DC_READOUT, PageFont(), Pen(0), Brush(RGB(1, 2, 3), BS_HATCHED), 1, 1, kViewCx, kViewCy,
                            "-1.000", "Stage", "Weir", nullptr, 1, TRUE);
    windowless.SetValueText(0, "5");
    windowless.SetValueAndState(0, "5", 4);
    windowless.SetDisplayState(4);
    windowless.SetColors(colors);
    EXPECT_EQ(windowless.GetBrush().lbColor, RGB(1, 2, 3)) << "colours without a window change nothing";
    EXPECT_EQ(windowless.GetText(), CString("-1.000"));
    EXPECT_EQ(windowless.GetDisplayState(), 0);
    EXPECT_FALSE(windowless.SetPen(Pen(RGB(9, 9, 9), 3)));
    EXPECT_FALSE(windowless.Refresh(nullptr));
    windowless.SetBrushColor(colors);
    EXPECT_EQ(windowless.GetBrush().lbColor, RGB(10, 200, 10));
    EXPECT_EQ(windowless.GetBrush().lbStyle, static_cast<UINT>(BS_HATCHED)) << "style and hatch stay";

    CRecordingPage page;
    CReadoutComp shown(DC_READOUT, PageFont(), Pen(0), Brush(RGB(1, 2, 3)), 1, 1, kViewCx, kViewCy, "-1.000",
                       "Stage", "Weir", &page, 1, TRUE);
    ASSERT_TRUE(shown.CreateWnd(&page));
    shown.SetColors(colors);
    EXPECT_EQ(shown.GetCompWnd()->m_crText, RGB(200, 10, 10));
    EXPECT_EQ(shown.GetBrush().lbColor, RGB(10, 200, 10));
    shown.SetValueAndState(0, "8.25", 6);
    EXPECT_EQ(Shown(&shown), CString("8.25"));
    EXPECT_EQ(shown.GetDisplayState(), 6);
    ASSERT_TRUE(shown.SetPen(Pen(RGB(9, 9, 9), 3)));
    EXPECT_EQ(static_cast<CReadoutWnd*>(shown.GetCompWnd())->GetFrameWidth(), 3);
    // Refresh waits for the page to handle its request.
    page.messages.clear();
    EXPECT_TRUE(shown.Refresh(nullptr));
    const auto refresh = page.Of(WM_COMPWND_REFRESH);
    ASSERT_EQ(refresh.size(), 1u);
    EXPECT_EQ(refresh[0].lParam, reinterpret_cast<LPARAM>(shown.GetCompWnd()));
}

TEST(DisplayCompObjectTest, GaugesDrawNoOutlineAndReadoutsTheirRectangle)
{
    CRecordingPage page;
    EveryKindPage placed(&page);
    for (auto& group : placed.groups) {
        CDrawingComp* pComp = group->GetComp(0);
        SCOPED_TRACE(pComp->GetTypeCode());
        CSurface surface(kViewCx, kViewCy);
        const QImage before = surface.Snapshot();
        group->DrawAll(surface.DC());
        const bool outlined = pComp->GetTypeCode() == DC_TEXT || pComp->GetTypeCode() == DC_READOUT;
        EXPECT_EQ(ImageDifference(surface.Image(), before).empty(), !outlined);
    }
}

TEST(DisplayCompObjectTest, VisibilityEditModeAndOrderReachTheWindow)
{
    CRecordingPage page;
    EveryKindPage placed(&page);
    for (auto& group : placed.groups) {
        auto* text = static_cast<CTextObj*>(group->GetComp(0));
        SCOPED_TRACE(text->GetTypeCode());
        CCompBaseWnd* wnd = text->GetCompWnd();
        text->ToggleVisible();
        EXPECT_FALSE(wnd->m_bShow);
        EXPECT_FALSE(text->IsVisible());
        text->ToggleVisible();
        EXPECT_TRUE(wnd->m_bShow) << "a second toggle shows it again";
        EXPECT_TRUE(text->IsVisible());
        text->SetEditMode(FALSE);
        EXPECT_FALSE(wnd->m_bEditMode);
        text->SetUserData(42);
        EXPECT_EQ(wnd->m_lUserData, 42);
        EXPECT_TRUE(text->SetZOrder(5));
        EXPECT_EQ(page.GetSafeHwnd()->children().first(), wnd->GetSafeHwnd()) << "5 sends it to the bottom";
        EXPECT_TRUE(text->SetZOrder(0));
        EXPECT_EQ(page.GetSafeHwnd()->children().last(), wnd->GetSafeHwnd());
    }
    CTextObj windowless(DC_TEXT, PageFont(), Pen(0), Brush(0), 1, 1, kViewCx, kViewCy, "x", nullptr, 1, FALSE);
    windowless.SetEditMode(TRUE);
    EXPECT_FALSE(windowless.GetEditMode()) << "without a window nothing is stored";
    EXPECT_FALSE(windowless.SetZOrder(0));
    EXPECT_FALSE(windowless.SetFont(PageFont()));
    EXPECT_FALSE(windowless.EndMove(nullptr));
    EXPECT_FALSE(windowless.EndResize(nullptr));
}

TEST(DisplayCompObjectTest, MovingAndResizingKeepTheWindowOverTheBounds)
{
    CRecordingPage page;
    CSurface surface(kViewCx, kViewCy);
    CDrawingObj group;
    ASSERT_TRUE(group.AddReadout(DC_READOUT, kParm, PageFont(), Pen(0), Brush(0), 100, 100, kViewCx, kViewCy,
                                 "-1.000", "Stage", "Weir", &page, 0xFFFF));
    group.TrackCreateLast(surface.DC(), 200, 160);
    ASSERT_TRUE(group.EndCreateLast(surface.DC()));
    auto* readout = static_cast<CTextObj*>(group.GetComp(0));
    ASSERT_TRUE(group.BeginMoveAll(surface.DC(), 150, 130));
    group.TrackMoveAll(surface.DC(), 170, 140);
    ASSERT_TRUE(group.EndMoveAll(surface.DC()));
    EXPECT_EQ(readout->GetWndRect(), readout->GetBounds());
    EXPECT_EQ(readout->GetCompWnd()->GetSafeHwnd()->geometry().topLeft(),
              QPoint(readout->GetBounds().left, readout->GetBounds().top));
    readout->SetViewSize(kViewCx * 2, kViewCy * 2);
    EXPECT_EQ(readout->GetWndRect(), readout->GetBounds());
    EXPECT_EQ(readout->GetCompWnd()->GetSafeHwnd()->width(), readout->GetBounds().Width());
}

} // namespace display_comp
