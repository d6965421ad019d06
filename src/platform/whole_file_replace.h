#pragma once

#include "platform/pause.h"

#include <string>

// New content for a file, which ReplaceWhole puts in the file's place.
class NewContent {
public:
    virtual ~NewContent() = default;

    // Whether the content is a change of the file's present bytes rather than made anew: the copy
    // then starts as those bytes, and a change that another program makes meanwhile is seen.
    virtual bool ChangesTheFile() const = 0;
    // Writes the content into the copy at copyPath. False where the copy did not take it: the file
    // is then written in place. May raise the caller's own errors.
    virtual bool WriteInto(const std::string& copyPath) = 0;
    // Whether the copy holds the whole content, read back as its readers read it: a disk that fills
    // up can cut a file short while every write reports success.
    virtual bool IsWhole(const std::string& copyPath) const = 0;
    // Writes the content straight into the file, where a copy cannot serve; false when that fails.
    // May raise the caller's own errors.
    virtual bool WriteInPlace(const std::string& path) = 0;
};

// Puts the content in the place of the file `name` in `folder` whole or not at all where it can:
// made in a copy beside it, checked, put on the disk and renamed over the file, under a lock that
// other setups take too. Otherwise it is written straight into the file, exactly as content that
// never knew of copies would write it. Yields false when the file could not be written (it is
// then as it was, unless the failed write was made in place); the caller words the error.
bool ReplaceWhole(const std::string& folder, const std::string& name, NewContent& content, const Pause& pause);
