#pragma once
// The project document as a device's data source and driver see it in
// client mode: answers each request for a device's latest samples with the
// scripted code and samples, and counts the requests.

#include "model/CCreateDevContext.h"

#include "core/CTimeStampData.h"

#include <vector>

class CScriptedServerRequester : public CServerDataRequester {
public:
    BOOL IsClientMode() const override { return clientMode; }
    int RequestDevDataByType(int& nCount, CTimeStampData* pSamples, int nCapacity, CBaseDataSrc* pDataSrc) override
    {
        ++requests;
        capacity = nCapacity;
        askedFor = pDataSrc;
        nCount = static_cast<int>(samples.size());
        for (std::size_t i = 0; i < samples.size() && static_cast<int>(i) < nCapacity; ++i)
            pSamples[i] = samples[i];
        return code;
    }

    BOOL clientMode = TRUE;
    int code = 0;
    std::vector<CTimeStampData> samples;
    int requests = 0;
    int capacity = 0;
    CBaseDataSrc* askedFor = nullptr;
};
