// Prints what Windows' own signature check, WinVerifyTrust, says of a file's Authenticode
// signature, as the loader's and the UAC prompt's checks ask it:
//   verify_trust <file>    prints the result code in hex, e.g. 0x800B0100 for "no signature"
// Exits with 0 once the code is printed, whatever it is.
#include <windows.h>

#include <softpub.h>
#include <wintrust.h>

#include <cstdio>
#include <string>

namespace {

std::wstring Wide(const char* text)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(length > 0 ? length : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    return wide;
}

// One verification of one file; the state the system keeps for it is released at the end.
class TrustCheck {
public:
    explicit TrustCheck(const std::wstring& path)
    {
        file_.cbStruct = sizeof file_;
        file_.pcwszFilePath = path.c_str();
        data_.cbStruct = sizeof data_;
        data_.dwUIChoice = WTD_UI_NONE;
        // No network here: revocation lists cannot be fetched.
        data_.fdwRevocationChecks = WTD_REVOKE_NONE;
        data_.dwUnionChoice = WTD_CHOICE_FILE;
        data_.pFile = &file_;
        data_.dwStateAction = WTD_STATEACTION_VERIFY;
        result_ = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action_, &data_);
    }
    ~TrustCheck()
    {
        data_.dwStateAction = WTD_STATEACTION_CLOSE;
        WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action_, &data_);
    }
    TrustCheck(const TrustCheck&) = delete;
    TrustCheck& operator=(const TrustCheck&) = delete;

    LONG Result() const noexcept { return result_; }

private:
    GUID action_ = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    WINTRUST_FILE_INFO file_{};
    WINTRUST_DATA data_{};
    LONG result_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: verify_trust <file>\n", stderr);
        return 2;
    }
    const std::wstring path = Wide(argv[1]);
    const TrustCheck check(path);
    std::printf("0x%08lX\n", static_cast<unsigned long>(check.Result()));
    return 0;
}
