// Replacing a file whole, decided case by case. "In place" is what the content does when written
// straight into the file: never worse than that, and safer wherever a copy can serve.
//
// | condition                                          | path                    | why                                                             | shown by                          |
// |----------------------------------------------------|-------------------------|-----------------------------------------------------------------|-----------------------------------|
// | another setup holds "<name>.lock"                  | wait (≤ 30 s), or fail  | it is changing the file; the window answers meanwhile            | ConcurrentSetups, RegisterSituations.LongWait... |
// | "<name>.lock" cannot be made                       | in place                | the folder takes no new file: no copy could be made either       | AccessDenied.RegisterInFolderThatTakesNoNewFile |
// | a folder, or read-only                             | fail                    | a write into it fails (Wine as root would write it anyway)       | PluginRegister.ReadOnly..., FailedWrite... |
// | a link: reparse point, hard links, or lying        | in place                | a rename would cut the other names off                          | RegisterSituations.LinkedRegister... |
// |   elsewhere than its name says (Wine's symlinks)   |                         |                                                                 |                                   |
// | held by a program that lets others write, delete   | in place                | a rename would leave its handle on the old file                 | RegisterSituations.HeldOpen...    |
// | held by a program that lets others write, not      | copy; a refused rename  | a save holds it for a moment; a program that keeps it open      | RegisterSituations.HeldOpen..., HostSaving... |
// |   delete                                           |   means in place        |   makes the rename fail at once                                  |                                   |
// | held by a program that lets nobody write           | wait (≤ 0.5 s), or fail | a scanner lets go in a moment; a write in place fails too        | HeldFiles.*                       |
// | the copy's access rules differ from the file's     | in place                | a rename would change who may read and write it (under Wine:    | register_modes.sh                 |
// |                                                    |                         |   the Unix mode, but for the group's bits, which Wine hides)     |                                   |
// | the copy is removed or replaced meanwhile          | in place                | a cleaner took it; in place does not need it                    | RegisterFiles.CopyRemoved..., Cleaner... |
// | the copy holds less than the content               | fail, file unchanged    | a full disk cut it short                                        | RegisterFiles.CutCopy..., FullDisk |
// | the file changed since it was read                 | once more, then in place| another program saved into it                                   | RegisterSituations.HostSaving...  |
// | the rename is refused                              | in place                | a program holds the file open                                   | RegisterSituations.HeldOpen...    |
#include "whole_file_replace.h"

#include "platform/file_lock.h"
#include "platform/file_security.h"
#include "platform/file_use.h"
#include "platform/replacement_copy.h"
#include "platform/whole_file.h"

namespace {

// Another setup may hold the lock while it rewrites a large file.
constexpr unsigned long kLockPatienceMs = 30000;
// A program that holds the file letting nobody write it (a virus scanner, an indexer), or that
// saves into it while the copy is made, is given this long to be done.
constexpr unsigned long kBusyPatienceMs = 500;
// A program that reads or saves the file holds it open for a moment, and the rename is refused
// meanwhile; one that keeps it open refuses every rename, and sees the content only in place.
constexpr unsigned long kMomentPatienceMs = 10;

// Again: the file was busy (held, changed meanwhile, or the copy could not be made whole); a new
// attempt may find it free, but one that never does ends with the write error, never in place.
enum class Outcome { Done, InPlace, Fail, Again };

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

Outcome ThroughCopy(const std::string& path, NewContent& content, const Pause& pause)
{
    std::optional<WholeFile> before;
    // A file that cannot be read whole is most likely being written by another program just now.
    if (content.ChangesTheFile() && !(before = WholeFile::Read(path))) return Outcome::Again;
    ReplacementCopy copy(path);
    if (!copy.Made()) return Outcome::InPlace;
    const bool exists = before ? before->exists : Exists(path);
    if (exists && !SameAccessRules(path, copy.Path())) return Outcome::InPlace;
    // A copy that cannot take the file's bytes lacks room, or somebody removed it meanwhile.
    if (before && !copy.Write(before->bytes)) return Outcome::Again;
    if (before && !copy.Holds(before->bytes)) return Outcome::InPlace;
    if (!content.WriteInto(copy.Path())) return Outcome::InPlace;
    // The content may have read the file itself, after another program's save.
    const auto changed = [&] { return before && !before->Unchanged(path); };
    // A copy that does not hold what the content expects (cut short; removed and made again by a
    // write; an odd file that the writes rewrite otherwise than it reads) is left to the writes in
    // place.
    if (!content.IsWhole(copy.Path())) return changed() ? Outcome::Again : Outcome::InPlace;
    if (!copy.Flush() || (exists && !copy.CarryOver())) return Outcome::Again;
    Outcome outcome = Outcome::InPlace;
    RetryWhileHeld(kMomentPatienceMs, pause, [&] {
        // Compared right before each rename: a save that came between would be replaced unseen.
        outcome = changed() ? Outcome::Again : copy.TakePlace(exists) ? Outcome::Done : Outcome::InPlace;
        return outcome == Outcome::InPlace ? Attempt::Held : Attempt::Done;
    });
    return outcome;
}

Outcome TryOnce(const std::string& folder, const std::string& name, NewContent& content, bool locked,
                const Pause& pause)
{
    switch (UseOf(folder, name)) {
    case FileUse::Refused: return Outcome::Fail;
    case FileUse::Exclusive: return Outcome::Again;
    case FileUse::Missing:
    case FileUse::Writable: return locked ? ThroughCopy(folder + name, content, pause) : Outcome::InPlace;
    default: return Outcome::InPlace;
    }
}

} // namespace

bool ReplaceWhole(const std::string& folder, const std::string& name, NewContent& content, const Pause& pause)
{
    const std::string path = folder + name;
    const FileLock lock(path, kLockPatienceMs, pause);
    if (lock.GetState() == FileLock::State::TimedOut) return false;
    Outcome outcome = Outcome::InPlace;
    RetryWhileHeld(kBusyPatienceMs, pause, [&] {
        outcome = TryOnce(folder, name, content, lock.GetState() == FileLock::State::Held, pause);
        return outcome == Outcome::Again ? Attempt::Held : Attempt::Done;
    });
    if (outcome == Outcome::Done) return true;
    // A file that stayed busy is not written in place either: written while another program saves
    // into it, the content would be made from what that program had half written.
    if (outcome != Outcome::InPlace) return false;
    return content.WriteInPlace(path);
}
