#pragma once

#include "replace/file_replace.h"

#include <ostream>

namespace replace {

// A replace's outcome in words, for the tests' failure messages: "InPlace/Linked (error 5)". Beside
// Replaced, so that googletest finds it by argument-dependent lookup.
inline void PrintTo(const Replaced& outcome, std::ostream* out)
{
    static const char* const kHow[] = {"Whole", "Unchanged", "InPlace", "Failed"};
    static const char* const kWhy[] = {"None", "Linked", "OtherAccessRules", "NoNewFile", "NoLock", "Unclear",
                                       "NoRoomForCopy", "KeptOpen", "CopyHeld", "CopyNotHeld", "Busy",
                                       "ReadOnly", "NoRoom", "LockTimedOut", "WriteFailed"};
    *out << kHow[static_cast<int>(outcome.how)] << "/" << kWhy[static_cast<int>(outcome.why)];
    if (outcome.error) *out << " (error " << outcome.error << ")";
}

} // namespace replace

inline constexpr replace::Replaced kWhole{replace::Replaced::How::Whole};
inline constexpr replace::Replaced kUnchanged{replace::Replaced::How::Unchanged};
inline constexpr replace::Replaced InPlaceBecause(replace::Replaced::Why why)
{
    return {replace::Replaced::How::InPlace, why};
}
inline constexpr replace::Replaced FailedBecause(replace::Replaced::Why why)
{
    return {replace::Replaced::How::Failed, why};
}
