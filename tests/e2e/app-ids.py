#!/usr/bin/env python3
"""Prints application identifiers, sorted, one a line.

Usage: app-ids.py placed LAYOUT_JSON   the applications a layout document places
       app-ids.py installed FOLDER     the identifiers the launcher gives the bundles in FOLDER:
                                       "bundle:" and the bundle identifier, or "path:" and the
                                       bundle's path when it declares none
"""

import json
import os
import plistlib
import sys


def placed(layout):
    with open(layout) as stream:
        document = json.load(stream)
    ids = [item["appID"] for page in document["pages"] for item in page["items"]
           if item["kind"] == "app"]
    ids += [app for folder in document["folders"] for page in folder["pages"]
            for app in page["appIDs"]]
    return ids


def installed(folder):
    ids = []
    for directory, folders, _ in os.walk(folder):
        for name in list(folders):
            if not name.endswith(".app"):
                continue
            folders.remove(name)  # nothing inside a bundle is looked at
            bundle = os.path.join(directory, name)
            with open(os.path.join(bundle, "Contents", "Info.plist"), "rb") as stream:
                info = plistlib.load(stream)
            identifier = info.get("CFBundleIdentifier")
            ids.append("bundle:" + identifier if identifier else "path:" + bundle)
    return ids


def main(arguments):
    if len(arguments) != 2 or arguments[0] not in ("placed", "installed"):
        raise SystemExit(__doc__)
    ids = placed(arguments[1]) if arguments[0] == "placed" else installed(arguments[1])
    for identifier in sorted(ids):
        print(identifier)


if __name__ == "__main__":
    main(sys.argv[1:])
