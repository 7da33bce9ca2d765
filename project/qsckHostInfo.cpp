// Host look-up through getaddrinfo and getnameinfo, IPv4 only.

#include "project/qsckHostInfo.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace {

std::string DottedText(const in_addr& address)
{
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, text, sizeof(text));
    return text;
}

// The name the resolver gives the address, empty when it has none.
std::string ReverseName(const sockaddr_in& address)
{
    char name[NI_MAXHOST] = {};
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address), sizeof(address), name, sizeof(name), nullptr, 0,
                      NI_NAMEREQD) != 0)
        return std::string();
    return name;
}

} // namespace

qsckHostInfo::qsckHostInfo()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof(name) - 1) != 0)
        return;
    LookUpName(name);
}

qsckHostInfo::qsckHostInfo(const char* text, int nKind)
{
    if (text == nullptr)
        return;
    if (nKind == kByName)
        LookUpName(text);
    else if (nKind == kByAddress)
        LookUpAddress(text);
}

void qsckHostInfo::LookUpName(const char* name)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* pResult = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &pResult) != 0 || pResult == nullptr)
        return;
    std::memcpy(&m_address, pResult->ai_addr, sizeof(m_address));
    m_address.sin_port = 0;
    m_bHasAddress = true;
    m_strAddress = DottedText(m_address.sin_addr);
    m_strName = pResult->ai_canonname != nullptr ? pResult->ai_canonname : name;
    m_bHasName = true;
    ::freeaddrinfo(pResult);
}

void qsckHostInfo::LookUpAddress(const char* dotted)
{
    if (::inet_pton(AF_INET, dotted, &m_address.sin_addr) != 1)
        return;
    m_address.sin_family = AF_INET;
    m_bHasAddress = true;
    m_strAddress = DottedText(m_address.sin_addr);
    m_strName = ReverseName(m_address);
    m_bHasName = !m_strName.empty();
}

const char* qsckHostInfo::getHostName() const
{
    return m_bHasName ? m_strName.c_str() : nullptr;
}

const char* qsckHostInfo::getHostIPAddress() const
{
    return m_bHasAddress ? m_strAddress.c_str() : nullptr;
}

bool qsckHostInfo::getAddress(sockaddr_in& address) const
{
    if (!m_bHasAddress)
        return false;
    address = m_address;
    address.sin_family = AF_INET;
    return true;
}

std::string qsckHostInfo::AddressOfPeer(const sockaddr_in& peer)
{
    return DottedText(peer.sin_addr);
}

std::string qsckHostInfo::NameOfPeer(const sockaddr_in& peer)
{
    const std::string name = ReverseName(peer);
    return name.empty() ? DottedText(peer.sin_addr) : name;
}
