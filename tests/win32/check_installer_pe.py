#!/usr/bin/python3
"""Checks that an installer or uninstaller carries the product icon, the program's version record
and a manifest that asks for no elevation.

Usage: check_installer_pe.py PROGRAM_EXE ICON_ICO SETUP_EXE...
Reads the files with Debian's python3-pefile.
"""
import sys
import unittest

import pefile

PROGRAM, ICON_ICO, *SETUPS = sys.argv[1:]
RT_ICON, RT_MANIFEST = 3, 24
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def strings(pe):
    """{key: value} of the version record's string tables."""
    found = {}
    for info in pe.FileInfo[0]:
        for table in getattr(info, "StringTable", []):
            found.update({key.decode(): value.decode() for key, value in table.entries.items()})
    return found


def resources_of_type(pe, wanted):
    found = []
    for rtype in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if rtype.id != wanted:
            continue
        for entry in rtype.directory.entries:
            for leaf in entry.directory.entries:
                data = leaf.data.struct
                found.append(pe.get_data(data.OffsetToData, data.Size))
    return found


class SetupExecutableTest(unittest.TestCase):
    def setUp(self):
        self.program = pefile.PE(PROGRAM)

    def test_version_record_matches_the_program(self):
        program_strings = strings(self.program)
        program_fixed = self.program.VS_FIXEDFILEINFO[0]
        for path in SETUPS:
            with self.subTest(path=path):
                setup = pefile.PE(path)
                fixed = setup.VS_FIXEDFILEINFO[0]
                self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS),
                                 (program_fixed.ProductVersionMS, program_fixed.ProductVersionLS))
                self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS),
                                 (program_fixed.FileVersionMS, program_fixed.FileVersionLS))
                setup_strings = strings(setup)
                for key in ("CompanyName", "ProductName", "ProductVersion", "FileVersion"):
                    self.assertEqual(setup_strings.get(key), program_strings[key], key)
                self.assertEqual(setup_strings.get("FileDescription"),
                                 program_strings["ProductName"] + " setup")

    def test_carries_the_product_icon(self):
        with open(ICON_ICO, "rb") as file:
            source = file.read()
        for path in SETUPS:
            with self.subTest(path=path):
                images = resources_of_type(pefile.PE(path), RT_ICON)
                self.assertTrue(images)
                for image in images:
                    self.assertTrue(image.startswith(PNG_SIGNATURE))
                    self.assertIn(image, source)

    def test_asks_for_no_elevation(self):
        for path in SETUPS:
            with self.subTest(path=path):
                [manifest] = resources_of_type(pefile.PE(path), RT_MANIFEST)
                self.assertIn(b'level="asInvoker"', manifest)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
