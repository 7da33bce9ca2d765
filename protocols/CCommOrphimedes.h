#pragma once
// The link of the OTT Orphimedes water level logger: the OTT dialogue with
// a timing record of its own.

#include "protocols/CCommOTT.h"

class CCommOrphimedes : public CCommOTT {
    DECLARE_DYNCREATE(CCommOrphimedes)
public:
    explicit CCommOrphimedes(void* pOwner = nullptr);
    ~CCommOrphimedes() override;

    // The base record of the chain, each value raised to the Orphimedes
    // record where that one is larger.
    void LoadCommTiming() override;
};
