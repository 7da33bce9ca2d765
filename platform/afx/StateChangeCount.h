#pragma once
// A count, for the whole program, of the changes that may have touched what
// documents store. Code that may change stored state (a command, a
// notification, a device read, a sample, a schedule's next time) notes it;
// a document that wrote or read its file at one count and finds the same
// count later knows that nothing it stores has changed since, and need not
// serialise itself to find out. A needless note costs one save's
// serialisation; a missing one would lose a save: when in doubt, note.

void AfxNoteStateChange();
unsigned long long AfxGetStateChangeCount();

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
