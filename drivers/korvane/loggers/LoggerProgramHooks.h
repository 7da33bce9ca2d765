#pragma once
// Replaceable steps of programming a logger's sensors: the second-generation
// program records of loggers with firmware 8.00 and later, made from the
// device-library entries of the channels' devices (this library's own
// builder, DevNodeV2ProgBuilder.h, is registered by every logger-family
// source unless another is), and the programming of a KS230 temperature
// string (KS230ProfileProgrammer.h, registered the same way). Tests
// register their own. While none is registered, the
// operations that need it fail with a message that says what is missing.

#include "comm/PelkProgRecords.h"

#include "platform/afx/AfxTypes.h"

#include <vector>

class C420maConfig;
class C420maConfigPtrArray;
class CKorvaneParmSrc;

class CV2ProgRecordBuilder {
public:
    virtual ~CV2ProgRecordBuilder() = default;

    // One sensor record, with its parameter records, per channel of the
    // list, in order. FALSE, the user told why, when a channel cannot be
    // programmed this way.
    virtual BOOL BuildFrom(const C420maConfigPtrArray& channels, std::vector<PelkV2SensRec>& records) = 0;
};

class CKS230StringProgrammer {
public:
    virtual ~CKS230StringProgrammer() = default;

    // Programs the string of a logger channel: entry is the channel of the
    // requested configuration, partner the source's own channel at the same
    // position (it receives the string as detected). The source's channel
    // is open. FALSE, the user told why, on failure.
    virtual BOOL ProgramKS230String(CKorvaneParmSrc& source, C420maConfig& entry, C420maConfig& partner) = 0;
};

// The registered hooks (nullptr unregisters). The caller keeps ownership.
void SetV2ProgRecordBuilder(CV2ProgRecordBuilder* pBuilder);
CV2ProgRecordBuilder* GetV2ProgRecordBuilder();
void SetKS230StringProgrammer(CKS230StringProgrammer* pProgrammer);
CKS230StringProgrammer* GetKS230StringProgrammer();
