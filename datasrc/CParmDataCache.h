#pragma once
// What a parameter object reads of the live values that the parameter
// source keeps for the same parameter. The parameter source provides it; the
// parameter object only points at it.

class CTimeStampData;

class CParmDataCache {
public:
    virtual ~CParmDataCache() = default;

    // The parameter's latest sample.
    virtual const CTimeStampData& GetLastRec() const = 0;
};
