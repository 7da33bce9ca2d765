// The menus the program ships: an ampersand in an item's text marks the
// next letter as its key, so one shown as itself is written twice; a
// single one before a space or at the end would swallow itself and key the
// item on a space.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The texts of the items below node, with their menu's path for messages.
void CollectTexts(const QJsonValue& node, const QString& where, std::vector<std::pair<QString, QString>>& texts)
{
    if (node.isArray()) {
        for (const QJsonValue& item : node.toArray())
            CollectTexts(item, where, texts);
        return;
    }
    const QJsonObject object = node.toObject();
    const QString text = object.value("text").toString();
    if (!text.isEmpty())
        texts.emplace_back(where, text);
    if (object.contains("items"))
        CollectTexts(object.value("items"), where + " > " + text, texts);
}

// The first ampersand that keys nothing but a space or the text's end.
bool HasStrayAmpersand(const QString& text)
{
    const QString shown = text.section('\t', 0, 0);
    for (int i = 0; i < shown.size(); ++i) {
        if (shown[i] != '&')
            continue;
        if (i + 1 < shown.size() && shown[i + 1] == '&') {
            ++i;
            continue;
        }
        if (i + 1 == shown.size() || shown[i + 1].isSpace())
            return true;
    }
    return false;
}

TEST(MenuTemplateFilesTest, NoShippedItemKeysOnASpace)
{
    EXPECT_TRUE(HasStrayAmpersand("Export & launch Excel"));
    EXPECT_TRUE(HasStrayAmpersand("Save &"));
    EXPECT_FALSE(HasStrayAmpersand("Export && launch Excel"));
    EXPECT_FALSE(HasStrayAmpersand("&Open Project...\tCtrl+O"));

    const QDir folder(QUORIX_SOURCE_DIR "/resources/menus");
    const QStringList names = folder.entryList({"*.json"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        QJsonParseError error;
        const QJsonDocument menu = QJsonDocument::fromJson(file.readAll(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << name.toStdString();
        std::vector<std::pair<QString, QString>> texts;
        CollectTexts(menu.isArray() ? QJsonValue(menu.array()) : QJsonValue(menu.object()), name, texts);
        EXPECT_FALSE(texts.empty()) << name.toStdString();
        for (const auto& [where, text] : texts)
            EXPECT_FALSE(HasStrayAmpersand(text)) << where.toStdString() << ": " << text.toStdString();
    }
}

} // namespace
