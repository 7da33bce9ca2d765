#include "core/CPolynomial.h"
#include "platform/afx/CException.h"
#include "tests/core/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace archivebytes;

namespace {

TEST(Polynomial, IdentityHornerAndRejectedCounts)
{
    CPolynomial poly;
    EXPECT_EQ(poly.Evaluate(3.5), 3.5);
    EXPECT_EQ(poly.GetGain(), 1.0);

    poly.Set(3, 1.0, -2.0, 0.5);
    EXPECT_EQ(poly.Evaluate(2.0), 1.0 - 4.0 + 2.0);
    poly.Set(10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1); // ints convert to doubles
    EXPECT_EQ(poly.Evaluate(2.0), 512.0);

    for (int n : {0, 11}) {
        CPolynomial p;
        p.SetArray(n, std::vector<double>(12, 5.0).data(), 12);
        EXPECT_EQ(p.GetCount(), 0);
        EXPECT_EQ(p.Evaluate(-4.25), -4.25);
    }

    CPolynomial copy;
    copy = poly;
    EXPECT_EQ(copy.Evaluate(2.0), 512.0);
}

TEST(Polynomial, ArchiveLayoutAndBadCount)
{
    CPolynomial poly;
    poly.Set(2, 0.5, 3.0);
    std::vector<BYTE> expected;
    PutInt(expected, 1);
    PutInt(expected, 2);
    PutDouble(expected, 0.5);
    PutDouble(expected, 3.0);
    EXPECT_EQ(Store([&](CArchive& ar) { poly.Serialize(ar); }), expected);

    CPolynomial loaded;
    Load(expected, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.Evaluate(2.0), 6.5);

    std::vector<BYTE> bad;
    PutInt(bad, 1);
    PutInt(bad, 11);
    for (int i = 0; i < 11; ++i)
        PutDouble(bad, 1.0);
    CPolynomial target;
    target.Set(1, 4.0);
    bool thrown = false;
    try {
        Load(bad, [&](CArchive& ar) { target.Serialize(ar); });
    } catch (CArchiveException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown) << "a stored count above 10 is refused";
    EXPECT_EQ(target.GetCount(), 1);
    EXPECT_EQ(target.Evaluate(0.0), 4.0);
}

} // namespace
