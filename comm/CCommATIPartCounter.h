#pragma once
// The link to a particle counter that answers "Snn" (nn the channel in
// two decimal digits) with one text line: "=" followed by the channel and
// eight hexadecimal counts.

#include "comm/CCommKorvane.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

class CCommATIPartCounter : public CCommKorvane {
public:
    static constexpr int DefaultTries = 2;
    static constexpr int DefaultRetryPauseMs = 1500;
    static constexpr int CountsPerReply = 8;

    explicit CCommATIPartCounter(void* pOwner = nullptr) : CCommKorvane(pOwner) {}

    // One command with its retries; the reply line, or FALSE with the reason
    // on the status bar.
    BOOL SendCmd(CString& reply, int nChannel);
    // The eight counts of a reply; FALSE for a reply of the wrong form or of
    // another channel.
    BOOL ParseCounts(CDWordArray& counts, const CString& reply, int nChannel);
    BOOL ReadCounts(CDWordArray& counts, int nChannel);
    // The poll of one station, by its address, as the counter's source
    // asks for it: the eight counts, or FALSE with the reason shown.
    BOOL RdCounts(CDWordArray& counts, int nStation) { return ReadCounts(counts, nStation); }
    BOOL IsPresent();

    int m_nTries = DefaultTries;
    int m_nRetryPauseMs = DefaultRetryPauseMs;
};
