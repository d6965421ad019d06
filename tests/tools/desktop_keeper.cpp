// Keeps Wine's desktop open for a whole test run. Wine closes the desktop (explorer.exe) soon after
// the last program using it ends; the next program that needs it then waits for a new one, up to
// 10 s, and in a new prefix the windows of later programs were seen never to turn up. Started by
// wine_start (scripts/wine-env.sh), it uses the desktop and waits until wine_stop ends Wine.
#include <windows.h>

int main()
{
    GetDesktopWindow();
    Sleep(INFINITE);
}
