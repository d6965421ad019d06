#pragma once

#include <map>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
// Its path ends with '\' like every folder value of the program.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

// Removes a file or a folder with everything in it, however long the paths inside are.
void RemoveTree(const std::string& path);
void MakeFolder(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);

// Sets or clears the read-only attribute; under Wine this takes the write bits off the file, which
// stops an unprivileged user (root writes on).
void SetReadOnly(const std::string& path, bool readOnly);
// Whether the file can be opened for writing now.
bool CanWrite(const std::string& path);
// Whether this process is refused writes to a read-only file, as an unprivileged user is.
bool RunsUnprivileged();

// Every file below the folder with its bytes, and every folder with "<folder>", keyed by the
// path below the folder: what a test compares to show that nothing on disk changed.
std::map<std::string, std::string> FolderContents(const std::string& folder);

// The same for paths longer than the A functions take (MAX_PATH), through the W functions.
void MakeFolderAnyLength(const std::string& path);
void WriteFileAnyLength(const std::string& path, const std::string& bytes);
bool ExistsAnyLength(const std::string& path);
// Makes every missing folder of the path below base (which exists), however long the path is,
// in the system's code page.
void MakeFolders(const std::string& base, const std::string& folder);

// For checking what the A functions made of a path's bytes: the ASCII part of the path widened
// as it is, so a test can spell the rest in Unicode and look for it through the W functions.
std::wstring Widened(const std::string& ascii);
bool ExistsWide(const std::wstring& path);

// Sets the current folder for the life of the object.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::string previous_;
};
