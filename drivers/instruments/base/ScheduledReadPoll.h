#pragma once
// The poll-and-log of the sources whose one way of reading is the
// scheduled read (one sample per parameter appended at a time): the
// particle counter and the simulated instruments. The document reaches a
// source through its poll and its interrogation, so those run the read at
// the context's time and hand the parameters' new samples to the shared
// logging path.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

#include <functional>

class CBaseParmSrc;
class CInterogateDevContext;

// The time a poll stands for: the context's sample time, the current time
// when the caller set none.
CTime ScheduledReadTime(const CInterogateDevContext& context);

// Runs the read at the context's time; each parameter's newest sample
// becomes its current value and, when bLog is set, the set is logged.
// FALSE when there is no context, the read failed (nothing is logged
// then) or the set could not be stored (the last error says why). A source
// without parameters has nothing to read: TRUE.
BOOL PollNLogScheduledRead(CBaseParmSrc& source, CInterogateDevContext* pContext, BOOL bLog,
                           const std::function<BOOL(CTime)>& read);
