#include "comm/CConnectionChainEditor.h"

#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"

namespace {

constexpr int kModemBaud = 9600;

} // namespace

CConnectionChainEditor::CConnectionChainEditor(CCommOption& chain, CCommConnectionPtrArray& remembered, int nNewHopType,
                                               LongChains longChains)
    : m_chain(chain), m_remembered(remembered), m_nNewHopType(nNewHopType), m_longChains(longChains)
{
}

BOOL CConnectionChainEditor::SetPortForKind(CCommPortInfo& port, int nKind)
{
    const BOOL bModem = IsModemConnType(nKind);
    if (bModem) {
        port.SetBaudRate(kModemBaud);
        port.SetHandshake(HANDSHAKE_RTSCTS);
    } else {
        port.SetHandshake(HANDSHAKE_NONE);
    }
    return bModem;
}

CCommConnection* CConnectionChainEditor::FirstHop()
{
    if (m_chain.GetConnectionCount() == 0)
        m_chain.AddConnection(new CCommConnection(m_nNewHopType));
    return m_chain.GetConnection(0);
}

BOOL CConnectionChainEditor::ChangeFirstHopKind(int nKind, CString& number)
{
    CCommConnection* pFirst = FirstHop();
    if (pFirst->GetType() == nKind) {
        RememberedHop(m_remembered, nKind).SetNumber(number);
        return TRUE;
    }
    RememberedHop(m_remembered, pFirst->GetType()).SetNumber(number);
    pFirst->SetType(nKind);
    number = RememberedHop(m_remembered, nKind).GetNumber();
    return FALSE;
}

void CConnectionChainEditor::SetFirstHopNumber(const CString& number, const int* pIPPort)
{
    CCommConnection* pFirst = FirstHop();
    if (pIPPort != nullptr)
        pFirst->SetIPPort(*pIPPort);
    pFirst->SetNumber(number);
}

void CConnectionChainEditor::SetFirstHop(int nKind, const CString& number)
{
    CCommConnection* pFirst = FirstHop();
    pFirst->SetType(nKind);
    pFirst->SetNumber(number);
}

BOOL CConnectionChainEditor::HasRelayHop() const
{
    const int nHops = m_chain.GetConnectionCount();
    return m_longChains == LongChains::SecondHopIsRelay ? nHops >= 2 : nHops == 2;
}

CCommConnection* CConnectionChainEditor::AddRelayHop(int nRelayType)
{
    FirstHop();
    if (m_chain.GetConnectionCount() == 1)
        m_chain.AddConnection(new CCommConnection(nRelayType));
    else if (!HasRelayHop())
        return nullptr;
    CCommConnection* pRelay = m_chain.GetConnection(1);
    pRelay->SetType(nRelayType);
    pRelay->SetNumber(RememberedHop(m_remembered, nRelayType).GetNumber());
    return pRelay;
}

BOOL CConnectionChainEditor::RemoveRelayHop(int nRelayType, const CString& route)
{
    if (!HasRelayHop())
        return FALSE;
    RememberedHop(m_remembered, nRelayType).SetNumber(route);
    m_chain.RemoveConnection(1);
    return TRUE;
}

BOOL CConnectionChainEditor::SetRelayRoute(const CString& route)
{
    if (!HasRelayHop())
        return FALSE;
    m_chain.GetConnection(1)->SetNumber(route);
    return TRUE;
}
