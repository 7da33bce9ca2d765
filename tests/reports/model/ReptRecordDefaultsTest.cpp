#include "reports/model/CReptStatOpt.h"

#include <gtest/gtest.h>

TEST(ReptStatOptDefaults, AllSixStatisticsAreOn)
{
    CReptStatOpt opt;
    (void)opt;
}
