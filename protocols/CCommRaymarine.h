#pragma once
// The link of depth sounders that talk NMEA 0183 (the Raymarine L760). The
// sounder broadcasts its sentences by itself; the link only listens: it
// takes one '$' sentence at a time, learns which parameters one broadcast
// cycle carries, and reads one value for each of them, adding the two depths
// derived from the sounder depth (protocols/NMEASentence.h).
//
// Timing (device index 11): value 0 the attempts a conversation may spend
// on rejected or out-of-order sentences, value 5 the line time-out, value 6
// the wait for a sentence's '$'.

#include "comm/CCommKorvane.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CDWordArray;

class CCommRaymarine : public CCommKorvane {
    DECLARE_DYNCREATE(CCommRaymarine)
public:
    // At most this many values per device, the derived depths included.
    static constexpr int kMaxValues = 32;

    explicit CCommRaymarine(void* pOwner = nullptr);
    ~CCommRaymarine() override;

    // The base record of the chain, each value raised to the sounder's
    // record where that one is larger.
    void LoadCommTiming() override;

    // The next sentence without its '$', up to the carriage return; a line
    // cut by the time-out as it came. Null when no '$' came in time.
    const char* ReadSentence();
    // The NIDs of one broadcast cycle, starting with the sounder depth, and
    // the two derived depths after them; nonzero on success.
    BOOL DetectParmList(CDWordArray& nids);
    // One value per NID of the list (pValues has room for kMaxValues); when
    // the list starts with the sounder depth its last two are the derived
    // depths: sounder depth + transducer depth, and that less the intake
    // depth (feet). Nonzero on success.
    BOOL ReadValues(float* pValues, const CDWordArray& nids, double dIntakeDepthFt, double dTransducerDepthFt);

    // The position of the last GLL read; a cycle without one repeats it.
    float GetLastLatitude() const { return m_fLastLatitude; }
    float GetLastLongitude() const { return m_fLastLongitude; }

private:
    // ReadSentence, once more after a time-out; null when both timed out.
    const char* ReceiveSentence();

    float m_fLastLatitude = 0.0F;
    float m_fLastLongitude = 0.0F;
    CString m_strSentence;
};
