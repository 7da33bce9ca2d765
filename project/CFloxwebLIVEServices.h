#pragma once
// What the project document needs of the FloxwebLIVE web data service: a
// client for one operation (registration, device setup, data upload) and
// the two dialogs of its commands, the account dialog and the post scope
// dialog. The data services implement it and register it at start-up;
// tests register their own. Until something is registered there is no
// client (every post fails) and every dialog is cancelled.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <memory>

class CBaseDataSrc;
class CQuorixDoc;

// One client object serves one operation of the document: it is made,
// given the three account strings, used and destroyed.
class CFloxwebLIVEClient {
public:
    virtual ~CFloxwebLIVEClient() = default;

    virtual void SetUserName(const CString& user) = 0;
    virtual void SetPassword(const CString& password) = 0;
    virtual void SetProjectUUID(const CString& uuid) = 0;
    // TRUE only when every device of the project was registered.
    virtual BOOL RegisterProject(CQuorixDoc& doc) = 0;
    // TRUE when the setup document of all devices was written and posted.
    virtual BOOL SetupDevices(CQuorixDoc& doc) = 0;
    // Posts the new data of one device (or of all when pDataSrc is null),
    // nPerRequest samples per document, from start (0: from each
    // parameter's post time) up to end (0: no end), parameter nParm (-1:
    // all). TRUE when every step succeeded and the user did not cancel.
    virtual BOOL FloxwebLIVE_DataUpload(CQuorixDoc& doc, int nPerRequest, CTime start, CTime end,
                                        CBaseDataSrc* pDataSrc, int nParm) = 0;
};

// The account dialog's four values.
struct CFloxwebLIVEAccount {
    CString strUser;
    CString strPassword;
    CString strProjectUUID;
    int bEnable = 0;
};

// What the post scope dialog leaves after OK: scope 0 (all data from the
// last automatic post) or 1 (the window below), the samples per request
// (0: the default), the window, the data-source index (-1: all devices)
// and the parameter index (-1: all parameters).
struct CFloxwebLIVEPostScope {
    int nScope = 0;
    int nAmount = 0;
    CTime from;
    CTime to;
    int nDevice = -1;
    int nParm = -1;
};

class CFloxwebLIVEServices {
public:
    virtual ~CFloxwebLIVEServices() = default;

    // A new client; null when no service is there to post to.
    virtual std::unique_ptr<CFloxwebLIVEClient> CreateClient() { return nullptr; }
    // The account dialog over the values, modal; TRUE on OK with the
    // values read back.
    virtual BOOL RunAccountDialog(CFloxwebLIVEAccount& /*account*/) { return FALSE; }
    // The post scope dialog of the project in web-data-service mode,
    // modal; TRUE on OK with the choice filled in.
    virtual BOOL RunPostScopeDialog(CQuorixDoc& /*doc*/, CFloxwebLIVEPostScope& /*scope*/) { return FALSE; }
};

// The registered services, else the default described above.
CFloxwebLIVEServices& GetFloxwebLIVEServices();
// Registers services (null restores the default); the caller keeps ownership.
void SetFloxwebLIVEServices(CFloxwebLIVEServices* pServices);
