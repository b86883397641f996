#!/usr/bin/env python3
"""Checks that no source folder includes a file of a layer above it.

The layers, from the bottom: platform/ (framework, toolkit, image kit, HTML
control), imaging/, controls/, rules/, browser/, app/. A file may include its
own layer and any layer below; browser/ never includes app/, and rules/ holds
plain records and rules that include neither. An include is resolved the way
the compiler finds it: from the repository's root, then beside the including
file, then by its name in any layer (the layers put their folders on the
include path). Prints every include that goes upwards and exits 1 when there
is one.
"""
import os
import re
import sys

# For each layer, the layers above it that it must not include.
FORBIDDEN = {
    "platform": ["imaging", "controls", "rules", "browser", "app"],
    "imaging": ["controls", "rules", "browser", "app"],
    "controls": ["rules", "browser", "app"],
    "rules": ["imaging", "controls", "browser", "app"],
    "browser": ["app"],
}
SOURCE_SUFFIXES = (".h", ".cpp", ".c", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(relative):
    return relative.split("/", 1)[0]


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
        print(f'{f}: #include "{name}" reaches {target}, a layer above')
    print(f"{len(found)} include(s) going upwards")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
