#!/usr/bin/env python3
"""Draws the files every report page links to from the report folder and embeds them in the report
library (../pagefiles_data.cpp), which puts them beside the pages when a run finds them missing:
"sitad.jpg", the plant's own picture at the top right of the company block, which it draws, and
"calculator.htm", the small calculator the page heading opens (it works without a network), which is kept
as it stands in this folder and edited there.  Needs ImageMagick's convert.  Run it again after changing
either file."""
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 240, 72


def draw_picture(path):
    # A feed mill on a morning sky: three silos, the mill tower with its elevator leg, a bagging shed and
    # a truck at the loading bay, with the plant's name across the grass.
    draw = [
        # ground
        "fill #5E9E3A rectangle 0,58 239,71",
        "fill #8A8F96 rectangle 0,58 239,60",
        # silos with cone roofs
        "fill #D9DDE2 stroke #7D848C rectangle 14,20 34,58",
        "fill #D9DDE2 stroke #7D848C rectangle 38,20 58,58",
        "fill #D9DDE2 stroke #7D848C rectangle 62,20 82,58",
        "fill #B8BEC6 stroke #7D848C polygon 14,20 24,12 34,20",
        "fill #B8BEC6 stroke #7D848C polygon 38,20 48,12 58,20",
        "fill #B8BEC6 stroke #7D848C polygon 62,20 72,12 82,20",
        "stroke #A2A9B1 line 14,30 82,30 line 14,40 82,40 line 14,50 82,50",
        # gallery over the silos
        "fill #C94F2C stroke #8C3219 rectangle 14,9 104,12",
        # mill tower and elevator leg
        "fill #E8D9B5 stroke #8C7A52 rectangle 88,6 118,58",
        "fill #C94F2C stroke #8C3219 rectangle 86,3 120,7",
        "fill #3F5A78 stroke none rectangle 94,14 100,20 rectangle 106,14 112,20",
        "fill #3F5A78 stroke none rectangle 94,28 100,34 rectangle 106,28 112,34",
        "fill #6B4E2E stroke none rectangle 99,46 107,58",
        "fill #A9ADB2 stroke #6D7278 rectangle 120,10 124,58",
        # bagging shed
        "fill #E8D9B5 stroke #8C7A52 rectangle 124,36 160,58",
        "fill #C94F2C stroke #8C3219 polygon 122,36 142,27 162,36",
        "fill #55595E stroke none rectangle 134,44 150,58",
        # truck at the bay
        "fill #F2F2F2 stroke #55595E rectangle 164,44 196,56",
        "fill #2E6DB4 stroke #1E4A7A rectangle 197,47 210,56",
        "fill #BFD9F2 stroke none rectangle 201,49 207,52",
        "fill #222222 stroke none circle 172,57 172,60 circle 188,57 188,60 circle 204,57 204,60",
    ]
    command = ["convert", "-size", f"{WIDTH}x{HEIGHT}", "gradient:#8EC5EA-#E4F1FA"]
    for primitive in draw:
        command += ["-draw", primitive]
    command += [
        "-font", "DejaVu-Sans-Bold", "-pointsize", "11", "-fill", "#FFFFFF", "-stroke", "none",
        "-annotate", "+8+69", "KORVEL FEEDS  ·  feed mill",
        "-fill", "none", "-stroke", "#7D848C", "-draw", f"rectangle 0,0 {WIDTH - 1},{HEIGHT - 1}",
        # Shown at the size it is stored in: short enough to clear the heading table under a short company
        # block (it stands 18 pixels from the top of the page).
        "-resize", "160x48", "-strip", "-quality", "90", "-sampling-factor", "4:2:0", path,
    ]
    subprocess.run(command, check=True)


def c_bytes(data):
    lines = []
    for at in range(0, len(data), 16):
        lines.append("    " + ", ".join("0x%02X" % b for b in data[at:at + 16]) + ",")
    return "\n".join(lines)


def main():
    picture = os.path.join(HERE, "sitad.jpg")
    draw_picture(picture)
    calculator = os.path.join(HERE, "calculator.htm")
    with open(picture, "rb") as f:
        jpeg = f.read()
    with open(calculator, "rb") as f:
        page = f.read()
    with open(os.path.join(HERE, "..", "pagefiles_data.cpp"), "w") as out:
        out.write("// Written by res/make_page_files.py from res/sitad.jpg and res/calculator.htm; do not edit.\n")
        out.write('#include "pagefiles.h"\n\n')
        out.write("namespace korvel {\n")
        out.write("const unsigned char SITAD_JPG[] = {\n%s\n};\n" % c_bytes(jpeg))
        out.write("const size_t SITAD_JPG_SIZE = sizeof SITAD_JPG;\n")
        out.write("const unsigned char CALCULATOR_HTM[] = {\n%s\n};\n" % c_bytes(page))
        out.write("const size_t CALCULATOR_HTM_SIZE = sizeof CALCULATOR_HTM;\n")
        out.write("}  // namespace korvel\n")
    # In the repository's own format, so that running the script again changes only what it drew.
    subprocess.run(["clang-format", "-i", os.path.join(HERE, "..", "pagefiles_data.cpp")], check=True)


if __name__ == "__main__":
    main()
