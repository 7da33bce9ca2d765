// make_devlib_pictures <device library XML> <folder>: draws the picture of
// every device the library names (its thumbnail and full image; a
// calculated parameter's annotated image too) and the generic picture that
// a device without one shows, as BMP files in folder. The pictures are
// simple drawings of the device's kind with its model name: enough for a
// user to tell a logger from a sensor or a calculation at a glance.

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kPictureSize = 96;
const char* const kGenericPicture = "generic.bmp";

enum class Kind { Logger, Sensor, Calculation, Generic };

struct Picture {
    Kind kind = Kind::Generic;
    QString label;
    bool annotated = false;
};

Kind KindOf(const QString& category, const QString& type)
{
    if (type == "datalogger" || type == "slavepelk")
        return Kind::Logger;
    if (type.startsWith("calc"))
        return Kind::Calculation;
    if (category.isEmpty() && type.isEmpty())
        return Kind::Generic;
    return Kind::Sensor;
}

// The name with the suffix before its extension, as the calculated
// parameter page asks for its annotated picture.
QString WithSuffix(const QString& name, const QString& suffix)
{
    const int dot = name.lastIndexOf('.');
    return dot > 0 ? name.left(dot) + "_" + suffix + name.mid(dot) : suffix + "_" + name;
}

// Every picture the library names, by file name; the first device that
// names one gives it its look.
bool ReadLibrary(const QString& path, std::map<QString, Picture>& pictures)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    QXmlStreamReader xml(&file);
    QString category;
    QString type;
    QString model;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("DevID")) {
            category = attributes.value("Cat").toString();
            type = attributes.value("Type").toString();
            model = attributes.value("Model").toString();
            if (model.isEmpty())
                model = attributes.value("Name").toString();
        } else if (xml.name() == QLatin1String("Doc")) {
            const Kind kind = KindOf(category, type);
            for (const char* attribute : {"ThumbImg", "FullImg"}) {
                const QString name = attributes.value(attribute).toString();
                if (name.isEmpty())
                    continue;
                pictures.emplace(name, Picture{kind, model, false});
                if (kind == Kind::Calculation && QLatin1String(attribute) == QLatin1String("FullImg"))
                    pictures.emplace(WithSuffix(name, "annotate"), Picture{kind, model, true});
            }
        }
    }
    if (xml.hasError()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(xml.errorString()));
        return false;
    }
    pictures.emplace(kGenericPicture, Picture{Kind::Generic, "Device", false});
    return true;
}

void DrawLogger(QPainter& painter)
{
    painter.setBrush(QColor(0xD8, 0xDC, 0xE0));
    painter.drawRoundedRect(QRectF(18, 10, 60, 50), 6, 6);
    painter.setBrush(QColor(0x9C, 0xC8, 0x8C));
    painter.drawRect(QRectF(28, 18, 40, 16));
    painter.setBrush(QColor(0x40, 0x40, 0x40));
    for (int i = 0; i < 3; ++i)
        painter.drawEllipse(QRectF(28 + i * 15, 44, 8, 8));
}

void DrawSensor(QPainter& painter)
{
    QPainterPath cable;
    cable.moveTo(48, 4);
    cable.cubicTo(30, 10, 66, 16, 48, 22);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(cable);
    painter.setBrush(QColor(0x3A, 0x6E, 0xA5));
    painter.drawRoundedRect(QRectF(38, 22, 20, 34), 4, 4);
    painter.setBrush(QColor(0xB0, 0xB8, 0xC0));
    painter.drawRect(QRectF(40, 56, 16, 6));
}

void DrawCalculation(QPainter& painter, bool annotated)
{
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(24, 8, 48, 54));
    QFont font = painter.font();
    font.setItalic(true);
    font.setPixelSize(16);
    painter.setFont(font);
    painter.drawText(QRectF(24, 8, 48, annotated ? 30 : 54), Qt::AlignCenter, "f(x)");
    if (annotated) {
        font.setPixelSize(10);
        font.setItalic(false);
        painter.setFont(font);
        painter.drawText(QRectF(24, 36, 48, 24), Qt::AlignCenter, "x \u2192 y");
    }
}

void DrawGeneric(QPainter& painter)
{
    painter.setBrush(QColor(0xE8, 0xE8, 0xE8));
    painter.drawRect(QRectF(26, 14, 44, 44));
    QFont font = painter.font();
    font.setPixelSize(24);
    painter.setFont(font);
    painter.drawText(QRectF(26, 14, 44, 44), Qt::AlignCenter, "?");
}

QImage Draw(const Picture& picture)
{
    QImage image(kPictureSize, kPictureSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
    switch (picture.kind) {
    case Kind::Logger:
        DrawLogger(painter);
        break;
    case Kind::Sensor:
        DrawSensor(painter);
        break;
    case Kind::Calculation:
        DrawCalculation(painter, picture.annotated);
        break;
    case Kind::Generic:
        DrawGeneric(painter);
        break;
    }
    QFont font = painter.font();
    font.setItalic(false);
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(2, 64, kPictureSize - 4, kPictureSize - 66), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     picture.label);
    return image;
}

bool Save(const QImage& image, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "BMP") || !file.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <device library XML> <folder>\n", argv[0]);
        return 2;
    }
    // Drawing text needs the font machinery, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    std::map<QString, Picture> pictures;
    if (!ReadLibrary(QString::fromLocal8Bit(argv[1]), pictures))
        return 1;
    const QString folder = QString::fromLocal8Bit(argv[2]);
    int failures = 0;
    for (const auto& [name, picture] : pictures) {
        // The pictures lie in the library's own folder.
        if (name.contains('/') || name.contains('\\')) {
            std::fprintf(stderr, "picture name outside the folder: %s\n", qPrintable(name));
            ++failures;
            continue;
        }
        if (!Save(Draw(picture), folder + "/" + name))
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
