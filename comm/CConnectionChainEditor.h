#pragma once
// The edits a connection page makes to its connection chain: the first
// hop (the link from the PC) and the relay hop behind it (the chain's
// second, a route through another logger). The number typed for each kind
// of hop is kept in that kind's remembered hop of a profile's list, so a
// kind chosen again brings its number back.
//
// The editor works on the page's chain and the profile's list in place; a
// page makes one for each edit.

#include "comm/CCommConnection.h"
#include "platform/afx/CString.h"

class CCommOption;
class CCommPortInfo;

class CConnectionChainEditor {
public:
    // Chains of more than two hops are never made by a connection page but
    // may be loaded. Pages differ in what a relay edit does to one.
    enum class LongChains {
        // Left as they are: only a chain of one or two hops gets or loses
        // its relay hop.
        Untouched,
        // The second hop is the relay hop, whatever follows it.
        SecondHopIsRelay,
    };

    CConnectionChainEditor(CCommOption& chain, CCommConnectionPtrArray& remembered, int nNewHopType = 0,
                           LongChains longChains = LongChains::Untouched);

    // The PC port for a first hop of the kind: a modem needs the hardware
    // handshake (RTS/CTS) at 9600 baud, any other kind no handshake. TRUE
    // for a modem.
    static BOOL SetPortForKind(CCommPortInfo& port, int nKind);

    // The chain's first hop, made with type nNewHopType when the chain has
    // none.
    CCommConnection* FirstHop();

    // A change of the first hop's kind to nKind, with number the number
    // typed for the hop. When the hop has that kind already, number is
    // remembered for it and this is TRUE (the page puts the number into the
    // hop its own way). Otherwise number is remembered for the hop's old
    // kind, the hop takes nKind, number becomes the one remembered for
    // nKind and this is FALSE.
    BOOL ChangeFirstHopKind(int nKind, CString& number);
    // The number, and the TCP port when pIPPort is given, into the first
    // hop.
    void SetFirstHopNumber(const CString& number, const int* pIPPort = nullptr);
    // The first hop takes the page's kind and number (after the modem
    // settings, which may change the number).
    void SetFirstHop(int nKind, const CString& number);

    // The relay is switched on: the relay hop is made or given nRelayType,
    // and takes the route remembered for that type. Returns the relay hop,
    // or nullptr when the chain is left as it is.
    CCommConnection* AddRelayHop(int nRelayType);
    // The relay is switched off: route is remembered for nRelayType and the
    // relay hop removed. FALSE when there was none to remove.
    BOOL RemoveRelayHop(int nRelayType, const CString& route);
    // The relay hop's number follows the page's route; FALSE when there is
    // no relay hop.
    BOOL SetRelayRoute(const CString& route);

private:
    BOOL HasRelayHop() const;

    CCommOption& m_chain;
    CCommConnectionPtrArray& m_remembered;
    int m_nNewHopType;
    LongChains m_longChains;
};
