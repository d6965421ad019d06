// No DLL planted beside the setup program is ever loaded, through a whole browse and install.
//
// Copies of a DLL that writes a marker file when loaded lie beside InstPlug.exe under the names
// that Common Controls, the file-open dialog and start-up look for, and Wine is told to prefer
// such native DLLs, as Windows would. A control program without defences, started from the same
// folder, must load every copy: that proves the set-up. The setup program must load none.
#include "browse_fixture.h"
#include "platform/unique_handle.h"

namespace {

struct RegistryKeyTraits {
    using Handle = HKEY;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { RegCloseKey(h); }
};
using RegistryKey = platform::UniqueHandle<RegistryKeyTraits>;

// Not planted, because Wine 8 loads them from the program's folder where Windows would not: its
// own user32 imports version.dll, before the program's first instruction, and the DLLs that its
// system DLLs delay-load (uxtheme's msimg32.dll) are looked for there whatever
// SetDefaultDllDirectories says.
const std::vector<std::string> kPlantedNames = {
    "comctl32", "uxtheme", "dwmapi", "cryptbase", "propsys", "profapi", "netutils", "textshaping",
    "winmm", "userenv", "oleacc", "apphelp", "mpr", "ntmarta", "sspicli", "wtsapi32",
    "linkinfo", "srvcli", "cscapi", "ntshrui", "edputil", "wintypes"};

// Sets an environment variable for the programs this test starts, and takes it back afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name)
    {
        SetEnvironmentVariableA(name_, value.c_str());
    }
    ~ScopedVariable() { SetEnvironmentVariableA(name_, nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
};

// Makes Wine prefer a native DLL of each planted name for one program, as Windows would, and
// takes that back afterwards. Wine reads this when the program starts; an environment variable
// set here would not reach it, since Wine hands its own variables on from the Linux side.
class NativeFirst {
public:
    explicit NativeFirst(const std::string& exeName) : key_("Software\\Wine\\AppDefaults\\" + exeName + "\\DllOverrides")
    {
        HKEY created = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &created, nullptr))
            throw std::runtime_error("cannot create " + key_);
        const RegistryKey overrides(created);
        static constexpr char kNativeThenBuiltin[] = "native,builtin";
        for (const std::string& name : kPlantedNames)
            RegSetValueExA(overrides.Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(kNativeThenBuiltin),
                           sizeof kNativeThenBuiltin);
    }
    ~NativeFirst() { RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str()); }
    NativeFirst(const NativeFirst&) = delete;
    NativeFirst& operator=(const NativeFirst&) = delete;

private:
    std::string key_;
};

} // namespace

class PlantedDlls : public Browse {
protected:
    void SetUp() override
    {
        for (const std::string& name : kPlantedNames)
            CopyInto(WinePath(PLANTED_DLL), setupFolder_ / (name + ".dll"));
    }

    // Whatever stopped the test, the setup program may have loaded none of them.
    void TearDown() override
    {
        if (setupStarted_) {
            EXPECT_EQ(Loaded(), "") << "planted DLLs loaded by the setup program";
        }
    }

    // The planted DLLs that were loaded, one path a line; empty when none was.
    std::string Loaded() const { return FileExists(Marker()) ? ReadFileBytes(Marker()) : ""; }
    std::string Marker() const { return markers_ / "loaded.txt"; }

    bool setupStarted_ = false;
    TempFolder markers_;
    const ScopedVariable marker_{"PLANTED_DLL_MARKER", Marker()};
    const NativeFirst setupOverrides_{"InstPlug.exe"};
    const NativeFirst controlOverrides_{"load_beside.exe"};
};

TEST_F(PlantedDlls, NoneIsLoadedThroughBrowseAndInstallThoughAProgramWithoutDefencesLoadsThemAll)
{
    CopyInto(WinePath(LOAD_BESIDE_EXE), setupFolder_ / "load_beside.exe");
    {
        Program control(setupFolder_ / "load_beside.exe");
        EXPECT_EQ(control.WaitForExit(), DWORD{0});
    }
    const std::string loadedByControl = Loaded();
    for (const std::string& name : kPlantedNames)
        ASSERT_NE(loadedByControl.find("\\" + name + ".dll\r\n"), std::string::npos)
            << "Wine did not load the planted " << name << ".dll, so this test would prove nothing";
    DeleteFileA(Marker().c_str());

    setupStarted_ = true;
    Start();
    const HWND dialog = OpenDialog();
    Choose(dialog, HostExe());
    ExpectPathBoxAfterDialog(dialog, HostExe());
    Click(Item(kInstall));
    ExpectSuccessThenExit();
}
