#include "widgets/COnDemandModule.h"

#include "platform/ui/QtBridge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>

COnDemandModule::COnDemandModule(const char* fileName, const char* iid) : m_fileName(fileName), m_iid(iid)
{
}

CString COnDemandModule::ModuleFolder()
{
    const QByteArray folder = qgetenv("QUORIX_MODULE_DIR");
    if (!folder.isEmpty())
        return CString(folder.constData());
    const QString besideProgram = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(QUORIX_MODULES_FROM_BIN);
    return AfxFromQt(QDir::cleanPath(besideProgram));
}

CString COnDemandModule::GetPath() const
{
    return ModuleFolder() + "/" + m_fileName;
}

bool COnDemandModule::Fail(const CString& path, const CString& reason)
{
    m_error.Format("The module '%s' could not be loaded: %s.", path.GetString(), reason.GetString());
    return false;
}

QObject* COnDemandModule::Instance()
{
    // The module of the folder named now: a test may name another folder
    // after a module was loaded from the first.
    const CString path = GetPath();
    if (m_pInstance != nullptr && path == m_loadedPath)
        return m_pInstance;
    m_pInstance = nullptr;
    const QString file = AfxToQt(path);
    if (!QFileInfo::exists(file)) {
        Fail(path, "the file does not exist");
        return nullptr;
    }
    // The loader object may go: a loaded plugin stays loaded for the process.
    QPluginLoader loader(file);
    // The interface id carries its version; a module of another version is
    // refused before any of its code runs.
    const QString iid = loader.metaData().value(QLatin1String("IID")).toString();
    if (iid.isEmpty()) {
        Fail(path, AfxFromQt(loader.errorString().isEmpty() ? QStringLiteral("it is not a module of this program")
                                                              : loader.errorString()));
        return nullptr;
    }
    if (iid != QLatin1String(m_iid)) {
        CString reason;
        reason.Format("it is of another version (%s; this program needs %s)", AfxFromQt(iid).GetString(), m_iid);
        Fail(path, reason);
        return nullptr;
    }
    QObject* instance = loader.instance();
    if (instance == nullptr) {
        Fail(path, AfxFromQt(loader.errorString()));
        return nullptr;
    }
    m_pInstance = instance;
    m_loadedPath = path;
    m_error.Empty();
    return m_pInstance;
}
