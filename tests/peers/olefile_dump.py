#!/usr/bin/python3
"""Lists every storage and stream of a compound file as olefile reads it.

One line per element, in sorted path order:
  S <path> <clsid>            a storage (clsid as olefile formats it, '-' when none)
  T <path> <size> <hex bytes> a stream
Path parts are joined with '/'. Exit code 2 when the file is not a
compound file.
"""
import sys

import olefile


def main():
    path = sys.argv[1]
    if not olefile.isOleFile(path):
        print("not a compound file", file=sys.stderr)
        return 2
    ole = olefile.OleFileIO(path)
    lines = []
    for parts in ole.listdir(streams=True, storages=True):
        name = "/".join(parts)
        kind = ole.get_type(parts)
        if kind == olefile.STGTY_STORAGE:
            lines.append("S %s %s" % (name, ole.getclsid(parts) or "-"))
        elif kind == olefile.STGTY_STREAM:
            data = ole.openstream(parts).read()
            lines.append("T %s %d %s" % (name, len(data), data.hex()))
    print("R %s" % (ole.root.clsid or "-"))
    for line in sorted(lines):
        print(line)
    ole.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
