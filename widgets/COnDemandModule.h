#pragma once
// A part of the program built as a module of its own (a Qt plugin), loaded
// when a window first needs it instead of when the program starts: the
// libraries only such windows use (the browser engine, multimedia) then cost
// the start nothing. The module is looked for in the modules folder beside
// the program (the same relative place in the build tree and in an installed
// tree); QUORIX_MODULE_DIR in the environment names another folder.
//
// A module that cannot be loaded (missing, damaged, of another version) is
// no failure of the program: the window that needed it says why and the
// program goes on. A later request tries again, as does a request after the
// modules folder was changed.

#include "platform/afx/CString.h"

#include <QtPlugin>

class QObject;

class COnDemandModule {
public:
    // fileName: the module's file in the modules folder; iid: the interface
    // (with its version) the module's entry object must implement.
    COnDemandModule(const char* fileName, const char* iid);

    // The module's entry object, loading the module on the first call; null
    // when it cannot be loaded, GetError() then says why.
    QObject* Instance();
    template <class T> T* Interface() { return qobject_cast<T*>(Instance()); }

    // Why the last load failed: the module's path and the reason.
    const CString& GetError() const { return m_error; }
    // The full path the module is loaded from.
    CString GetPath() const;

    // The folder modules are loaded from.
    static CString ModuleFolder();

private:
    bool Fail(const CString& path, const CString& reason);

    const char* m_fileName;
    const char* m_iid;
    QObject* m_pInstance = nullptr;
    CString m_loadedPath;
    CString m_error;
};
