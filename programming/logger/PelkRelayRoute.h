#pragma once
// The route to a logger behind relay loggers as a connection keeps it in
// its number: "relay-address relay-port cascade cascade-address
// cascade-port", or the older "relay-address relay-port"; and the relay
// fields of the connection pages that edit it.

#include "comm/CCommOption.h"
#include "comm/CConnectionChainEditor.h"
#include "platform/afx/CString.h"

struct PelkRelayRoute {
    int nRelayAddr = 1;
    int nRelayPort = 0;
    int bCascade = 0;
    int nCascadeAddr = 0;
    int nCascadePort = 0;

    // The route a number holds; a number that holds none gives the first
    // relay's defaults.
    static PelkRelayRoute Parse(const CString& route);
    CString Format() const;
};

// A connection page's relay fields: the relay check m_bRelay and the
// route's members m_nRelayAddr, m_nRelayPort, m_bCascade, m_nCascadeAddr
// and m_nCascadePort, which every page that offers a relay logger keeps
// under these names for its controls.
namespace pelkrelay {

template <class TPage>
PelkRelayRoute RouteOf(const TPage& page)
{
    return {page.m_nRelayAddr, page.m_nRelayPort, page.m_bCascade, page.m_nCascadeAddr, page.m_nCascadePort};
}

template <class TPage>
void ShowRoute(TPage& page, const CString& route)
{
    const PelkRelayRoute parsed = PelkRelayRoute::Parse(route);
    page.m_nRelayAddr = parsed.nRelayAddr;
    page.m_nRelayPort = parsed.nRelayPort;
    page.m_bCascade = parsed.bCascade;
    page.m_nCascadeAddr = parsed.nCascadeAddr;
    page.m_nCascadePort = parsed.nCascadePort;
}

// A chain loaded: the relay is checked when the chain has a hop behind the
// first, and the page shows that hop's route.
template <class TPage>
void ShowChainRelay(TPage& page, const CCommOption& chain)
{
    page.m_bRelay = chain.GetConnectionCount() > 1 ? 1 : 0;
    if (page.m_bRelay)
        ShowRoute(page, chain.GetConnection(1)->GetNumber());
}

// The relay check changed: checked, the relay hop is made and the page
// shows the route remembered for it; unchecked, the page's route is
// remembered and the hop removed.
template <class TPage>
void FollowRelayCheck(TPage& page, CConnectionChainEditor chain, int nRelayType)
{
    if (!page.m_bRelay)
        chain.RemoveRelayHop(nRelayType, RouteOf(page).Format());
    else if (CCommConnection* pRelay = chain.AddRelayHop(nRelayType))
        ShowRoute(page, pRelay->GetNumber());
}

// The route as the page shows it goes into the relay hop; TRUE when the
// relay is checked and the chain has one.
template <class TPage>
BOOL FollowRoute(TPage& page, CConnectionChainEditor chain)
{
    return page.m_bRelay && chain.SetRelayRoute(RouteOf(page).Format());
}

} // namespace pelkrelay
