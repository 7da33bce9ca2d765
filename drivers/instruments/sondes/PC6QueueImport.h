#pragma once
// The import of a sonde's PC6000 file into a source's sample queues, as the
// unattended sondes' interrogations use it: records later than the last
// sample time, one sample per parameter computed from the file's channels,
// resumable where a full queue stopped it.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

class CBaseParmSrc;
class CPC6File;

struct CPC6QueueImport {
    // The source's error code when a parameter has no queue.
    int nNoQueueError = 0;
    // The record to start with; afterwards the record the import stopped
    // in (a full queue) or the last one read.
    int nNextRecord = 0;
    // Samples after this time are imported; it follows the pushed samples.
    CTime last;
};

// Imports the file at the path. The source's error code is cleared first
// and says why the import stopped: 11 (a full queue, resumable), the
// no-queue code, or 19 when the file cannot be read. The calculations of
// the parameters from the file's channels are made once, when the source
// has none. TRUE when the last push succeeded; FALSE with error code 0
// when nothing was newer.
BOOL ImportPC6IntoLogQueues(CBaseParmSrc& source, LPCTSTR path, CPC6QueueImport& import);
