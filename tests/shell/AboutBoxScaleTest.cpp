// The about box as a user opens it, Help > About..., on a full-HD screen
// at display scales 1 and 2 (the suites' environment sets the scale): a
// caption-less window the size of the program's picture, the version in
// the plain band at the picture's foot, clear of the picture's name, its
// line and its waves; a click closes it.
// Screenshots of the box at both scales.

#include "QuorixAppFixture.h"

#include "platform/ui/QtBridge.h"
#include "platform/ui/ResourceStore.h"
#include "shell/CAboutDlg.h"
#include "tests/support/Screenshot.h"
#include "widgets/CMyStatic.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The plain green of the picture's foot, the version's background.
constexpr QRgb kBandGreen = qRgb(175, 226, 52);

class AboutBoxAtScaleTest : public QuorixAppTest {
protected:
    void CheckTheBoxKeepsItsTextsApart(double scale, const char* screenshot);

    // The picture's own drawings (the name, its line, the waves) in the
    // box's coordinates.
    static std::vector<std::pair<std::string, QRectF>> PictureParts(const QSize& box)
    {
        std::vector<std::pair<std::string, QRectF>> parts;
        QSvgRenderer picture(AfxToQt(AfxFindBitmapFile(CAboutDlg::IDB_ABOUT_PICTURE)));
        if (!picture.isValid())
            return parts;
        const QRectF view = picture.viewBoxF();
        const double sx = box.width() / view.width();
        const double sy = box.height() / view.height();
        for (const char* id : {"title", "subtitle", "waves"}) {
            const QRectF r = picture.boundsOnElement(QString::fromUtf8(id));
            parts.emplace_back(id, QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy));
        }
        return parts;
    }

    // Where the version text is drawn: centred in its control.
    static QRect VersionTextRect(CMyStatic& text, QWidget* box)
    {
        CString shown;
        text.GetWindowText(shown);
        QWidget* label = text.m_hWnd;
        const QRect ink = QFontMetrics(label->font()).boundingRect(AfxToQt(shown));
        QRect place(QPoint(0, 0), ink.size());
        place.moveCenter(QRect(label->mapTo(box, QPoint(0, 0)), label->size()).center());
        return place;
    }
};

class AboutBoxAtScale1Test : public AboutBoxAtScaleTest {};
class AboutBoxAtScale2Test : public AboutBoxAtScaleTest {};

void AboutBoxAtScaleTest::CheckTheBoxKeepsItsTextsApart(double scale, const char* screenshot)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), scale) << "the suite's environment sets the scale";
    ASSERT_TRUE(Start({"/nodoc"}));
    bool bShown = false;
    responder.ExpectWindow([&](CWnd& window) {
        bShown = true;
        QWidget* box = window.m_hWnd;
        EXPECT_TRUE(box->windowFlags() & Qt::FramelessWindowHint) << "the box has no caption";
        EXPECT_EQ(box->size(), QSize(360, 140)) << "the box is the picture's size";
        auto* text = dynamic_cast<CMyStatic*>(window.GetDlgItem(CAboutDlg::IDC_VERSION_TEXT));
        ASSERT_NE(text, nullptr);
        CString shown;
        text->GetWindowText(shown);
        EXPECT_EQ(shown.Left(1), CString("V"));

        const QRect label(text->m_hWnd->mapTo(box, QPoint(0, 0)), text->m_hWnd->size());
        const QRect version = VersionTextRect(*text, box);
        EXPECT_TRUE(box->rect().contains(label));
        EXPECT_TRUE(label.contains(version)) << "the version fits its control";
        std::vector<std::pair<std::string, QRectF>> parts = PictureParts(box->size());
        EXPECT_EQ(parts.size(), 3u) << "the picture names its drawings";
        parts.emplace_back("version", QRectF(version));
        for (size_t i = 0; i < parts.size(); ++i) {
            // The waves run off the picture's sides; the texts stay inside.
            if (parts[i].first != "waves") {
                EXPECT_TRUE(QRectF(box->rect()).contains(parts[i].second)) << parts[i].first;
            }
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(parts[i].second.intersects(parts[j].second)) << parts[i].first << " and " << parts[j].first;
        }

        // Under the version the picture is its plain green: nothing of the
        // picture shows through the letters.
        text->m_hWnd->hide();
        const QImage plain = box->grab().toImage();
        text->m_hWnd->show();
        const double dpr = plain.devicePixelRatio();
        int nOther = 0;
        for (int y = static_cast<int>(version.top() * dpr); y < static_cast<int>(version.bottom() * dpr); ++y)
            for (int x = static_cast<int>(version.left() * dpr); x < static_cast<int>(version.right() * dpr); ++x)
                nOther += (plain.pixel(x, y) & 0xFFFFFF) != (kBandGreen & 0xFFFFFF) ? 1 : 0;
        EXPECT_EQ(nOther, 0) << "pixels other than the band's green under the version";
        EXPECT_TRUE(quorix_test::SaveScreenshot(box, screenshot));

        // A click on the box closes it.
        const QPointF at(version.center());
        QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    });
    ASSERT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixApp::ID_ABOUT), "");
    EXPECT_TRUE(bShown);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
}

TEST_F(AboutBoxAtScale1Test, TheVersionKeepsClearOfThePicturesLettering)
{
    CheckTheBoxKeepsItsTextsApart(1.0, "about-box-scale1.png");
}

TEST_F(AboutBoxAtScale2Test, TheVersionKeepsClearOfThePicturesLettering)
{
    CheckTheBoxKeepsItsTextsApart(2.0, "about-box-scale2.png");
}

} // namespace
