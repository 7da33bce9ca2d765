#pragma once
// A count, for the whole program, of the changes that may have touched what
// documents store. Code that may change stored state (a command, a
// notification, a device read, a sample, a schedule's next time) notes it;
// a document that wrote or read its file at one count and finds the same
// count later knows that nothing it stores has changed since, and need not
// serialise itself to find out. A needless note costs one save's
// serialisation; a missing one would lose a save: when in doubt, note.
//
// A note can also be laid at one object's door: while a CStateChangesOf
// lives on a thread, that thread's notes mark the object's
// CStateChangeOwner instead of the count of notes that name no object.
// Whoever keeps something per object (a save's bytes of each data source)
// takes any note that names no object as a change of every object.

#include <atomic>

void AfxNoteStateChange();
unsigned long long AfxGetStateChangeCount();
// The notes that were made outside every CStateChangesOf.
unsigned long long AfxGetUnattributedStateChangeCount();

// The mark of one object's changes: a stamp, unique in the program, taken
// when it was made and again at each change laid at its door. A copy or a
// new object at the address of a deleted one has another stamp.
class CStateChangeOwner {
public:
    CStateChangeOwner();
    CStateChangeOwner(const CStateChangeOwner&);
    CStateChangeOwner& operator=(const CStateChangeOwner&);
    ~CStateChangeOwner() = default;

    unsigned long long GetStamp() const { return m_nStamp.load(std::memory_order_acquire); }
    void Mark();

private:
    std::atomic<unsigned long long> m_nStamp;
};

// While one lives, this thread's notes mark pOwner (and still count): for
// work on one object, such as a device's acquisition. Entering counts as a
// change of the object, whether or not its work notes one. A null owner
// makes the notes name no object again, for work that may reach further.
class CStateChangesOf {
public:
    explicit CStateChangesOf(CStateChangeOwner* pOwner);
    ~CStateChangesOf();
    CStateChangesOf(const CStateChangesOf&) = delete;
    CStateChangesOf& operator=(const CStateChangesOf&) = delete;

private:
    CStateChangeOwner* m_pOuter;
};

// While one lives, this thread's notes are not counted: for code that
// builds objects from a file, whose state is what the file holds, through
// the same setters an edit uses. A change made while reading (a next time
// recomputed from the clock) is noted outside such a scope.
class CQuietStateChanges {
public:
    CQuietStateChanges();
    ~CQuietStateChanges();
    CQuietStateChanges(const CQuietStateChanges&) = delete;
    CQuietStateChanges& operator=(const CQuietStateChanges&) = delete;
};
