#pragma once
// What the device-link harnesses share: a clock that only moves when the
// code waits, a message pump whose waits take no real time, a progress
// window that reports Cancel once the input is used up (when asked to), a
// link whose received bytes come from the harness instead of a port, on a
// chain of its own, setting the link's time-outs, and running one input
// laid out as most link harnesses' inputs are.
//
// The clock is the tick count itself: the harness links with
// -Wl,--wrap=_Z12GetTickCountv, so every time-out of the link code runs in
// this clock. A wait of n ms moves it n ms at once; the fixed pauses of the
// dialogues (a second after a wake-up, the busy sonde's thirteen seconds)
// cost nothing, and whether a time-out has passed no longer depends on how
// fast the sanitized build runs. Each input starts the clock just before the
// 32-bit wrap, so every dialogue's time-outs cross it.

#include "FuzzSupport.h"

#include "comm/CCommConnection.h"
#include "comm/CCommKorvane.h"
#include "comm/CCommOption.h"
#include "comm/CCommTiming.h"
#include "comm/CPelkPacket.h"
#include "comm/CProgressDisplay.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/win/MessagePump.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

// The virtual tick count.
inline DWORD g_virtualTicks = 0;

inline void StartVirtualClock()
{
    g_virtualTicks = 0xFFFFFC00u;
}

inline void AdvanceVirtualClock(DWORD nMs)
{
    g_virtualTicks += nMs;
}

// The selector bit of a link harness's input that makes the used-up input
// cancel the dialogue instead of letting it run into its time-outs.
inline constexpr uint8_t kCancelAtEnd = 0x80;

// Every wait ends at once, its time passed on the clock.
class CVirtualTimePump : public CMessagePump {
public:
    BOOL WaitEvents(int, DWORD timeoutMs) override
    {
        AdvanceVirtualClock(timeoutMs);
        return FALSE;
    }
};

// For a harness's LLVMFuzzerInitialize: every wait of the link code runs on
// the virtual clock.
inline void UseVirtualTimePump()
{
    static CVirtualTimePump pump;
    AfxSetMessagePump(&pump);
}

// One input of a link harness laid out as most are: a selector byte, whose
// low bits (operationBits, modulo nOperations) pick the operation and whose
// high bits are flags (kCancelAtEnd and the harness's own), a detail byte
// for the operation, then the rest. The virtual clock starts again for the
// input, and the errors the link code raises end it.
// run(CInput& rest, int operation, uint8_t selector, uint8_t detail).
template <typename Run>
void RunLinkInput(const uint8_t* data, size_t size, uint8_t operationBits, int nOperations, Run&& run)
{
    CInput input(data, size);
    const uint8_t selector = input.TakeByte();
    const uint8_t detail = input.TakeByte();
    const int operation = (selector & operationBits) % nOperations;
    StartVirtualClock();
    RunCatchingErrors([&] { run(input, operation, selector, detail); });
}

// Sets the link's time-outs (CCommTiming's values, in its order) as a
// configured link has them; the clock is virtual, so their length costs
// nothing.
inline void SetLinkTiming(CCommKorvane& link, const int (&timing)[CCommTiming::NumValues])
{
    for (int i = 0; i < CCommTiming::NumValues; ++i)
        link.GetTiming().SetValue(i, timing[i]);
}

class CFuzzProgress : public CProgressDisplay {
public:
    explicit CFuzzProgress(const bool& cancelled) : m_cancelled(cancelled) {}
    BOOL CheckCancel() override { return m_cancelled ? TRUE : FALSE; }
    BOOL CheckStop() override { return FALSE; }
    void ResetCancel() override {}
    // The harness alone decides when Cancel is pressed.
    void SetCancel() override {}
    void ResetStop() override {}
    void HideStop(BOOL) override {}
    void SetMsg(int, LPCTSTR) override {}
    void SetMsgID(int, UINT) override {}
    CString GetMsgText(int) const override { return CString(); }
    void ShowProgressWindow(BOOL) override {}
    BOOL IsProgressWindowVisible() const override { return FALSE; }
    void SetProgressParent(CWnd*) override {}

private:
    const bool& m_cancelled;
};

// A link of type TBase (a CCommKorvane) whose received bytes are what the
// harness queued. Every write is handed to OnWrite, where a harness may
// queue the device's answer; writes go nowhere else. Received bytes enter
// the receive history as a port's would, so the prompt waits see them.
template <class TBase>
class CFuzzLink : public TBase {
public:
    // bCancelAtEnd: once nothing is queued and no input is pending, the
    // progress window reports Cancel; else the waits run into their
    // time-outs.
    explicit CFuzzLink(bool bCancelAtEnd) : m_bCancelAtEnd(bCancelAtEnd), m_progress(m_cancelled)
    {
        this->SetStatusWnd(&m_progress);
    }
    // The link lets go of its chain before the chain goes.
    ~CFuzzLink() override { this->GetPortInfo().SetCommOption(nullptr); }

    // Puts the link on a chain of its own and returns it: one direct hop,
    // as a new chain has.
    CCommOption& UseOwnChain()
    {
        this->GetPortInfo().SetCommOption(&m_chain);
        return m_chain;
    }
    // The chain of the direct-link harnesses: a new chain with one more
    // direct hop.
    void UseDirectChain() { UseOwnChain().AddConnection(new CCommConnection(CONN_DIRECT)); }

    void Queue(const uint8_t* data, size_t size) { m_rx.insert(m_rx.end(), data, data + size); }
    bool IsInputUsedUp() const { return m_bUsedUp; }

    int ReadCharNoWait(BYTE& byte) override
    {
        if (TakeQueued(byte))
            return byte;
        // A poll that finds nothing takes a moment, so a loop of polls ends.
        AdvanceVirtualClock(1);
        return -8;
    }
    int ReadChar(BYTE& byte, DWORD nTimeoutMs) override
    {
        if (TakeQueued(byte))
            return byte;
        AdvanceVirtualClock(this->EffectiveTimeout(nTimeoutMs));
        return -8;
    }
    int ReadBuffer(BYTE* buffer, int nCount, DWORD nTimeoutMs) override
    {
        int nRead = 0;
        while (nRead < nCount && TakeQueued(buffer[nRead]))
            ++nRead;
        if (nRead < nCount)
            AdvanceVirtualClock(this->EffectiveTimeout(nTimeoutMs));
        return nRead;
    }
    int WriteChar(BYTE byte, DWORD) override { return Written(&byte, 1); }
    int WriteCharNoWait(BYTE byte) override { return Written(&byte, 1); }
    int WriteBuffer(const BYTE* pBytes, int nCount, DWORD) override { return Written(pBytes, nCount); }
    int WriteString(LPCTSTR text, DWORD) override { return WrittenText(text); }
    int WriteStringNoWait(LPCTSTR text) override { return WrittenText(text); }

protected:
    // What a write makes the device send.
    virtual void OnWrite(const BYTE*, int) {}
    // TRUE while input remains that later writes will bring.
    virtual bool HasPendingInput() const { return false; }

private:
    bool TakeQueued(BYTE& byte)
    {
        if (m_pos >= m_rx.size()) {
            if (!HasPendingInput())
                MarkUsedUp();
            return false;
        }
        byte = m_rx[m_pos++];
        this->GetRxRing().Push(byte);
        return true;
    }
    void MarkUsedUp()
    {
        m_bUsedUp = true;
        if (m_bCancelAtEnd)
            m_cancelled = true;
    }
    int Written(const BYTE* pBytes, int nCount)
    {
        if (pBytes != nullptr && nCount > 0)
            OnWrite(pBytes, nCount);
        return 0;
    }
    int WrittenText(LPCTSTR text)
    {
        const CString copy(text != nullptr ? text : "");
        return Written(reinterpret_cast<const BYTE*>(copy.GetString()), copy.GetLength());
    }

    const bool m_bCancelAtEnd;
    std::vector<BYTE> m_rx;
    size_t m_pos = 0;
    bool m_bUsedUp = false;
    bool m_cancelled = false;
    CFuzzProgress m_progress;
    CCommOption m_chain;
};

// The link most link harnesses drive: the rest of the input is its
// received stream, it sits on a direct chain of its own with the harness's
// time-outs, and the selector's kCancelAtEnd bit makes the used-up input
// cancel the dialogue.
template <class TBase>
class CStreamLink : public CFuzzLink<TBase> {
public:
    CStreamLink(const CInput& stream, uint8_t selector, const int (&timing)[CCommTiming::NumValues])
        : CFuzzLink<TBase>((selector & kCancelAtEnd) != 0)
    {
        this->Queue(stream.Data(), stream.Size());
        this->UseDirectChain();
        SetLinkTiming(*this, timing);
    }
};

// A link that answers each write with the next answer of the input: a kind
// byte, a length byte and that many bytes. Kind 0 sends the bytes as they
// are, 1 and 2 wrap them as the arguments of an ACK or NAK logger packet
// answering the request just written (its address and sequence, a good
// checksum), 3 stays silent.
template <class TBase>
class CAnsweringLink : public CFuzzLink<TBase> {
public:
    CAnsweringLink(const uint8_t* data, size_t size, bool bCancelAtEnd)
        : CFuzzLink<TBase>(bCancelAtEnd), m_input(data, size)
    {
    }

protected:
    enum EAnswerKind : uint8_t { ANSWER_RAW, ANSWER_ACK, ANSWER_NAK, ANSWER_SILENCE };

    void OnWrite(const BYTE* pBytes, int nCount) override
    {
        if (m_input.Empty())
            return;
        const uint8_t kind = m_input.TakeByte() % 4;
        const auto bytes = m_input.TakeCounted();
        const uint8_t* answer = bytes.data();
        const size_t length = bytes.size();
        const bool bPacket = nCount >= CPelkPacket::HeaderSize + 1 && pBytes[0] == CPelkPacket::Sync;
        switch (kind) {
        case ANSWER_RAW:
            this->Queue(answer, length);
            break;
        case ANSWER_ACK:
        case ANSWER_NAK:
            if (bPacket)
                QueuePacket(pBytes, kind == ANSWER_ACK ? CPelkPacket::Ack : CPelkPacket::Nak, answer, length);
            else
                this->Queue(answer, length);
            break;
        default:
            break;
        }
    }
    bool HasPendingInput() const override { return !m_input.Empty(); }

private:
    void QueuePacket(const BYTE* request, BYTE code, const uint8_t* args, size_t length)
    {
        std::vector<BYTE> frame = {CPelkPacket::Sync, request[CPelkPacket::POS_SRC], request[CPelkPacket::POS_DEST],
                                   static_cast<BYTE>(request[CPelkPacket::POS_SEQ] + 1), code,
                                   static_cast<BYTE>(length)};
        frame.insert(frame.end(), args, args + length);
        frame.push_back(CPelkPacket::Checksum(frame.data() + 1, static_cast<int>(frame.size()) - 1));
        this->Queue(frame.data(), frame.size());
    }

    CInput m_input;
};

} // namespace fuzz

// The tick count the link code reads (see --wrap above), defined in
// FuzzVirtualClock.cpp.
extern "C" DWORD __wrap__Z12GetTickCountv();
