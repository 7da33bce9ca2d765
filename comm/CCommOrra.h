#pragma once
// The communication object of the maker's loggers and smart sensors as the
// drivers hold it: the logger protocol with the smart sensors' timing on top
// of the logger's.

#include "comm/CCommKorvane.h"

class CCommOrra : public CCommKorvane {
    DECLARE_DYNCREATE(CCommOrra)
public:
    explicit CCommOrra(void* pOwner = nullptr);
    ~CCommOrra() override;

    // The logger's record of the chain, raised to the smart sensors' own
    // records of every hop.
    void LoadCommTiming() override;
};
