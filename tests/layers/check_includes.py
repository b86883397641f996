#!/usr/bin/env python3
"""Checks that no source folder includes a file of a layer above it.

The layers, from the bottom: platform/ (framework, toolkit, image kit, HTML
control), imaging/, controls/, rules/, browser/, app/. A file may include its
own layer and any layer below; browser/ never includes app/, and rules/ holds
plain records and rules that include neither. Inside platform/, the file
layer (platform/files) is below everything, and the windowless image kit
(platform/imagekit) sits beside the window framework: neither includes the
other, and the kit includes nothing that has windows. An include is resolved the way
the compiler finds it: from the repository's root, then beside the including
file, then by its name in any layer (the layers put their folders on the
include path). Prints every include that goes upwards and exits 1 when there
is one.
"""
import os
import re
import sys

ABOVE_PLATFORM = ["imaging", "controls", "rules", "browser", "app"]
WINDOWED_PLATFORM = ["platform/framework", "platform/toolkit", "platform/htmlview"]

# For each layer, the layers above or beside it that it must not include.
FORBIDDEN = {
    "platform/files": ["platform/imagekit"] + WINDOWED_PLATFORM + ABOVE_PLATFORM,
    "platform/imagekit": WINDOWED_PLATFORM + ABOVE_PLATFORM,
    "platform/framework": ["platform/imagekit", "platform/toolkit", "platform/htmlview"] + ABOVE_PLATFORM,
    "platform/toolkit": ABOVE_PLATFORM,
    "platform/htmlview": ABOVE_PLATFORM,
    "imaging": ["controls", "rules", "browser", "app"],
    "controls": ["rules", "browser", "app"],
    "rules": ["imaging", "controls", "browser", "app"],
    "browser": ["app"],
}
SOURCE_SUFFIXES = (".h", ".cpp", ".c", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(relative):
    parts = relative.split("/")
    return "/".join(parts[:2]) if parts[0] == "platform" and len(parts) > 2 else parts[0]


def sources(root, layers):
    for layer in layers:
        for folder, _, names in os.walk(os.path.join(root, layer)):
            for name in names:
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def upward_includes(root):
    layers = sorted(set(FORBIDDEN) | {"app"})
    files = list(sources(root, layers))
    by_name = {}
    for f in files:
        by_name.setdefault(os.path.basename(f), []).append(f)
    found = []
    for f in files:
        with open(os.path.join(root, f), encoding="utf-8", errors="replace") as text:
            included = INCLUDE.findall(text.read())
        for name in included:
            beside = os.path.normpath(os.path.join(os.path.dirname(f), name)).replace(os.sep, "/")
            if os.path.isfile(os.path.join(root, name)):
                targets = [name]
            elif os.path.isfile(os.path.join(root, beside)):
                targets = [beside]
            else:
                targets = by_name.get(os.path.basename(name), [])
            for target in targets:
                if layer_of(target) in FORBIDDEN.get(layer_of(f), []):
                    found.append((f, name, target))
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    found = upward_includes(os.path.abspath(root))
    for f, name, target in found:
        print(f'{f}: #include "{name}" reaches {target}, a layer above or beside it')
    print(f"{len(found)} include(s) going upwards")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
