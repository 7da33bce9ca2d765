#pragma once
// A data source of a sensor's own: a sensor wired to the PC, or a serial
// sensor reached through a logger's port, is read by itself. The device is
// created and detected through the project document over the sensor node's
// current port settings and connection chain, with a progress box in those
// port settings while it runs. The caller appends the data source to the
// document's list; its index there is the sensor node's data-source id.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

#include <memory>

class CBaseDataSrc;
class CCreateDevContext;
class CKiv_DevNode;
class CObject;
class CQuorixDoc;
class CWnd;

class CSensorDataSrcMaker {
public:
    // The ring every parameter of a new sensor data source keeps.
    static constexpr int kRingSize = 100;

    // pParent owns the progress boxes' windows.
    CSensorDataSrcMaker(CQuorixDoc& doc, CWnd* pParent);

    // The new data source of the node, named name; null after a message
    // when the device kind is not one a sensor can be, or when creation or
    // the parameter list failed.
    CBaseDataSrc* CreateSensorDataSrc(int nParentIndex, CKiv_DevNode& node, BOOL bLogToPC, const CString& name);

    // The device type a sensor's data source is created as, from its
    // library NID; FALSE for a device kind that no sensor data source is
    // made for.
    static BOOL CreationDevType(DWORD dwNID, DWORD& dwDevType);

    // For a kind whose parameters cannot be detected, asks the user to pick
    // them (the new device's parameter selection), kept for FillContext;
    // FALSE when the user cancelled or picked none. TRUE at once for every
    // other kind.
    BOOL PickParms(DWORD dwNID);

    // Fills the context for the node; FALSE for a device kind that no
    // sensor data source is made for. A kind whose creation takes a device
    // configuration the sensor's sheet does not edit gets the one the
    // new-device wizard's page starts with, kept here for the creation.
    BOOL FillContext(CCreateDevContext& context, int nParentIndex, CKiv_DevNode& node, BOOL bLogToPC,
                     const CString& name);

    ~CSensorDataSrcMaker();

private:
    CQuorixDoc& m_doc;
    CWnd* m_pParent;
    std::unique_ptr<CObject> m_pDefaultConfig;
    CDWordArray m_PickedNIDs;
};
