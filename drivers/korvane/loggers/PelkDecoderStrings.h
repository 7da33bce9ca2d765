#pragma once
// String-table texts that the logger's channel decoders write to the
// diagnostic output. Each id keeps its text here too, so that the decoders
// speak the same words when no string table is installed (tools, tests).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

enum PelkDecoderStringId : UINT {
    IDS_UNABLE_TO_CREATE_DATA_DIR = 62487, // "Unable to create data directory '%s'"
};

// The text of a string id: from the installed string table when it knows
// the id, else the decoders' own copy; empty for an id they do not know.
CString LoadPelkDecoderString(UINT nID);
