#include "support/temp_folder.h"

#include "platform/unique_handle.h"

#include <windows.h>

#include <stdexcept>

using platform::FileHandle;
using platform::FindHandle;

namespace {

void Check(bool ok, const std::string& what)
{
    if (!ok) throw std::runtime_error(what + " failed, error " + std::to_string(GetLastError()));
}

// Writes the bytes into a file just created for writing.
void WriteWhole(const FileHandle& file, const std::string& path, const std::string& bytes)
{
    Check(file.Valid(), "CreateFile " + path);
    DWORD written = 0;
    Check(WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size(),
          "WriteFile " + path);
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

namespace {

// The W functions with "\\?\" take paths of any length; the A functions stop at MAX_PATH.
std::wstring WidePath(const std::string& path)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(), length);
    const bool absolute = wide.size() > 2 && wide[1] == L':' && wide[2] == L'\\';
    return absolute ? L"\\\\?\\" + wide : wide;
}

void RemoveWideTree(std::wstring folder)
{
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileW(folder.c_str());
        return;
    }
    WIN32_FIND_DATAW entry;
    FindHandle search(FindFirstFileW((folder + L"\\*").c_str(), &entry));
    if (search) {
        do {
            const std::wstring name = entry.cFileName;
            if (name != L"." && name != L"..") RemoveWideTree(folder + L"\\" + name);
        } while (FindNextFileW(search.Get(), &entry));
    }
    search.Reset();
    RemoveDirectoryW(folder.c_str());
}

} // namespace

void RemoveTree(const std::string& path)
{
    RemoveWideTree(WidePath(path));
}

void MakeFolderAnyLength(const std::string& path)
{
    Check(CreateDirectoryW(WidePath(path).c_str(), nullptr) != 0, "CreateDirectoryW " + path);
}

void WriteFileAnyLength(const std::string& path, const std::string& bytes)
{
    WriteWhole(FileHandle(CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr)),
               path, bytes);
}

bool ExistsAnyLength(const std::string& path)
{
    return ExistsWide(WidePath(path));
}

void MakeFolders(const std::string& base, const std::string& folder)
{
    // The second byte of a double-byte character may be 0x5C, which is no separator there.
    for (std::size_t end = base.size(); end < folder.size(); ++end) {
        if (IsDBCSLeadByte(static_cast<BYTE>(folder[end]))) {
            ++end;
        } else if (folder[end] == '\\' && !ExistsAnyLength(folder.substr(0, end))) {
            MakeFolderAnyLength(folder.substr(0, end));
        }
    }
}

std::wstring Widened(const std::string& ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

bool ExistsWide(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void MakeFolder(const std::string& path)
{
    Check(CreateDirectoryA(path.c_str(), nullptr) != 0, "CreateDirectoryA " + path);
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    WriteWhole(FileHandle(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr)),
               path, bytes);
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

namespace {

void AddContents(const std::string& folder, const std::string& below, std::map<std::string, std::string>& contents)
{
    WIN32_FIND_DATAA entry;
    FindHandle search(FindFirstFileA((folder + below + "*").c_str(), &entry));
    if (!search) return;
    do {
        const std::string name = below + entry.cFileName;
        if (std::string(entry.cFileName) == "." || std::string(entry.cFileName) == "..") continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            contents[name] = "<folder>";
            AddContents(folder, name + "\\", contents);
        } else {
            contents[name] = ReadFileBytes(folder + name);
        }
    } while (FindNextFileA(search.Get(), &entry));
}

} // namespace

std::map<std::string, std::string> FolderContents(const std::string& folder)
{
    std::map<std::string, std::string> contents;
    AddContents(folder, "", contents);
    return contents;
}

void SetReadOnly(const std::string& path, bool readOnly)
{
    Check(SetFileAttributesA(path.c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL) != 0,
          "SetFileAttributesA " + path);
}

bool CanWrite(const std::string& path)
{
    const FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.Valid();
}

bool RunsUnprivileged()
{
    const TempFolder folder;
    const std::string probe = folder / "probe.txt";
    WriteFileBytes(probe, "");
    SetReadOnly(probe, true);
    const bool refused = !CanWrite(probe);
    SetReadOnly(probe, false);
    return refused;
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
