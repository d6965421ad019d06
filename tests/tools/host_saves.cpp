// Stands in for the host program saving its settings into the register while it runs: writes
// key save<N>=value<N> of section "host" through the profile functions every <interval> ms,
// until its standard input ends. Then prints how many it wrote.
// Usage: host_saves <register> <interval ms>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool InputEnded()
{
    DWORD waiting = 0;
    return !PeekNamedPipe(GetStdHandle(STD_INPUT_HANDLE), nullptr, 0, nullptr, &waiting, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) return 2;
    const DWORD interval = static_cast<DWORD>(std::atoi(argv[2]));
    int saved = 0;
    while (!InputEnded()) {
        const std::string number = std::to_string(saved + 1);
        if (!WritePrivateProfileStringA("host", ("save" + number).c_str(), ("value" + number).c_str(), argv[1])) {
            std::printf("error %lu\n", GetLastError());
            return 1;
        }
        ++saved;
        Sleep(interval);
    }
    std::printf("%d\n", saved);
    return 0;
}
