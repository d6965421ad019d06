// Stands in for the host program saving its settings into the register while it runs: writes
// key save<N>=value<N> of section "host" through the profile functions every <interval> ms (or a
// random number of ms from <least> to <most>), until its standard input ends. A save refused for a
// sharing violation is made again at the next turn. Then prints how many it wrote and how many were
// refused; any other failed save ends it with "error <code>".
// Usage: host_saves <register> <interval ms | least-most ms>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <random>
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
    const std::string interval = argv[2];
    const std::size_t dash = interval.find('-');
    const int least = std::atoi(interval.c_str());
    const int most = dash == std::string::npos ? least : std::atoi(interval.c_str() + dash + 1);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pause(least, most);
    int saved = 0;
    int refused = 0;
    while (!InputEnded()) {
        const std::string number = std::to_string(saved + 1);
        if (WritePrivateProfileStringA("host", ("save" + number).c_str(), ("value" + number).c_str(), argv[1])) {
            ++saved;
        } else if (GetLastError() == ERROR_SHARING_VIOLATION) {
            ++refused;
        } else {
            std::printf("error %lu\n", GetLastError());
            return 1;
        }
        Sleep(static_cast<DWORD>(pause(random)));
    }
    std::printf("%d %d\n", saved, refused);
    return 0;
}
