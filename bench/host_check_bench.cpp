// Times one host program check, IsHostExecutable, on the path given, and reports this process's
// peak memory, which must not grow with the size of the host program.
#include "install/host_check.h"
#include "support.h"

int main(int argc, char** argv)
{
    if (argc != 2) return Fail("usage: host_check_bench <path of zorvella.exe>");
    return MeasureOnce(std::string("host check refused ") + argv[1], [&] { return IsHostExecutable(argv[1]); });
}
