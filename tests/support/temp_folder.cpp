#include "support/temp_folder.h"

#include "platform/unique_handle.h"

#include <windows.h>

#include <stdexcept>

namespace {

void Check(bool ok, const std::string& what)
{
    if (!ok) throw std::runtime_error(what + " failed, error " + std::to_string(GetLastError()));
}

} // namespace

TempFolder::TempFolder()
{
    static unsigned counter = 0;
    char temp[MAX_PATH];
    Check(GetTempPathA(MAX_PATH, temp) != 0, "GetTempPathA");
    path_ = std::string(temp) + "instplug-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(GetTickCount()) + "-" + std::to_string(++counter) + "\\";
    MakeFolder(path_);
}

TempFolder::~TempFolder()
{
    RemoveTree(path_);
}

void RemoveTree(const std::string& path)
{
    std::string folder = path;
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileA(folder.c_str());
        return;
    }
    WIN32_FIND_DATAA entry;
    FindHandle search(FindFirstFileA((folder + "\\*").c_str(), &entry));
    if (search) {
        do {
            const std::string name = entry.cFileName;
            if (name != "." && name != "..") RemoveTree(folder + "\\" + name);
        } while (FindNextFileA(search.Get(), &entry));
    }
    search.Reset();
    RemoveDirectoryA(folder.c_str());
}

void MakeFolder(const std::string& path)
{
    Check(CreateDirectoryA(path.c_str(), nullptr) != 0, "CreateDirectoryA " + path);
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    Check(file.Valid(), "CreateFileA " + path);
    DWORD written = 0;
    Check(WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size(),
          "WriteFile " + path);
}

std::string ReadFileBytes(const std::string& path)
{
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    Check(file.Valid(), "CreateFileA " + path);
    std::string bytes(GetFileSize(file.Get(), nullptr), '\0');
    DWORD read = 0;
    Check(ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
              read == bytes.size(),
          "ReadFile " + path);
    return bytes;
}

bool FileExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

CurrentFolder::CurrentFolder(const std::string& folder)
{
    char previous[MAX_PATH];
    Check(GetCurrentDirectoryA(MAX_PATH, previous) != 0, "GetCurrentDirectoryA");
    previous_ = previous;
    Check(SetCurrentDirectoryA(folder.c_str()) != 0, "SetCurrentDirectoryA " + folder);
}

CurrentFolder::~CurrentFolder()
{
    SetCurrentDirectoryA(previous_.c_str());
}
