#!/usr/bin/env python3
"""Reads the application manifest out of a Windows program, where Windows reads it (resource
type 24, RT_MANIFEST, name 1), and checks what it declares. Windows refuses to start a program
whose manifest is not well-formed XML, so a fault here is a program that does not start.

Usage: check_manifest.py PROGRAM.exe DPI_AWARENESS
"""
import struct
import sys
import xml.etree.ElementTree as ET

RT_MANIFEST = 24
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPAT = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Vista",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "10/11",
}


def manifest_bytes(image):
    """The data of resource RT_MANIFEST/1 (its first language) in the PE image."""
    if image[:2] != b"MZ":
        raise ValueError("not a Windows program")
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        raise ValueError("no PE header")
    sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", image, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    resource_rva = struct.unpack_from("<I", image, directories + 2 * 8)[0]
    if resource_rva == 0:
        raise ValueError("no resources")
    table = []
    for i in range(sections):
        entry = optional + optional_size + 40 * i
        size, rva, raw_size, raw = struct.unpack_from("<IIII", image, entry + 8)
        table.append((rva, max(size, raw_size), raw))

    def offset(rva):
        for start, size, raw in table:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError("address outside every section")

    base = offset(resource_rva)

    def entries(directory):
        named, numbered = struct.unpack_from("<HH", image, base + directory + 12)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", image, base + directory + 16 + 8 * i)
            yield name, target

    def child(directory, wanted):
        for name, target in entries(directory):
            if name == wanted:
                return target
        return None

    by_type = child(0, RT_MANIFEST)
    if by_type is None or not by_type & 0x80000000:
        raise ValueError("no RT_MANIFEST resource")
    by_name = child(by_type & 0x7FFFFFFF, 1)
    if by_name is None or not by_name & 0x80000000:
        raise ValueError("no RT_MANIFEST resource named 1")
    languages = list(entries(by_name & 0x7FFFFFFF))
    if len(languages) != 1 or languages[0][1] & 0x80000000:
        raise ValueError("RT_MANIFEST 1 is not a single resource")
    data_rva, data_size = struct.unpack_from("<II", image, base + languages[0][1])
    start = offset(data_rva)
    return image[start:start + data_size]


def check(document, dpi_awareness):
    problems = []
    root = ET.fromstring(document)
    if root.tag != ASM_V1 + "assembly":
        problems.append("the root is not an assembly")
    controls = [
        a for a in root.iter(ASM_V1 + "assemblyIdentity")
        if a.get("name") == "Microsoft.Windows.Common-Controls"
    ]
    if len(controls) != 1 or controls[0].get("version") != "6.0.0.0" or \
            controls[0].get("publicKeyToken") != "6595b64144ccf1df":
        problems.append("no dependency on Common Controls 6")
    levels = [e.get("level") for e in root.iter(ASM_V3 + "requestedExecutionLevel")]
    if levels != ["asInvoker"]:
        problems.append("execution level %s, not asInvoker" % levels)
    declared = [e.get("Id") for e in root.iter(COMPAT + "supportedOS")]
    if sorted(declared) != sorted(SUPPORTED_OS):
        problems.append("supported systems %s" % declared)
    aware = [e.text for e in root.iter(SETTINGS_2005 + "dpiAware")]
    if aware != ["true/pm"]:
        problems.append("dpiAware %s" % aware)
    awareness = [e.text for e in root.iter(SETTINGS_2016 + "dpiAwareness")]
    if awareness != [dpi_awareness]:
        problems.append("dpiAwareness %s, not %s" % (awareness, dpi_awareness))
    # Settings that change how the program meets file names and text: not declared.
    for name in ("activeCodePage", "longPathAware"):
        if any(e.tag.endswith("}" + name) for e in root.iter()):
            problems.append(name + " is declared")
    return problems


def main():
    program, dpi_awareness = sys.argv[1], sys.argv[2]
    with open(program, "rb") as f:
        image = f.read()
    try:
        problems = check(manifest_bytes(image), dpi_awareness)
    except (ValueError, struct.error, ET.ParseError) as error:
        problems = [str(error)]
    for problem in problems:
        print("%s: %s" % (program, problem))
    if not problems:
        print("%s: manifest as expected (%s)" % (program, dpi_awareness))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
