// Replacing a file whole, decided top down: the first row that holds decides. "In place" is what
// the caller's writes do straight into the file (the profile writes, CopyFileA): never worse than
// them, and safer wherever a copy can serve. Each row's outcome is returned (Replaced).
//
// The turn, "<name>.instplug.lock" (FileLock)
//  1. Held by another setup, or being let go -> wait, answering, 30 s; then Failed/LockTimedOut.
//  2. The folder takes no new file -> rows 3-6, then InPlace/NoNewFile (no copy could be made
//     either). What stands under the name can serve as no lock (a folder, a link that leads
//     nowhere, another user's file) -> rows 3-6, then InPlace/NoLock: without the turn another
//     setup may be making the same copy.
// The file, at each try
//  3. A folder, or read-only -> Failed/ReadOnly: a write into it fails on Windows (Wine as root
//     would write it anyway).
//  4. A link: a reparse point, a second hard link, a real path other than the folder's own name
//     for it, or a link that leads nowhere (a name taken that no query shows, under Wine: a folder
//     of that name cannot be made) -> InPlace/Linked: a rename would cut the link off.
//  5. Held by a program that lets nobody write it -> all again for 0.5 s (a scanner lets go in a
//     moment), then Failed/Busy, as the writes in place would fail.
//  6. Its standing cannot be told (no right to open it for writing) -> InPlace/Unclear.
// The copy beside it, "<name>.instplug.tmp" (ReplacementCopy)
//  7. Cannot be made (the folder takes no new file, while it took the lock) -> InPlace/NoNewFile.
//  8. Would let other people do other things than the file, beyond who made each one ->
//     InPlace/OtherAccessRules: the rename would change who may read or write it.
//  9. The caller fills it, by its own rows: room for the copy -> on; room only for the result in
//     the file's place -> InPlace/NoRoomForCopy; not even that -> Failed/NoRoom, the file unchanged.
// 10. Its name no longer leads to it (a sync tool moved it away, and the writes by name made
//     another file there) -> InPlace/CopyNotHeld.
// 11. The caller's writes changed nothing -> Unchanged: the file is left as it is, as the writes
//     in place leave it.
// 12. Flushed. Right before each rename: the file changed since the caller read it -> all again,
//     as in row 5; the file kept changing -> Failed/Busy, never in place: written while another
//     program saves into it, the content would be made from what that program half wrote.
// 13. The rename is refused: the copy is held (a scanner), or a file is new under a name that was
//     free -> again for 2 s, then InPlace/CopyHeld; the copy is gone -> InPlace/CopyNotHeld; the
//     file is kept open by a program -> InPlace/KeptOpen at once, where that program sees it.
// 14. Renamed over the file, under the name the folder stores it by -> Whole.
#include "file_replace.h"

#include "platform/file_entry.h"
#include "replace/access_rules.h"
#include "replace/file_lock.h"
#include "replace/file_names.h"

using platform::Attempt;

namespace replace {

namespace {

// Another setup may hold the turn while it rewrites a large file.
constexpr unsigned long kTurnPatienceMs = 30000;
// A program that holds the file letting nobody write it, or that saves into it meanwhile.
constexpr unsigned long kBusyPatienceMs = 500;
// A scanner that holds the new copy; programs that must rename on Windows wait as long.
constexpr unsigned long kRenamePatienceMs = 2000;

constexpr Replaced kBusy{Replaced::How::Failed, Replaced::Why::Busy};

Replaced InPlace(Replaced::Why why, unsigned long error = 0)
{
    return {Replaced::How::InPlace, why, error};
}

// How the file stands: a row of the table, or Whole for a plain file (or none) that a copy can
// replace, with the name the folder stores it by.
struct Standing {
    Replaced row;
    bool exists = false;
    std::string storedName;
};

Standing Row(Replaced row)
{
    return {row, false, std::string()};
}

Standing StandingOf(const std::string& folder, const std::string& name)
{
    const std::string path = folder + name;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND) return Row(InPlace(Replaced::Why::Unclear, GetLastError()));
        return IsFreeName(path) ? Standing{Replaced{}, false, name} : Row(InPlace(Replaced::Why::Linked));
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
        return Row({Replaced::How::Failed, Replaced::Why::ReadOnly, ERROR_ACCESS_DENIED});
    const std::string storedName = StoredName(path);
    const platform::FileHandle file = platform::OpenShared(path, FILE_READ_ATTRIBUTES);
    if (!file || !LiesUnderItsName(file.Get(), folder, storedName)) return Row(InPlace(Replaced::Why::Linked));
    // Sharing everything, the open keeps no other program out: the host's own profile calls open
    // the register at any moment, and must never fail because of this one.
    if (platform::OpenShared(path, GENERIC_WRITE)) return {Replaced{}, true, storedName};
    const DWORD error = GetLastError();
    return Row(error == ERROR_SHARING_VIOLATION ? kBusy : InPlace(Replaced::Why::Unclear, error));
}

Replaced Rename(ReplacementCopy& copy, const std::string& target, bool exists, const Replacement& steps,
                const platform::Pause& pause)
{
    Replaced renamed = InPlace(Replaced::Why::CopyHeld);
    platform::RetryWhileHeld(kRenamePatienceMs, pause, [&] {
        // Compared right before each rename: a save that came between would be replaced unseen.
        if (!steps.stillAsFilled()) {
            renamed = kBusy;
            return Attempt::Done;
        }
        switch (copy.TakePlace(target, exists)) {
        case ReplacementCopy::Placed::Done: renamed = Replaced{}; return Attempt::Done;
        case ReplacementCopy::Placed::CopyHeld: renamed = InPlace(Replaced::Why::CopyHeld, copy.Error()); return Attempt::Held;
        case ReplacementCopy::Placed::CopyGone: renamed = InPlace(Replaced::Why::CopyNotHeld, copy.Error()); return Attempt::Done;
        case ReplacementCopy::Placed::TargetHeld: renamed = InPlace(Replaced::Why::KeptOpen, copy.Error()); return Attempt::Done;
        }
        return Attempt::Done;
    });
    return renamed;
}

Replaced TryOnce(const std::string& folder, const std::string& name, FileLock::State turn, const Replacement& steps,
                 const platform::Pause& pause)
{
    const Standing standing = StandingOf(folder, name);
    if (standing.row.how != Replaced::How::Whole) return standing.row;
    if (turn == FileLock::State::NoNewFile) return InPlace(Replaced::Why::NoNewFile);
    if (turn == FileLock::State::NotALock) return InPlace(Replaced::Why::NoLock);
    const std::string path = folder + name;
    ReplacementCopy copy(path);
    if (!copy.Made()) return InPlace(Replaced::Why::NoNewFile, copy.Error());
    if (standing.exists && !TakeAccessRulesOf(copy.Path(), path)) return InPlace(Replaced::Why::OtherAccessRules);
    const Replaced filled = steps.fill(copy);
    if (filled.how == Replaced::How::InPlace || filled.how == Replaced::How::Failed) return filled;
    // What the copy holds says nothing where its name leads elsewhere by now: the writes went there.
    if (!copy.StillThere()) return InPlace(Replaced::Why::CopyNotHeld);
    if (filled.how == Replaced::How::Unchanged) return filled;
    if (!copy.Flush()) return InPlace(Replaced::Why::CopyNotHeld, GetLastError());
    return Rename(copy, folder + standing.storedName, standing.exists, steps, pause);
}

} // namespace

Replaced ReplaceWhole(const std::string& folder, const std::string& name, const Replacement& steps,
                      const platform::Pause& pause)
{
    const FileLock turn(folder + name, kTurnPatienceMs, pause);
    if (turn.GetState() == FileLock::State::TimedOut) return {Replaced::How::Failed, Replaced::Why::LockTimedOut};
    Replaced outcome;
    platform::RetryWhileHeld(kBusyPatienceMs, pause, [&] {
        outcome = TryOnce(folder, name, turn.GetState(), steps, pause);
        return outcome == kBusy ? Attempt::Held : Attempt::Done;
    });
    return outcome.how == Replaced::How::InPlace ? steps.writeInPlace(outcome) : outcome;
}

} // namespace replace
