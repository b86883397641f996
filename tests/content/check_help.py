#!/usr/bin/python3
"""Checks the help pages and the manual as shipped in the program's folder.

    check_help.py PROGRAM_DIR

- Every link of a help page leads somewhere: to a page of the help folder, or
  to an action the window showing the page carries out. The help pane acts on
  "manual", "browser", "save" and "quicktutorial"; the quick guide (the
  tutorial pages) on "manual" and "close:". Web and mail links open in the
  shell. Links that do nothing in the program are not used.
- Every page's style sheets and pictures are files of the help folder, and
  every screenshot shows something: a picture of a few colours means the
  screen was not captured (a black or empty area).
- The manual holds every page: each page's heading is found in its text,
  Cyrillic included; and every picture: an image of the picture's size is
  found among its images.
"""
import os
import re
import subprocess
import sys

PANE_ACTIONS = {"manual", "browser", "save", "quicktutorial"}
GUIDE_ACTIONS = {"manual", "close:"}
# The screenshots of the program hold thousands of colours; a failed capture
# holds one or two.
MIN_PICTURE_COLOURS = 64


def picture_facts(path):
    """The number of colours, the width and the height of a picture."""
    out = subprocess.run(["identify", "-format", "%k %w %h", path], capture_output=True, check=True,
                         text=True).stdout
    return tuple(int(n) for n in out.split())


def manual_image_sizes(manual):
    listing = subprocess.run(["pdfimages", "-list", manual], capture_output=True, check=True,
                             text=True).stdout.splitlines()[2:]
    return {(int(row.split()[3]), int(row.split()[4])) for row in listing}


def main(program_dir):
    help_dir = os.path.join(program_dir, "help")
    pages = sorted(name for name in os.listdir(help_dir) if name.endswith(".htm"))
    faults = []
    pictures = {}
    for required in ("index.htm", "sourcebrowser.htm", "tutorial1.htm"):
        if required not in pages:
            faults.append(f"{required} is missing")
    manual = os.path.join(program_dir, "tessaly.pdf")
    manual_text = subprocess.run(["pdftotext", "-enc", "UTF-8", manual, "-"], capture_output=True,
                                 check=True, text=True).stdout
    manual_text = " ".join(manual_text.split())
    manual_images = manual_image_sizes(manual)
    for page in pages:
        with open(os.path.join(help_dir, page), encoding="utf-8") as f:
            text = f.read()
        actions = GUIDE_ACTIONS if page.startswith("tutorial") else PANE_ACTIONS
        for link in re.findall(r'<a\s+href="([^"]*)"', text):
            if re.match(r"(?i)(https?|mailto):", link) or link in actions:
                continue
            if link not in pages:
                faults.append(f"{page}: link {link!r} leads nowhere")
        for resource in re.findall(r'(?:src|<link[^>]*href)="([^"]*)"', text):
            path = os.path.join(help_dir, resource)
            if "/" in resource or "\\" in resource or not os.path.isfile(path):
                faults.append(f"{page}: {resource!r} is not a file of the help folder")
            elif resource.endswith(".png"):
                if resource not in pictures:
                    pictures[resource] = picture_facts(path)
                colours, width, height = pictures[resource]
                if colours < MIN_PICTURE_COLOURS:
                    faults.append(f"{page}: {resource!r} holds {colours} colours: nothing was captured")
                if (width, height) not in manual_images:
                    faults.append(f"{page}: {resource!r} is not in the manual")
        heading = re.search(r"<h1>(.*?)</h1>", text, flags=re.S)
        if not heading:
            faults.append(f"{page}: no heading")
        elif " ".join(heading.group(1).split()) not in manual_text:
            faults.append(f"{page}: heading {heading.group(1)!r} not in the manual")
    for fault in faults:
        print(fault)
    print(f"{len(pages)} pages checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
