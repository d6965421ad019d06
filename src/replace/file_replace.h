#pragma once

#include "platform/pause.h"
#include "replace/replacement_copy.h"

#include <functional>
#include <string>

namespace replace {

// What a replace did, and why: the tests assert it, the caller words what the user sees.
struct Replaced {
    enum class How { Whole, Unchanged, InPlace, Failed };
    enum class Why {
        None,
        // In place, because:
        Linked,           // other names lead to the file, or it leads to another
        OtherAccessRules, // a new file would let other people do other things with it
        NoNewFile,        // the folder takes no new file (or the name is too long)
        NoLock,           // nothing under the lock's name can serve as one
        Unclear,          // how the file stands could not be told (no right to open it for writing)
        NoRoomForCopy,    // the disk has room for the result, not for a copy beside the file
        KeptOpen,         // a program keeps the file open, and sees only what is written into it
        CopyHeld,         // a program kept the copy from being renamed for 2 s
        CopyNotHeld,      // the copy was removed, or did not take the content
        // Failed, because:
        Busy,             // the file stayed held or kept changing: written meanwhile, it would be spoilt
        ReadOnly,         // a folder or a read-only file
        NoRoom,           // not even the result fits on the disk
        LockTimedOut,     // another setup kept its turn for 30 s
        WriteFailed,      // the writes in place failed
    };
    How how = How::Whole;
    Why why = Why::None;
    unsigned long error = 0; // the system's code, where a call failed

    bool operator==(const Replaced& other) const { return how == other.how && why == other.why; }
};

// The caller's part of a replace: fill the copy (Whole when it is ready, Unchanged when the file
// holds the content already, or a row of its own), tell whether the file is still as it was when
// the copy was filled, and write straight into the file where no copy can serve.
struct Replacement {
    std::function<Replaced(ReplacementCopy& copy)> fill;
    std::function<bool()> stillAsFilled;
    // Given the row that sends the content in place; yields it where the writes succeed.
    std::function<Replaced(const Replaced& row)> writeInPlace;
};

// Puts new content in the place of the file `name` in `folder` whole or not at all where it can,
// and otherwise writes it in place, exactly as the caller's writes would without a copy. While it
// waits for another setup or a program that holds the file, it lets the time pass through `pause`.
Replaced ReplaceWhole(const std::string& folder, const std::string& name, const Replacement& steps,
                      const platform::Pause& pause);

} // namespace replace
