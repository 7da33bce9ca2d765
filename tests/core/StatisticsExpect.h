#pragma once
// Test expectations that a statistic's running figures are the same bit
// for bit: the sums and every kept sample with its flags.

#include "core/CStatisticObj.h"

#include <gtest/gtest.h>

#include <utility>

inline void ExpectSameTally(const CStatisticObj::CTally& got, const CStatisticObj::CTally& want)
{
    EXPECT_EQ(got.count, want.count);
    EXPECT_EQ(got.sum, want.sum);
    EXPECT_EQ(got.squares, want.squares);
    const std::pair<const char*, std::pair<CTimeStampData, CTimeStampData>> samples[] = {
        {"minimum", {got.lo, want.lo}},
        {"maximum", {got.hi, want.hi}},
        {"earliest", {got.first, want.first}},
        {"latest", {got.last, want.last}},
    };
    for (const auto& [which, pair] : samples) {
        EXPECT_EQ(pair.first.GetStatus(), pair.second.GetStatus()) << which;
        EXPECT_EQ(pair.first.GetTime().GetTime(), pair.second.GetTime().GetTime()) << which;
        EXPECT_EQ(pair.first.GetValue(), pair.second.GetValue()) << which;
    }
}
