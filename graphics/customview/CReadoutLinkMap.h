#pragma once
// Ties the parameter slots of a custom page's parameter list to the read-out
// and gauge groups that show them. Entry i holds the slot (link index), the
// index of the group in the read-out layer (container index) and the
// position of the parameter among that group's parameters (ordinal: 0, or 1
// for a wind gauge's second).

#include <vector>

struct CReadoutLinkMap {
    // Appends an entry; its ordinal follows the previous entry's when both
    // name the same group, else it is 0.
    void AddLink(int nLinkIndex, int nContainerIndex);
    // While the renumber flag is set, the entries from nPos + n - 1 on have
    // their link index lowered by n and their container index by 1; then
    // the entry at nPos goes.
    void RemoveEntry(int nPos, int n);
    // Removes the entry of one parameter of a group that goes: while the
    // renumber flag is set, the later entries have their link index lowered
    // by 1 and their container index by nContainerShift (1 for the group's
    // last parameter, 0 for the others), so a group of several parameters
    // lowers later containers once.
    void RemoveLink(int nPos, int nContainerShift);
    // The ordinal of the first entry of that link index, or -1.
    int FindOrdinal(int nLinkIndex) const;
    // The container index at a position, or -1 outside the entries.
    int ContainerAt(int nPos) const;
    void Clear();
    int GetSize() const { return static_cast<int>(m_LinkIndex.size()); }

    std::vector<int> m_LinkIndex;
    std::vector<int> m_ContainerIndex;
    std::vector<int> m_Ordinal;
    int m_bRenumber = 0;
};
