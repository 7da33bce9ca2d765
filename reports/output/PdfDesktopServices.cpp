#include "reports/output/PdfDesktopServices.h"

#include "reports/output/ReportOutputMessage.h"
#include "widgets/DesktopOpener.h"

#include <QImage>
#include <QImageReader>

bool DecodePdfImage(const CString& path, const char* pszFormat, CPdfRgbImage& image, CString& error)
{
    // The format is forced: a file whose content is not what its name says
    // is refused instead of being read as whatever it is.
    QImageReader reader(QString::fromUtf8(path.GetString()), pszFormat);
    reader.setDecideFormatFromContent(false);
    const QImage decoded = reader.read();
    if (decoded.isNull()) {
        error.Format("%s", reader.errorString().toUtf8().constData());
        return false;
    }
    const QImage argb = decoded.convertToFormat(QImage::Format_ARGB32);
    image.width = argb.width();
    image.height = argb.height();
    image.rgb.clear();
    image.rgb.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < image.width; ++x) {
            const int alpha = qAlpha(row[x]);
            // Composed over white, so that transparency does not turn black.
            auto over = [alpha](int channel) {
                return static_cast<unsigned char>((channel * alpha + 255 * (255 - alpha)) / 255);
            };
            image.rgb.push_back(over(qRed(row[x])));
            image.rgb.push_back(over(qGreen(row[x])));
            image.rgb.push_back(over(qBlue(row[x])));
        }
    }
    return true;
}

bool OpenPdfInViewer(const CString& path, BOOL bInteractive)
{
    return OpenOutputOnDesktop(path, "a PDF viewer", bInteractive);
}

bool OpenOutputOnDesktop(const CString& path, const char* kind, BOOL bInteractive)
{
    CString text;
    text.Format("No program of the desktop opened '%s'.  The file is saved there: open it with %s.",
                path.GetString(), kind);
    // The desktop may answer after the command has returned: the user who
    // asked is told then. An unattended run logs it instead: a box would
    // hold up its schedule.
    auto tell = [text, bInteractive] { ReportOutputMessage(text, bInteractive, MB_OK | MB_ICONINFORMATION); };
    if (GetDesktopOpener().OpenWatched(LocalFileUrl(path.GetString()), tell))
        return true;
    tell();
    return false;
}
