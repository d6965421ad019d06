#!/usr/bin/env python3
"""Checks of the built setup exe that decide whether Windows can trust it.

    pe_check.py imports <exe>
    pe_check.py characteristics <exe>
    pe_check.py manifest <exe> <read_resources.exe>
    pe_check.py version <exe> <read_resources.exe> <project version> <application title> <copyright>
    pe_check.py icon <exe> <read_resources.exe>

The headers are read with the cross toolchain's objdump; the resources through Windows' own
resource and version functions, by a small tool run under Wine. Exits non-zero on any failure.
"""
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

OBJDUMP = "x86_64-w64-mingw32-objdump"

# DLLs that Windows always takes from System32 (known DLLs), whatever lies beside the program.
# Any other DLL, comctl32 included, is loaded at run time once the DLL search is limited: what the
# import table names is loaded before the program's first line, together with the DLLs it needs.
KNOWN_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comdlg32.dll", "advapi32.dll",
              "shell32.dll", "msvcrt.dll", "ole32.dll"}

DYNAMIC_BASE, HIGH_ENTROPY_VA, NX_COMPAT = 0x0040, 0x0020, 0x0100

ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPAT_V1 = "{urn:schemas-microsoft-com:compatibility.v1}"
WINDOWS_SETTINGS_2017 = "{http://schemas.microsoft.com/SMI/2017/WindowsSettings}"
SUPPORTED_OS = {
    "Windows 7": "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "Windows 8": "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    "Windows 8.1": "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "Windows 10 and 11": "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
}

EXPECTED_STRINGS = {
    "OriginalFilename": "InstPlug.exe",
    "InternalName": "InstPlug",
}


def headers(exe):
    return subprocess.run([OBJDUMP, "-p", exe], check=True, capture_output=True, text=True).stdout


def read_resource(tool, exe, *what):
    # Wine sees the Linux root as drive Z:.
    run = subprocess.run(["wine", tool, "Z:" + exe, *what], capture_output=True)
    return run.stdout if run.returncode == 0 else None


def imported_dlls(exe):
    return sorted({line.split(":", 1)[1].strip().lower()
                   for line in headers(exe).splitlines() if line.strip().startswith("DLL Name:")})


def manifest_of(tool, exe):
    text = read_resource(tool, exe, "manifest")
    return None if text is None else ElementTree.fromstring(text)


def has_common_controls_6(manifest):
    for identity in manifest.iterfind(f".//{ASM_V1}dependentAssembly/{ASM_V1}assemblyIdentity"):
        if (identity.get("name") == "Microsoft.Windows.Common-Controls" and identity.get("version") == "6.0.0.0"
                and identity.get("publicKeyToken") == "6595b64144ccf1df"
                and identity.get("processorArchitecture") in ("amd64", "*")):
            return True
    return False


def application_settings(manifest):
    """The elements inside <application><windowsSettings> (asm.v3), where Windows looks for them."""
    for settings in manifest.iterfind(f"{ASM_V3}application/{ASM_V3}windowsSettings"):
        yield from settings


def check_imports(exe):
    dlls = imported_dlls(exe)
    if not dlls:
        return ["no import table found"]
    return [f"imports {dll}, which Windows may load from beside the program" for dll in dlls if dll not in KNOWN_DLLS]


def check_characteristics(exe):
    values = [line.split()[1] for line in headers(exe).splitlines() if line.startswith("DllCharacteristics")]
    if not values:
        return ["no DllCharacteristics in the header"]
    flags = int(values[0], 16)
    wanted = {"DYNAMIC_BASE (ASLR)": DYNAMIC_BASE, "HIGH_ENTROPY_VA": HIGH_ENTROPY_VA, "NX_COMPAT (DEP)": NX_COMPAT}
    return [f"{name} is off" for name, bit in wanted.items() if not flags & bit]


def check_manifest(exe, tool):
    manifest = manifest_of(tool, exe)
    if manifest is None:
        return ["no manifest (type 24, ID 1)"]
    failures = []
    levels = [(e.get("level"), e.get("uiAccess")) for e in manifest.iter(ASM_V3 + "requestedExecutionLevel")]
    # An administrator is asked to elevate once, a standard user runs with their own rights; either
    # way no file-system virtualisation, which any declared level turns off.
    if levels != [("highestAvailable", "false")]:
        failures.append(f"execution level is {levels}, not highestAvailable without uiAccess")
    if not has_common_controls_6(manifest):
        failures.append("no dependency on Common Controls 6 for amd64")
    listed = {e.get("Id") for e in manifest.iter(COMPAT_V1 + "supportedOS")}
    failures += [f"{name} is not a supported OS" for name, guid in SUPPORTED_OS.items() if guid not in listed]
    # The layout is in pixels: Windows scales the window, GDI scaling keeps its text sharp, and any
    # DPI awareness declared would leave the window unscaled and too small on high-DPI displays.
    scaling = [(e.text or "").strip() for e in application_settings(manifest)
               if e.tag == WINDOWS_SETTINGS_2017 + "gdiScaling"]
    if scaling != ["true"]:
        failures.append(f"gdiScaling under application/windowsSettings is {scaling}, not ['true']")
    awareness = sorted({e.tag for e in manifest.iter() if e.tag.split("}")[-1] in ("dpiAware", "dpiAwareness")})
    if awareness:
        failures.append(f"declares DPI awareness: {awareness}")
    # The program is ANSI by design: the system's code page must stay in charge.
    if any(e.tag.endswith("}activeCodePage") for e in manifest.iter()):
        failures.append("sets activeCodePage")
    return failures


def check_version(exe, tool, project_version, application_title, copyright_text):
    expected = dict(EXPECTED_STRINGS, FileVersion=project_version, ProductVersion=project_version,
                    FileDescription=application_title, ProductName=application_title,
                    LegalCopyright=copyright_text)
    failures = []
    for name, wanted in expected.items():
        value = read_resource(tool, exe, "version", name)
        actual = None if value is None else value.decode("cp1252")
        if actual != wanted:
            failures.append(f"{name} is {actual!r}, not {wanted!r}")
    return failures


def check_icon(exe, tool):
    # The program icon, shown for the taskbar entry: one image, 32 by 32 pixels in 16 colours.
    listed = read_resource(tool, exe, "icon", "MAINICON")
    if listed is None:
        return ["no icon group MAINICON"]
    images = listed.decode("ascii").split()
    if images != ["32x32", "16", "4"]:
        return [f"MAINICON holds {images} (size, colours, bits per pixel), not one 32x32 image in 16 colours"]
    return []


CHECKS = {"imports": check_imports, "characteristics": check_characteristics,
          "manifest": check_manifest, "version": check_version, "icon": check_icon}


def main(argv):
    if len(argv) < 3 or argv[1] not in CHECKS:
        print(__doc__, file=sys.stderr)
        return 2
    failures = CHECKS[argv[1]](*argv[2:])
    for failure in failures:
        print(f"{argv[2]}: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
