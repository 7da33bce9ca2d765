#pragma once
// The journal of one update install: the steps that bring the unpacked
// files into the installation, kept in the staging folder beside it, so
// that an install killed at any moment is finished or put back whole by
// the next start.
//
// The staging folder S holds the unpacked files under S + "new/", the old
// files they replace, once set aside, under S + "old/", and the journal
// S + "journal". The journal is written (flushed to the disk and renamed
// into place) only once every file is unpacked and flushed: from then on
// the install counts as made. Each step is one of
//   - a folder the installation lacks, made first;
//   - a file that replaces an old one: the old file goes to old/, the new
//     one into its place;
//   - a file that is new to the installation: renamed into its place.
// Whether a step was done is read from the files themselves (a file still
// in new/ has not gone in; one in old/ was set aside), so finishing or
// putting back may start again after any kill. When a step fails, the
// journal is first rewritten to say so, and every step is then undone:
// old files go back, new ones are removed, the folders made are removed.
//
// The journal is a list of NUL-terminated fields: the word
// "quorix-update-journal", "apply" or "undo", one field per step (a letter,
// 'D' folder, 'R' replacing file, 'A' new file, then the path relative to
// the installation's root) and "end".

#include <set>
#include <string>
#include <vector>

class CUpdateJournal {
public:
    static constexpr const char* kFileName = "journal";

    enum class Outcome {
        Applied,   // every step is done
        PutBack,   // a step failed and the installation is as it was
        Unfinished // the journal stays for a later start
    };

    // root and staging with their trailing '/'.
    CUpdateJournal(std::string root, std::string staging);

    // The steps that install files (paths relative to the root, unpacked
    // under new/); nothing changes. false, with error, when a folder stands
    // where a file goes or a file where a folder goes.
    bool Plan(const std::vector<std::string>& files, std::string& error);
    // Flushes the unpacked files to the disk, then writes the journal: the
    // install is made.
    bool Commit(std::string& error);
    // Reads the staging folder's journal. false, with error, when it is
    // damaged.
    bool Load(std::string& error);
    // Brings the installation to the journal's end, as above, and flushes
    // it to the disk. error says what failed on PutBack and Unfinished.
    Outcome Complete(std::string& error);

    const std::string& JournalPath() const { return m_journal; }

private:
    enum class Kind : char { Folder = 'D', Replace = 'R', Add = 'A' };
    struct Step {
        Kind kind;
        std::string path;
    };

    bool Save(bool bUndo, std::string& error);
    bool PlanFolders(const std::string& file, std::set<std::string>& made, std::string& error);
    bool Apply(std::string& error);
    bool Undo(std::string& error);
    bool ApplyStep(const Step& step, std::string& failed) const;
    bool UndoStep(const Step& step, std::string& failed) const;

    std::string m_root;
    std::string m_staging;
    std::string m_journal;
    std::vector<Step> m_steps;
    bool m_bUndo = false;
};
