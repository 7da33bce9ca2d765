#include "project/CQuorixDoc.h"

#include <gtest/gtest.h>

TEST(ProjectDoc, NewDocumentHoldsTheDefaultsOfAnEmptyProject)
{
    CQuorixDoc doc;
    EXPECT_EQ(doc.GetDataSrcCount(), 0);
    EXPECT_EQ(doc.m_nPingCountdown, 25);
    EXPECT_TRUE(doc.m_bKeepStorages);
    EXPECT_TRUE(doc.m_bNewFormat);
    EXPECT_EQ(doc.m_nSelGroup, -1);
    EXPECT_EQ(doc.m_Carried.nO, -1);
}
