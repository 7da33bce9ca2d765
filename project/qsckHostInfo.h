#pragma once
// Host name and IPv4 address look-up for client and server mode. The texts
// belong to the object, so threads may look hosts up at the same time.

#include <netinet/in.h>
#include <string>

class qsckHostInfo {
public:
    enum : int { kByName = 0, kByAddress = 1 };

    // The local host.
    qsckHostInfo();
    // kByName: the text is a host name; kByAddress: a dotted IPv4 address,
    // whose name is found by reverse look-up. A dotted address is usable
    // even when it has no name.
    qsckHostInfo(const char* text, int nKind);

    // The official host name, or null when none was found.
    const char* getHostName() const;
    // The first IPv4 address in dotted form, or null.
    const char* getHostIPAddress() const;
    // The first address (port 0); false when there is none.
    bool getAddress(sockaddr_in& address) const;

    // A connected peer's host name, or its dotted address when it has none.
    static std::string NameOfPeer(const sockaddr_in& peer);
    // The peer's dotted address, never a looked-up name.
    static std::string AddressOfPeer(const sockaddr_in& peer);

private:
    void LookUpName(const char* name);
    void LookUpAddress(const char* dotted);

    bool m_bHasName = false;
    bool m_bHasAddress = false;
    std::string m_strName;
    std::string m_strAddress;
    sockaddr_in m_address{};
};
