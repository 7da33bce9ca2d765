// The device picker's picture list with bitmap files read through bitmap
// file objects and metafiles played through metafile objects, as the
// program registers them at start-up.

#include "graphics/drawing/CDIBListPicture.h"
#include "graphics/drawing/CMetaListPicture.h"

#include "platform/ui/CStdCtrls.h"
#include "platform/ui/ScriptedResponder.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/Screenshot.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A 2 x 2 24-bit bitmap: red, green on the top row; blue, white below.
QByteArray TwoByTwo()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace

class DevicePicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        RegisterBitmapPictures();
        RegisterMetafilePictures();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(host.Create(nullptr, "Pictures", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        // Two list boxes of the window, as a dialog holds them.
        for (UINT nID : {963u, 964u}) {
            CListBox list;
            ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 300, 100), &host, nID));
            list.Detach();
        }
    }
    void TearDown() override
    {
        SetBitmapPictureLoader(nullptr);
        SetMetafilePictureLoader(nullptr);
        host.DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::string Write(const char* name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path.toStdString();
    }

    QTemporaryDir folder;
    CScriptedResponder responder;
    CWnd host;
};

// A bitmap picture fills its thumbnail; files that are no bitmap add no
// item, nor does a bitmap in a list of metafile pictures.
TEST_F(DevicePicturesTest, BitmapPicturesFillTheirThumbnails)
{
    CImageListBox pictures;
    const CThumbnailDim dim{40, 40, 2, 2};
    ASSERT_TRUE(pictures.AttachToDialog(963, &host, dim, TRUE));
    const std::string good = Write("k1.bmp", TwoByTwo());
    const std::string bad = Write("k2.bmp", QByteArray("BM not a bitmap"));
    EXPECT_EQ(pictures.AddPicture(good.c_str()), 0);
    EXPECT_EQ(pictures.AddPicture(bad.c_str()), CImageListBox::kPictureNotLoaded);
    EXPECT_EQ(pictures.AddPicture(folder.filePath("missing.bmp").toUtf8().constData()), CImageListBox::kPictureNotLoaded);
    EXPECT_EQ(pictures.GetCount(), 1);
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Fail loading bitmap."});

    QImage item(dim.ItemWidth(), dim.ItemHeight(), QImage::Format_RGB32);
    item.fill(Qt::black);
    QPainter painter(&item);
    pictures.DrawPicture(painter, 0, QRect(0, 0, dim.ItemWidth(), dim.ItemHeight()), FALSE);
    painter.end();
    item.save(quorix_test::ScreenshotPath("device-picture.png"));
    // Each bitmap pixel covers a quarter of the thumbnail, corners included.
    const int left = dim.nMarginX, top = dim.nMarginY, right = left + dim.nWidth - 1, bottom = top + dim.nHeight - 1;
    EXPECT_EQ(item.pixelColor(left, top), QColor(255, 0, 0));
    EXPECT_EQ(item.pixelColor(right, top), QColor(0, 255, 0));
    EXPECT_EQ(item.pixelColor(left, bottom), QColor(0, 0, 255));
    EXPECT_EQ(item.pixelColor(right - 5, bottom - 5), QColor(255, 255, 255));
    EXPECT_EQ(item.pixelColor(left + 19, top + 19), QColor(255, 0, 0));
    EXPECT_EQ(item.pixelColor(left + 20, top + 20), QColor(255, 255, 255));

    CImageListBox metafiles;
    ASSERT_TRUE(metafiles.AttachToDialog(964, &host, dim, FALSE));
    EXPECT_EQ(metafiles.AddPicture(good.c_str()), CImageListBox::kPictureNotLoaded);
}

// Metafile pictures, enhanced and old-style (written with libUEMF by the
// tests' writer, a filled rectangle over the middle half), play into their
// thumbnails; a bitmap or a cut-short metafile adds no item.
TEST_F(DevicePicturesTest, MetafilePicturesPlayIntoTheirThumbnails)
{
    CImageListBox pictures;
    const CThumbnailDim dim{40, 40, 2, 2};
    ASSERT_TRUE(pictures.AttachToDialog(964, &host, dim, FALSE));
    struct Case {
        const char* kind;
        const char* name;
        QColor fill;
    };
    const Case cases[] = {
        {"emf", "k1.emf", QColor(255, 0, 0)},
        {"wmf", "k2.wmf", QColor(0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.filePath(c.name).toStdString();
        const std::string command = std::string(QUORIX_METAFILE_WRITER) + " " + c.kind + " '" + path + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const int nIndex = pictures.AddPicture(path.c_str());
        ASSERT_GE(nIndex, 0);

        QImage item(dim.ItemWidth(), dim.ItemHeight(), QImage::Format_RGB32);
        item.fill(Qt::white);
        QPainter painter(&item);
        pictures.DrawPicture(painter, nIndex, QRect(0, 0, dim.ItemWidth(), dim.ItemHeight()), FALSE);
        painter.end();
        item.save(quorix_test::ScreenshotPath((std::string("device-picture-") + c.kind + ".png").c_str()));
        const int centre = dim.nMarginX + dim.nWidth / 2;
        EXPECT_EQ(item.pixelColor(centre, centre), c.fill);
        EXPECT_NE(item.pixelColor(dim.nMarginX + 3, dim.nMarginY + 3), c.fill);
        EXPECT_NE(item.pixelColor(dim.nMarginX + dim.nWidth - 4, dim.nMarginY + dim.nHeight - 4), c.fill);
    }
    EXPECT_EQ(pictures.GetCount(), 2);

    QFile whole(folder.filePath("k1.emf"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray emf = whole.readAll();
    EXPECT_EQ(pictures.AddPicture(Write("short.emf", emf.left(emf.size() / 2)).c_str()),
              CImageListBox::kPictureNotLoaded);
    EXPECT_EQ(pictures.AddPicture(Write("k3.bmp", TwoByTwo()).c_str()), CImageListBox::kPictureNotLoaded);
    EXPECT_EQ(pictures.GetCount(), 2);
}
