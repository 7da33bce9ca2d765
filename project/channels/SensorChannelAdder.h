#pragma once
// The logger side of a sensor added to one of the maker's loggers: its
// parameters go into the logger's data source and its channel records into
// the logger's channel list, and the sensor node gets one parameter address
// per parameter it added. Which records a sensor takes, and which of its
// default parameters each record carries, follows from its device type (a
// plan); the records themselves come from the channel builders.
//
// An Add either lands whole or not at all: when a builder or the data
// source refuses part of it, the parameters, addresses and records this Add
// had already put in are taken out again, so the project is left as it was.

#include "platform/afx/AfxTypes.h"

#include <vector>

class C420maConfig;
class C420maConfigPtrArray;
class CBaseDataSrc;
class CKiv_DevLibNode;
class CKiv_DevNode;

class CSensorChannelAdder {
public:
    // Builds the record that carries default parameter k (or, for a record
    // of several parameters, the first of them); null when it cannot.
    using BuildFn = C420maConfig* (*)(const CKiv_DevLibNode& entry, int k);

    // One record: its builder and the run of default parameters it carries.
    struct RecordPlan {
        BuildFn build = nullptr;
        int nFirstParm = 0;
        int nParmCount = 0;
    };

    struct Plan {
        enum Kind {
            kRecords,     // the records below, in order
            kDerived,     // a calculation the program does: parameter 0 and no record
            kRefused,     // fits no row; nothing is said
            kUnsupported, // "Unsupported device type."
        };
        Kind kind = kUnsupported;
        std::vector<RecordPlan> records;
    };

    // The plan of a library entry (the sensor node's own copy).
    static Plan PlanFor(const CKiv_DevLibNode& entry);

    // nLoggerDataSrcIdx is the index of the logger's data source in the
    // document's list, for the parameter addresses.
    CSensorChannelAdder(int nLoggerDataSrcIdx, CBaseDataSrc& loggerDataSrc, CKiv_DevNode& node);

    // Plans and adds the sensor; FALSE (after "Unsupported device type."
    // where that is the reason) with everything taken back.
    BOOL AddSensorChannels();
    // Adds the sensor by a plan made elsewhere.
    BOOL Apply(const Plan& plan);

private:
    BOOL AddRecord(const RecordPlan& record);
    BOOL AddDerivedParm();
    // Adds default parameter k to the logger and its address to the node.
    BOOL AddParm(int k);
    C420maConfigPtrArray* Channels() const;
    // Takes out what this Add put in, newest first.
    void TakeBack();

    int m_nLoggerDataSrcIdx;
    CBaseDataSrc& m_loggerDataSrc;
    CKiv_DevNode& m_node;
    // What this Add put in so far, oldest first.
    std::vector<C420maConfig*> m_addedRecords;
    std::vector<int> m_addedParms;
};
