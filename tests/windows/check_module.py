#!/usr/bin/python3
"""Checks the built Windows module file itself: the VST3 entry points it exports, the DLLs it imports (Windows'
own only: everything else is linked in) and its version resource, read back with pefile.

Usage: check_module.py <path to Lumetra.vst3/Contents/x86_64-win/Lumetra.vst3>
"""
import sys
import unittest

import pefile

MODULE = None

# DLLs that every 64-bit Windows installation provides (lower case). Anything else - the MinGW runtime's
# libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll, or zlib1.dll, libpng16.dll - would keep a host
# from loading the module on a machine without them.
WINDOWS_DLLS = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "crypt32.dll", "d2d1.dll", "d3d11.dll", "dwmapi.dll",
    "dwrite.dll", "dxgi.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll",
    "oleaut32.dll", "opengl32.dll", "rpcrt4.dll", "setupapi.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
    "uxtheme.dll", "version.dll", "wininet.dll", "winmm.dll", "ws2_32.dll", "wsock32.dll",
}

EXPECTED_STRINGS = {
    "CompanyName": "Velmorcast Audio",
    "FileDescription": "Lumetra",
    "FileVersion": "1.0.0",
    "ProductName": "Lumetra",
    "ProductVersion": "1.0.0",
}


def version_of(most_significant, least_significant):
    return (most_significant >> 16, most_significant & 0xFFFF, least_significant >> 16, least_significant & 0xFFFF)


class ModuleFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(MODULE)

    def test_is_a_64_bit_dll(self):
        self.assertEqual(self.pe.FILE_HEADER.Machine, pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"])
        self.assertTrue(self.pe.is_dll())

    def test_exports_the_vst3_entry_points(self):
        exports = {symbol.name.decode() for symbol in self.pe.DIRECTORY_ENTRY_EXPORT.symbols if symbol.name}
        print("exports:", ", ".join(sorted(exports)))
        for name in ("GetPluginFactory", "InitDll", "ExitDll"):
            self.assertIn(name, exports)

    def test_imports_only_windows_dlls(self):
        imports = sorted(entry.dll.decode() for entry in self.pe.DIRECTORY_ENTRY_IMPORT)
        print("imports:", ", ".join(imports))
        self.assertTrue(imports)
        foreign = [name for name in imports if name.lower() not in WINDOWS_DLLS]
        self.assertEqual(foreign, [], "DLLs that are not part of Windows")
        delayed = getattr(self.pe, "DIRECTORY_ENTRY_DELAY_IMPORT", [])
        self.assertEqual([entry.dll.decode() for entry in delayed if entry.dll.decode().lower() not in WINDOWS_DLLS], [])

    def test_version_resource(self):
        tables = []
        translations = []
        for info in self.pe.FileInfo[0]:
            if info.Key == b"StringFileInfo":
                tables.extend(info.StringTable)
            elif info.Key == b"VarFileInfo":
                for var in info.Var:
                    translations.append(var.entry.get(b"Translation"))

        self.assertEqual(len(tables), 1, "one string block")
        self.assertEqual(tables[0].LangID, b"040904E4")
        strings = {key.decode(): value.decode() for key, value in tables[0].entries.items()}
        print("version strings:", strings)
        self.assertEqual(strings, EXPECTED_STRINGS)
        self.assertEqual(translations, ["0x0409 0x04e4"])

        fixed = self.pe.VS_FIXEDFILEINFO[0]
        self.assertEqual(version_of(fixed.FileVersionMS, fixed.FileVersionLS), (1, 0, 0, 0))
        self.assertEqual(version_of(fixed.ProductVersionMS, fixed.ProductVersionLS), (1, 0, 0, 0))
        self.assertEqual(fixed.FileType, 2)  # VFT_DLL


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    MODULE = sys.argv.pop(1)
    unittest.main(verbosity=2)
