#pragma once

// Every text the program shows a user comes from src/facts.txt (through the facts.h the build makes
// of it), so that the program, its tests and its scripts say the same words. Here the messages that
// name a file are put together.
#include "facts.h"

#include <string>

// Source and target joined by the arrow, with nothing between.
inline std::string CouldNotCopyMessage(const std::string& source, const std::string& target)
{
    return kCouldNotCopyPrefix + source + kCopyArrow + target;
}

inline std::string UnableToWriteMessage(const std::string& path)
{
    return kUnableToWritePrefix + path;
}

inline std::string NoFreeSlotMessage(const std::string& registerPath)
{
    return kNoFreeSlotPrefix + registerPath;
}
