#pragma once

#include "replace/file_replace.h"

#include <ostream>

// A replace's outcome in words, for the tests' failure messages: "InPlace/Linked (error 5)".
inline void PrintTo(const Replaced& outcome, std::ostream* out)
{
    static const char* const kHow[] = {"Whole", "Unchanged", "InPlace", "Failed"};
    static const char* const kWhy[] = {"None", "Linked", "OtherAccessRules", "NoNewFile", "NoLock", "Unclear",
                                       "NoRoomForCopy", "KeptOpen", "CopyHeld", "CopyNotHeld", "Busy",
                                       "ReadOnly", "NoRoom", "LockTimedOut", "WriteFailed"};
    *out << kHow[static_cast<int>(outcome.how)] << "/" << kWhy[static_cast<int>(outcome.why)];
    if (outcome.error) *out << " (error " << outcome.error << ")";
}

inline constexpr Replaced kWhole{Replaced::How::Whole};
inline constexpr Replaced kUnchanged{Replaced::How::Unchanged};
inline constexpr Replaced InPlaceBecause(Replaced::Why why)
{
    return {Replaced::How::InPlace, why};
}
inline constexpr Replaced FailedBecause(Replaced::Why why)
{
    return {Replaced::How::Failed, why};
}
