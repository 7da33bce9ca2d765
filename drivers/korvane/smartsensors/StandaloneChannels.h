#pragma once
// The channel list of the stand-alone sensor sources: one entry (CKVParm)
// per channel the device reports, holding the device NID, the project NID
// chosen for it and a unit id of 1 when the channel is in use, 0 when not.
// The source's parameters are the channels in use, in channel order.

#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"

class CParmDataPtrArray;

// What building a source's parameter list made of the project's NIDs.
enum class EChannelMatch {
    // Nothing to build: no project NID, or more than the device has. The
    // source keeps no parameter and the build counts as done.
    Empty,
    Matched,
    // A project NID found no channel ("ID not found in device.", "input NID
    // array incorrectly ordered.", shown in the debug message box).
    Failed,
};

// Enters one channel per device NID and puts in use, for each project NID
// in order, the next channel of its group after the last one matched; the
// project NIDs must come in channel order.
EChannelMatch MatchChannels(const CDWordArray& devNIDs, const CDWordArray& projectNIDs, CKVParmPtrArray& channels);

// One cache with the ring capacity per channel in use, named by the
// channel's project NID. FALSE, and no cache, when the library does not
// know a channel's NIDs ("buildParmList() - Bad parameter ID: %lu." with the
// project NID at that position).
BOOL BuildChannelCaches(const CKVParmPtrArray& channels, const CDWordArray& projectNIDs, int nRingCapacity,
                        CParmDataPtrArray& caches);

// A source's whole build of its parameter list: the caches are emptied,
// the channels matched, then a cache made per channel in use. TRUE when
// there was nothing to build.
BOOL BuildChannelParmList(const CDWordArray& devNIDs, const CDWordArray& projectNIDs, int nRingCapacity,
                          CKVParmPtrArray& channels, CParmDataPtrArray& caches);

// The parameter index of channel nChannel (its position among the channels
// in use); -1 when the channel is not in use or not in the list.
int ParmIndexOfChannel(const CKVParmPtrArray& channels, int nChannel);

// The project NID of every channel (in use or not) and the unit ids.
int ChannelNIDs(const CKVParmPtrArray& channels, CDWordArray& nids);
int ChannelUnits(const CKVParmPtrArray& channels, CWordArray& units);
