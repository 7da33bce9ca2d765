#pragma once
// The program's data service: one topic per device (data source) of the
// open project, one item per parameter holding its newest reading as text.
// The main frame creates the server; a project takes it when it opens,
// builds its topics and publishes each device's readings after new data
// were stored; a closing project hands it back for the next one.
//
// Topics are built for the devices at their positions; when the project's
// devices change (added, removed, renamed, reordered, parameters edited)
// the owner builds them again (FollowDevices), so that an update never
// lands on another device's topic.

#include "platform/afx/CPtrArray.h"
#include "services/CDDEServer.h"

#include <vector>

class CBaseDataSrc;

class CQPRDDEItem : public CDDEStringItem {
    DECLARE_DYNCREATE(CQPRDDEItem)
public:
    CQPRDDEItem() = default;
    // A poked text stands as the value until the next update.
    void OnPoke() override {}
};

class CQPRDDEItemPtrArray : public CPtrArray {
public:
    ~CQPRDDEItemPtrArray() override { RemoveAll(); }
    // Deletes every item, last first, and empties the array.
    void RemoveAll();
};

class CQPRDDETopic : public CDDETopic {
    DECLARE_DYNCREATE(CQPRDDETopic)
public:
    CQPRDDETopic() = default;
    BOOL Create(LPCTSTR name) override { return CDDETopic::Create(name); }
    // Commands are taken and ignored.
    BOOL Exec(const void* /*pData*/, DWORD /*dwSize*/) override { return TRUE; }

    CQPRDDEItem* AddParmItem(LPCTSTR name);
    // The item of parameter i; null beyond the end.
    CQPRDDEItem* GetItem(int i) const;
    int GetItemCount() const { return m_Items.GetSize(); }

private:
    CQPRDDEItemPtrArray m_Items;
};

class CQPRDDETopicPtrArray : public CPtrArray {
public:
    ~CQPRDDETopicPtrArray() override { RemoveAll(); }
    void RemoveAll();
};

class CQPRDDEServer : public CDDEServer {
    DECLARE_DYNAMIC(CQPRDDEServer)
public:
    CQPRDDEServer() = default;
    ~CQPRDDEServer() override;

    BOOL OnCreate() override { return TRUE; }
    // The status texts are not shown.
    void Status(LPCTSTR /*text*/) override {}
    using CDDEServer::Status;

    void AddDeviceTopic(int nPosition, CBaseDataSrc* pDataSrc);
    void UpdateDeviceTopic(int nPosition, CBaseDataSrc* pDataSrc);
    CQPRDDETopic* CreateTopic(LPCTSTR name);
    // The topic of the device at the position; null beyond the end.
    CQPRDDETopic* GetTopic(int nPosition) const;
    int GetTopicCount() const { return m_DeviceTopics.GetSize(); }
    BOOL IsTopicsBuilt() const { return m_bTopicsBuilt; }

    // Drops every device topic, leaving the System topic: the server is
    // then ready for the next project.
    void RemoveDeviceTopics();
    // Builds the device topics again when they no longer stand for these
    // devices in this order; TRUE when it rebuilt them.
    BOOL FollowDevices(const std::vector<CBaseDataSrc*>& devices);

private:
    // What the topics were built from, to see when the devices change.
    struct BuiltDevice {
        const CBaseDataSrc* pDataSrc = nullptr;
        CString name;
        std::vector<CString> parms;
    };
    static BuiltDevice Describe(const CBaseDataSrc* pDataSrc);
    static bool SameDevice(const BuiltDevice& a, const BuiltDevice& b);

    CQPRDDETopicPtrArray m_DeviceTopics;
    BOOL m_bTopicsBuilt = FALSE;
    std::vector<BuiltDevice> m_Built;
};
