#pragma once
// The point list of a drawing component in normalised coordinates: each x
// is stored as the 32-bit float x / cx and each y as y / cy, against the
// client size (cx, cy) of the view, so that a shape scales with its view.
// A point comes back as extent x stored value, truncated toward zero.
//
// Archive (version 2): WORD version (read and ignored); extent cx, cy as
// one 8-byte block; the x values and the y values, each an array count
// followed by that many floats.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CGeometry.h"
#include "platform/afx/CObject.h"

#include <vector>

class CNormCoordArray : public CObject {
    DECLARE_SERIAL(CNormCoordArray)
public:
    static constexpr WORD Version = 2;

    CNormCoordArray() = default;
    ~CNormCoordArray() override = default;

    void Serialize(CArchive& ar) override;

    // The stored fractions stay; only their pixel values change.
    void SetExtent(int cx, int cy);
    CSize GetExtent() const { return CSize(m_cx, m_cy); }
    void AddPoint(int x, int y);
    CPoint GetPoint(int index) const;
    CPoint GetLastPoint() const;
    void SetPoint(int index, int x, int y);
    int GetSize() const { return static_cast<int>(m_x.size()); }
    // Appends the other list's stored values unchanged and takes its extent.
    void CopyFrom(const CNormCoordArray& other);

    // The stored fractions, as the archive holds them.
    const std::vector<float>& GetStoredX() const { return m_x; }
    const std::vector<float>& GetStoredY() const { return m_y; }

private:
    std::vector<float> m_x;
    std::vector<float> m_y;
    LONG m_cx = 0;
    LONG m_cy = 0;
};
