#pragma once
// What a new instrument is created with before anybody has edited it: the
// device type its data source is made as, and the configuration its device
// page in the new-device wizard starts from. The wizard's pages start from
// these; a sensor wired straight to the computer, whose setup sheet has no
// such page, is created with them.

#include "datasrc/NewDevTypes.h"
#include "platform/afx/AfxTypes.h"

#include <memory>

class C420maConfigPtrArray;
class CObject;

// The configuration classes a device page edits.
enum class NewDevConfigKind {
    kNone,
    kKorvane,  // the Orra and KS230 pages
    kOrra630,  // the Orra page of the Orra630: also its probe count
    kPCLog,    // the PC-logging and ISCO pages
    kKalesto,  // the Kalesto page's level channel
    kSontek,   // the SonTek page
    kRaymarine,
    kSentex,   // the Sentex page, also used by the Inficon
    kInsitu,   // the Troll 9000 page
    kNanoQ,    // the nano-Q page: the settings detection fills in
    kManParm,  // the manual parameter page: the parameters the user picks
};

// The OTT Kalesto's level channel: its parameter and channel type.
constexpr DWORD kKalestoLevelNID = 0x3C0001;
constexpr int kKalestoChannelType = 2;
// The Orra630's probes until the user says otherwise.
constexpr int kOrra630DefaultProbes = 1;
// Where a Sentex posts its results until the user says otherwise.
constexpr const char* kSentexDefaultURL = "ftp.floxweb.example";

// NewDevCreationType: the device type a wizard type's data source is made
// as (datasrc/NewDevTypes.h).

// Appends the Kalesto page's one level channel, as it starts.
void AddKalestoLevelChannel(C420maConfigPtrArray& channels);

// A configuration of the kind as its page starts; null for kNone.
std::unique_ptr<CObject> MakeNewDevDefaultConfig(NewDevConfigKind kind);
