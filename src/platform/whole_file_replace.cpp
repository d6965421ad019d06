// Replacing a file whole, decided case by case. "In place" is what the content does when written
// straight into the file (the three profile writes, for the register): never worse than that, and
// safer wherever a copy can serve. Read it top down; the first condition that holds decides.
//
// 1. "<name>.lock" is held by another setup -> wait, the window answering, at most 30 s; then the
//    write error. It is changing the file. (ConcurrentSetups.*, RegisterSituations.LongWait...)
// 2. "<name>.lock" cannot be made -> in place, without the lock. The folder takes no new file, so
//    no copy could be made either. (AccessDenied.RegisterInAFolderThatTakesNoNewFile...)
// 3. The file is a folder, or read-only -> the write error. A write into it fails on Windows
//    (Wine as root would write it anyway). (PluginRegister.ReadOnlyRegister..., FailedWrite...)
// 4. The file is a link: a reparse point, one of several hard links, or lying elsewhere than its
//    name says (how Wine shows a Unix symbolic link) -> in place. A rename would cut the other
//    names off. (RegisterSituations.LinkedRegister...)
// 5. A program holds the file letting nobody write it -> try again for half a second; then the
//    write error, as in place. A scanner lets go in a moment. (HeldFiles.*)
// 6. A copy beside it, "<name>.instplug.tmp" (one found there is a left-over, removed), would get
//    other access rules than the file -> in place. A rename would change who may read or write it;
//    under Wine a new file's Unix mode, except the group's bits, which Wine shows no program.
//    (PluginRegister.KeepsTheRegistersUnixMode)
// 7. Otherwise the copy: it takes the file's bytes, checked by reading them back, then the
//    content's writes, then the content's own check, then it is flushed and renamed over the file.
//    - The file cannot be read whole, the copy not written or flushed (a save under way, a full
//      disk), or the file changed since it was read (a save) -> all again, for half a second; then
//      the write error, never in place: written while another program saves into it, the content
//      would be made from what that program had half written. (RegisterSituations.HostSaving...,
//      FullDisk.*)
//    - The copy does not hold what the content expects: cut short, removed and made again by a
//      write, or an odd file that the writes rewrite otherwise than it reads -> in place.
//      (RegisterFiles.ACopyCutShort..., ACopyRemoved..., RandomOddRegisters...,
//      RegisterSituations.Cleaner...)
//    - The rename is refused, for 10 ms (a program keeps the file open; a momentary reader lets
//      go sooner) -> in place, where that program's handle sees it. (RegisterSituations.HeldOpen...)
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
    // A change keeps the file's attributes; a file copied anew takes its source's, as CopyFileA gives them.
    if (!copy.Flush() || (exists && !copy.CarryOver(content.ChangesTheFile()))) return Outcome::Again;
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
