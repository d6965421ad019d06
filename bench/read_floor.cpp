// The floor for the host check: the least any program can do to read the file whole, a plain
// sequential read through a 1 MiB buffer.
#include "support.h"

int main(int argc, char** argv)
{
    if (argc != 2) return Fail("usage: read_floor <path>");
    return MeasureOnce(std::string("could not read ") + argv[1], [&] { return ReadWholeFile(argv[1]); });
}
