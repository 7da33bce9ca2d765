#include "platform/ui/ResourceStore.h"

#include "platform/afx/StringTable.h"
#include "platform/ui/QtBridge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <map>
#include <set>

namespace {

// A dialog file whose templates are parsed when one of them is first
// asked for: the program holds a great many and a start shows few.
struct PendingDialogFile {
    QString path;
    QByteArray text;
    std::vector<UINT> ids; // the templates the file gives the store
};

struct Store {
    std::set<QString> folders;
    std::map<UINT, CDialogTemplate> dialogs;
    std::vector<PendingDialogFile> pendingFiles;
    std::map<UINT, size_t> pendingDialogs;    // id -> its file in pendingFiles
    std::map<UINT, CString> dialogErrors;     // id -> why its file gave no templates
    std::map<UINT, CString> strings;
    std::map<UINT, CMenuTemplate> menus;
    std::map<UINT, CToolBarTemplate> toolbars;
    std::map<UINT, CCommandPictureName> commandPictures;
};

Store& TheStore()
{
    static Store store;
    return store;
}

class FolderLoader {
public:
    explicit FolderLoader(const QString& folder) : m_folder(folder) {}

    void Load()
    {
        ForEachFile("dialogs", [this](const QString& path, const QByteArray& text) { LoadDialogs(path, text); });
        ForEachFile("strings", [this](const QString& path, const QByteArray& text) { LoadStrings(path, text); });
        ForEachFile("menus", [this](const QString& path, const QByteArray& text) { LoadMenus(path, text); });
        ForEachFile("toolbars", [this](const QString& path, const QByteArray& text) { LoadToolBars(path, text); });
        ForEachFile("icons", [this](const QString& path, const QByteArray& text) { LoadCommandPictures(path, text); });
    }

    const QStringList& Errors() const { return m_errors; }

private:
    void ForEachFile(const QString& kind, const std::function<void(const QString&, const QByteArray&)>& load)
    {
        QDir dir(m_folder + "/" + kind);
        if (!dir.exists())
            return;
        const QStringList names = dir.entryList({"*.json"}, QDir::Files, QDir::Name);
        for (const QString& name : names) {
            const QString path = dir.filePath(name);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                m_errors << QString("%1: cannot be read").arg(path);
                continue;
            }
            load(path, file.readAll());
        }
    }

    bool ParseJson(const QString& path, const QByteArray& text, QJsonDocument& document)
    {
        QJsonParseError error;
        document = QJsonDocument::fromJson(text, &error);
        if (!document.isNull())
            return true;
        m_errors << QString("%1: not JSON: %2 at offset %3").arg(path, error.errorString()).arg(error.offset);
        return false;
    }

    // The file's dialog ids are read at once, so that a duplicate is found
    // now; the templates themselves wait for their first use. A file whose
    // ids cannot be read plainly is parsed now, for its error.
    void LoadDialogs(const QString& path, const QByteArray& text)
    {
        std::vector<UINT> ids;
        if (!ScanDialogTemplateIds(text, ids)) {
            ParseDialogsNow(path, text);
            return;
        }
        PendingDialogFile file{path, text, {}};
        const size_t nFile = TheStore().pendingFiles.size();
        for (UINT nID : ids) {
            if (IsDialogDefined(nID)) {
                m_errors << QString("%1: dialog %2 is defined twice").arg(path).arg(nID);
                continue;
            }
            TheStore().pendingDialogs.emplace(nID, nFile);
            file.ids.push_back(nID);
        }
        TheStore().pendingFiles.push_back(std::move(file));
    }

    void ParseDialogsNow(const QString& path, const QByteArray& text)
    {
        std::vector<CDialogTemplate> dialogs;
        CString error;
        if (!AfxParseDialogTemplates(CString(text.constData(), static_cast<int>(text.size())), dialogs, error)) {
            m_errors << QString("%1: %2").arg(path, AfxToQt(error));
            return;
        }
        for (CDialogTemplate& dialog : dialogs) {
            dialog.sourceFile = AfxFromQt(path);
            if (IsDialogDefined(dialog.nID)) {
                m_errors << QString("%1: dialog %2 is defined twice").arg(path).arg(dialog.nID);
                continue;
            }
            TheStore().dialogs.emplace(dialog.nID, std::move(dialog));
        }
    }

    static bool IsDialogDefined(UINT nID)
    {
        return TheStore().dialogs.count(nID) != 0 || TheStore().pendingDialogs.count(nID) != 0;
    }

    void LoadStrings(const QString& path, const QByteArray& text)
    {
        QJsonDocument document;
        if (!ParseJson(path, text, document))
            return;
        const QJsonValue list = document.object().value("strings");
        if (!list.isArray()) {
            m_errors << QString("%1: needs a \"strings\" array of [id, text] pairs").arg(path);
            return;
        }
        for (const QJsonValue& entry : list.toArray()) {
            const QJsonArray pair = entry.toArray();
            if (pair.size() != 2 || !pair[0].isDouble() || !pair[1].isString()) {
                m_errors << QString("%1: a string entry must be [id, \"text\"]").arg(path);
                continue;
            }
            const UINT id = static_cast<UINT>(pair[0].toInt());
            if (!TheStore().strings.emplace(id, AfxFromQt(pair[1].toString())).second)
                m_errors << QString("%1: string %2 is defined twice").arg(path).arg(id);
        }
    }

    bool ParseMenuItems(const QString& path, const QJsonValue& value, std::vector<CMenuItemTemplate>& items)
    {
        if (!value.isArray()) {
            m_errors << QString("%1: menu \"items\" must be an array").arg(path);
            return false;
        }
        for (const QJsonValue& entry : value.toArray()) {
            const QJsonObject object = entry.toObject();
            CMenuItemTemplate item;
            item.separator = object.value("separator").toBool(false);
            item.nID = static_cast<UINT>(object.value("id").toInt(0));
            item.text = AfxFromQt(object.value("text").toString());
            if (object.contains("items") && !ParseMenuItems(path, object.value("items"), item.items))
                return false;
            if (!item.separator && item.nID == 0 && !object.contains("items")) {
                m_errors << QString("%1: menu item \"%2\" has neither an id nor items").arg(path, AfxToQt(item.text));
                return false;
            }
            items.push_back(std::move(item));
        }
        return true;
    }

    void LoadMenus(const QString& path, const QByteArray& text)
    {
        QJsonDocument document;
        if (!ParseJson(path, text, document))
            return;
        const QJsonObject object = document.object();
        CMenuTemplate menu;
        menu.nID = static_cast<UINT>(object.value("id").toInt(0));
        if (menu.nID == 0) {
            m_errors << QString("%1: a menu needs a numeric \"id\"").arg(path);
            return;
        }
        if (!ParseMenuItems(path, object.value("items"), menu.items))
            return;
        if (!TheStore().menus.emplace(menu.nID, std::move(menu)).second)
            m_errors << QString("%1: menu %2 is defined twice").arg(path).arg(object.value("id").toInt());
    }

    void LoadToolBars(const QString& path, const QByteArray& text)
    {
        QJsonDocument document;
        if (!ParseJson(path, text, document))
            return;
        const QJsonObject object = document.object();
        CToolBarTemplate bar;
        bar.nID = static_cast<UINT>(object.value("id").toInt(0));
        if (bar.nID == 0 || !object.value("buttons").isArray()) {
            m_errors << QString("%1: a tool bar needs an \"id\" and a \"buttons\" array").arg(path);
            return;
        }
        for (const QJsonValue& button : object.value("buttons").toArray())
            bar.buttons.push_back(static_cast<UINT>(button.toInt(0)));
        if (!TheStore().toolbars.emplace(bar.nID, std::move(bar)).second)
            m_errors << QString("%1: tool bar %2 is defined twice").arg(path).arg(object.value("id").toInt());
    }

    // A picture file must lie in the icons folder itself and exist.
    void LoadCommandPictures(const QString& path, const QByteArray& text)
    {
        QJsonDocument document;
        if (!ParseJson(path, text, document))
            return;
        const QJsonValue list = document.object().value("icons");
        if (!list.isArray()) {
            m_errors << QString("%1: needs an \"icons\" array").arg(path);
            return;
        }
        const QDir folder = QFileInfo(path).dir();
        for (const QJsonValue& entry : list.toArray()) {
            const QJsonObject object = entry.toObject();
            const UINT nID = static_cast<UINT>(object.value("command").toInt(0));
            const QString theme = object.value("theme").toString();
            const QString file = object.value("file").toString();
            if (nID == 0 || theme.isEmpty() == file.isEmpty()) {
                m_errors << QString("%1: an icon needs a \"command\" and either a \"theme\" or a \"file\"").arg(path);
                continue;
            }
            CCommandPictureName picture;
            picture.themeName = AfxFromQt(theme);
            if (!file.isEmpty()) {
                if (file.contains(QLatin1Char('/')) || !folder.exists(file)) {
                    m_errors << QString("%1: command %2: no picture file \"%3\" beside it").arg(path).arg(nID).arg(file);
                    continue;
                }
                picture.file = AfxFromQt(folder.absoluteFilePath(file));
            }
            if (!TheStore().commandPictures.emplace(nID, picture).second)
                m_errors << QString("%1: the picture of command %2 is named twice").arg(path).arg(nID);
        }
    }

    QString m_folder;
    QStringList m_errors;
};

void InstallStringResolver()
{
    AfxSetStringResolver([](UINT nID) -> std::optional<std::string> {
        const CString* text = AfxFindResourceString(nID);
        if (text == nullptr)
            return std::nullopt;
        return text->GetStdString();
    });
}

} // namespace

BOOL AfxLoadResourceFolder(LPCTSTR lpszFolder, CString* pErrors)
{
    const QString folder = QFileInfo(AfxToQt(lpszFolder)).absoluteFilePath();
    if (!TheStore().folders.insert(folder).second)
        return TRUE;
    if (!QFileInfo(folder).isDir()) {
        if (pErrors != nullptr)
            *pErrors = AfxFromQt(QString("%1: no such resource folder").arg(folder));
        return FALSE;
    }
    FolderLoader loader(folder);
    loader.Load();
    InstallStringResolver();
    if (pErrors != nullptr)
        *pErrors = AfxFromQt(loader.Errors().join("\n"));
    return loader.Errors().isEmpty() ? TRUE : FALSE;
}

void AfxClearResources()
{
    TheStore() = Store();
    AfxSetStringResolver(nullptr);
}

namespace {

// Parses the file that holds dialog nID and stores the templates it gave
// the store; on failure each of them keeps the file's error instead.
void ParsePendingDialogFile(size_t nFile)
{
    Store& store = TheStore();
    PendingDialogFile& file = store.pendingFiles.at(nFile);
    for (UINT nID : file.ids)
        store.pendingDialogs.erase(nID);
    std::vector<CDialogTemplate> dialogs;
    CString error;
    if (!AfxParseDialogTemplates(CString(file.text.constData(), static_cast<int>(file.text.size())), dialogs, error)) {
        const CString message = AfxFromQt(QString("%1: %2").arg(file.path, AfxToQt(error)));
        for (UINT nID : file.ids)
            store.dialogErrors[nID] = message;
    } else {
        for (CDialogTemplate& dialog : dialogs) {
            if (std::find(file.ids.begin(), file.ids.end(), dialog.nID) == file.ids.end())
                continue; // refused as a duplicate when the folder was loaded
            dialog.sourceFile = AfxFromQt(file.path);
            store.dialogs.emplace(dialog.nID, std::move(dialog));
        }
    }
    file.text.clear();
    file.ids.clear();
}

} // namespace

const CDialogTemplate* AfxFindDialogTemplate(UINT nID)
{
    auto pending = TheStore().pendingDialogs.find(nID);
    if (pending != TheStore().pendingDialogs.end())
        ParsePendingDialogFile(pending->second);
    auto it = TheStore().dialogs.find(nID);
    return it != TheStore().dialogs.end() ? &it->second : nullptr;
}

CString AfxDialogTemplateError(UINT nID)
{
    auto it = TheStore().dialogErrors.find(nID);
    return it != TheStore().dialogErrors.end() ? it->second : CString();
}

const CMenuTemplate* AfxFindMenuTemplate(UINT nID)
{
    auto it = TheStore().menus.find(nID);
    return it != TheStore().menus.end() ? &it->second : nullptr;
}

const CToolBarTemplate* AfxFindToolBarTemplate(UINT nID)
{
    auto it = TheStore().toolbars.find(nID);
    return it != TheStore().toolbars.end() ? &it->second : nullptr;
}

CString AfxFindBitmapFile(UINT nID)
{
    for (const QString& folder : TheStore().folders) {
        for (const char* extension : {".png", ".bmp", ".svg"}) {
            const QString path = QString("%1/bitmaps/%2%3").arg(folder).arg(nID).arg(QLatin1String(extension));
            if (QFileInfo::exists(path))
                return AfxFromQt(path);
        }
    }
    return CString();
}

CString AfxFindNamedBitmapFile(LPCTSTR lpszName)
{
    const QString name = AfxToQt(lpszName);
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1String("..")))
        return CString();
    for (const QString& folder : TheStore().folders) {
        for (const char* extension : {".png", ".bmp"}) {
            const QString path = QString("%1/bitmaps/%2%3").arg(folder, name, QLatin1String(extension));
            if (QFileInfo::exists(path))
                return AfxFromQt(path);
        }
    }
    return CString();
}

CCommandPictureName AfxFindCommandPictureName(UINT nID)
{
    auto it = TheStore().commandPictures.find(nID);
    return it != TheStore().commandPictures.end() ? it->second : CCommandPictureName();
}

const CString* AfxFindResourceString(UINT nID)
{
    auto it = TheStore().strings.find(nID);
    return it != TheStore().strings.end() ? &it->second : nullptr;
}
