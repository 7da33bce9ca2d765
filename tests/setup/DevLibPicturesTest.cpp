// Every picture the shipped device library names is in the program's
// device library folder and shows: a device chosen in the wizards never
// falls back to the no-picture image for a file the library promises.

#include "core/ProgramPaths.h"
#include "platform/ui/CBitmap.h"
#include "setup/DevLibDocumentPath.h"
#include "setup/DevLibPicture.h"
#include "tests/core/CoreTestShell.h"

#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::set<std::string> NamedPictures(const QString& library)
{
    std::set<std::string> names;
    QFile file(library);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << library.toStdString();
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Doc")) {
            for (const char* attribute : {"ThumbImg", "FullImg"}) {
                const QString name = xml.attributes().value(attribute).toString();
                if (!name.isEmpty())
                    names.insert(name.toStdString());
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return names;
}

TEST(DevLibPicturesTest, EveryNamedPictureIsShippedAndShows)
{
    CCoreTestShell shell;
    const std::set<std::string> names = NamedPictures(QUORIX_BIN_DIR "/DEVLIB/_DEVLIB.XML");
    ASSERT_GT(names.size(), 100u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const CString path = DevLibFilePath(name.c_str());
        ASSERT_FALSE(path.IsEmpty());
        EXPECT_TRUE(FileExists(path)) << path.GetString();
        shell.diag.clear();
        CBitmap picture;
        LoadDevLibPicture(name.c_str(), picture);
        EXPECT_FALSE(picture.Image().isNull());
        EXPECT_EQ(shell.diag.find("does not exist"), std::string::npos) << shell.diag;
    }
}

} // namespace
