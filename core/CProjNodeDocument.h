#pragma once
// What the project node tree reads of the project document to build itself:
// the project's names and number, and its interrogation groups with their
// members. The project document implements it; members are handed over as
// the data-source pointers the tree's member nodes stand for.

#include "platform/afx/CString.h"

class CProjNodeDocument {
public:
    virtual ~CProjNodeDocument() = default;

    virtual CString GetProjectName() const = 0;
    // The project's second name; empty when it has none.
    virtual CString GetAliasName() const = 0;
    virtual int GetAliasNumber() const = 0;

    virtual int GetGroupCount() const = 0;
    virtual CString GetGroupName(int nGroup) const = 0;
    virtual CString GetGroupAltName(int nGroup) const = 0;
    virtual int GetGroupMemberCount(int nGroup) const = 0;
    // The data source of a member; null when it has none.
    virtual void* GetGroupMemberDataSrc(int nGroup, int nMember) const = 0;
};
