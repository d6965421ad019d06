#pragma once

#include "platform/named_mutex.h"

struct FileSnapshot;
class OwnCopy;

#include <string>

// A change of a file that WholeFileUpdate makes, in a copy or in the file itself.
class FileChange {
public:
    virtual ~FileChange() = default;
    // Makes the change in the file at workPath (the copy, or the file itself). May raise Exception.
    virtual void Make(const std::string& workPath) = 0;
    // Reads, from the copy that still holds exactly the original's bytes, what Complete compares the
    // changed copy with; called just before Make on the copy, never on the file itself.
    virtual void NoteOriginal(const std::string& copy) = 0;
    // Whether the changed copy holds everything of the original (noted, and these bytes) and the
    // change: a full disk can leave a copy cut short although every write reported success.
    virtual bool Complete(const std::string& originalBytes, const std::string& copy) const = 0;
};

// Changes a file whole or not at all where it can, and otherwise exactly as writing into the file
// itself would. Updates of one file by several setups of the user's desktop take turns, whichever
// path or drive letter leads each of them to it (setups of other users logged on at the same time
// do not take turns with these).
//
// The normal path, a copy: the file is read once, the change is made in a copy beside it that holds
// those bytes, the copy is checked and flushed to disk, and it takes the file's place in one rename,
// so another program, a crash or a full disk finds the old file or the new one, never a part of
// either. A file that another program changed meanwhile is never overwritten: the change starts
// again from the file as it is now.
//
// In place, as the change made straight into the file would do it, where a copy cannot serve: the
// file is a link (symbolic, or one of several hard links) whose other names must see the change;
// another program holds it open while letting others write; the folder takes no new file; a copy
// would not carry the file's owner and access rules or its path would be too long; or the file kept
// changing under five attempts, or could not be replaced.
class WholeFileUpdate {
public:
    // Waits its turn (at most 30 s, answering the thread's windows meanwhile). Raises Exception
    // "Unable to write to <folder><name>" when the turn does not come.
    WholeFileUpdate(const std::string& folder, const std::string& name);
    WholeFileUpdate(const WholeFileUpdate&) = delete;
    WholeFileUpdate& operator=(const WholeFileUpdate&) = delete;

    const std::string& Path() const noexcept { return path_; }

    // Makes the change. Raises Exception "Unable to write to <path>" when the file may not be
    // written (read-only, a folder, held by another program that lets nobody write for about half a
    // second) or the copy could not be written whole; what change.Make raises passes on. After an
    // error on the copy path the file is as it was.
    void Apply(FileChange& change);

    // The write error for this file: "Unable to write to <path>".
    [[noreturn]] void Fail() const;

private:
    enum class Route { Copy, InPlace };
    enum class Outcome { Done, StartAgain, InPlace };

    Route Probe() const;
    Outcome ApplyToCopy(FileChange& change);
    // Whether the changed copy is complete, as change tells.
    bool CheckedAtOldTime(const FileChange& change, const OwnCopy& copy, const FileSnapshot& snapshot) const;

    std::string folder_;
    std::string name_;
    std::string path_;
    std::string turnName_;
    ScopedNamedMutex turn_;
};
