#pragma once
// The program's DDE service: it publishes the newest reading of every
// parameter of the open project to other programs. The main frame creates
// it at start (through its hooks; there is none while no service is
// registered) and hands it to the first project that opens.

class CDDEServer {
public:
    virtual ~CDDEServer() = default;
};
