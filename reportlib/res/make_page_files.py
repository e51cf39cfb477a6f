#!/usr/bin/env python3
"""Draws the files every report page links to from the report folder and embeds them in the report
library (../pagefiles_data.cpp), which puts them beside the pages when a run finds them missing:
"sitad.jpg", the plant's own picture at the top right of the company block, and "calculator.htm", the
small calculator the page heading opens (it works without a network).  Needs ImageMagick's convert.
Run it again after changing either file."""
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


CALCULATOR = """<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<title>Calculator</title>
<style>
html, body { margin: 0; height: 100%; }
body { font-family: Verdana, sans-serif; font-size: 12px; background: #EEEEEE; }
#calc { box-sizing: border-box; height: 100%; padding: 4px; display: grid; gap: 3px;
        grid-template-columns: repeat(5, 1fr); grid-template-rows: 1.3fr repeat(4, 1fr); }
#display { grid-column: 1 / 6; box-sizing: border-box; background: #FFFFFF; border: 1px solid #778899;
           text-align: right; padding: 2px 6px; font-size: 18px; overflow: hidden; white-space: nowrap;
           display: flex; align-items: center; justify-content: flex-end; }
button { font: inherit; font-size: 14px; border: 1px solid #778899; border-radius: 3px; background: #F5F5F5;
         cursor: pointer; min-height: 0; padding: 0; }
button:hover { background: #FFFFFF; }
button.op { background: #A6CAF0; }
button.eq { background: #90EE90; }
button.clear { background: #FFA500; }
</style>
</head>
<body>
<div id="calc">
 <div id="display">0</div>
 <button>7</button><button>8</button><button>9</button><button class="op" data-key="/">&divide;</button><button class="clear" data-key="C">C</button>
 <button>4</button><button>5</button><button>6</button><button class="op" data-key="*">&times;</button><button class="clear" data-key="B">&larr;</button>
 <button>1</button><button>2</button><button>3</button><button class="op" data-key="-">&minus;</button><button class="op" data-key="%">%</button>
 <button>0</button><button>.</button><button data-key="N">&plusmn;</button><button class="op" data-key="+">+</button><button class="eq" data-key="=">=</button>
</div>
<script>
// One pending operation at a time, as a desk calculator works: 12 + 3 = gives 15, 200 + 10 % gives 220.
var shown = "0", stored = null, pending = null, fresh = true;
function show() { document.getElementById("display").textContent = shown; }
function value() { return parseFloat(shown) || 0; }
function tidy(n) {
  if (!isFinite(n)) return "Error";
  var text = String(parseFloat(n.toPrecision(12)));
  return text.length > 16 ? n.toExponential(8) : text;
}
function apply(a, op, b) {
  if (op === "+") return a + b;
  if (op === "-") return a - b;
  if (op === "*") return a * b;
  if (op === "/") return a / b;
  return b;
}
function press(key) {
  if (shown === "Error" && key !== "C") return;
  if (/^[0-9]$/.test(key)) {
    shown = fresh || shown === "0" ? key : shown + key;
    fresh = false;
  } else if (key === ".") {
    if (fresh) { shown = "0."; fresh = false; }
    else if (shown.indexOf(".") < 0) shown += ".";
  } else if ("+-*/".indexOf(key) >= 0) {
    if (pending !== null && !fresh) shown = tidy(apply(stored, pending, value()));
    stored = value(); pending = key; fresh = true;
  } else if (key === "=" || key === "Enter") {
    if (pending !== null) shown = tidy(apply(stored, pending, value()));
    pending = null; stored = null; fresh = true;
  } else if (key === "%") {
    var b = pending === "+" || pending === "-" ? stored * value() / 100 : value() / 100;
    shown = tidy(pending !== null ? apply(stored, pending, b) : b);
    pending = null; stored = null; fresh = true;
  } else if (key === "N") {
    if (shown !== "0") shown = shown.charAt(0) === "-" ? shown.slice(1) : "-" + shown;
  } else if (key === "B" || key === "Backspace") {
    if (!fresh) { shown = shown.length > 1 ? shown.slice(0, -1) : "0"; if (shown === "-") shown = "0"; }
  } else if (key === "C" || key === "Escape") {
    shown = "0"; stored = null; pending = null; fresh = true;
  }
  show();
}
var buttons = document.getElementsByTagName("button");
for (var i = 0; i < buttons.length; i++)
  buttons[i].onclick = function () { press(this.getAttribute("data-key") || this.textContent); };
document.onkeydown = function (e) {
  var key = e.key === "x" || e.key === "X" ? "*" : e.key === "," ? "." : e.key;
  if (/^[0-9.+\\-*\\/%=]$/.test(key) || ["Enter", "Backspace", "Escape"].indexOf(key) >= 0) {
    press(key);
    e.preventDefault();
  }
};
</script>
</body>
</html>
"""


def c_bytes(data):
    lines = []
    for at in range(0, len(data), 16):
        lines.append("    " + ", ".join("0x%02X" % b for b in data[at:at + 16]) + ",")
    return "\n".join(lines)


def main():
    picture = os.path.join(HERE, "sitad.jpg")
    draw_picture(picture)
    calculator = os.path.join(HERE, "calculator.htm")
    with open(calculator, "w", newline="\r\n") as f:
        f.write(CALCULATOR)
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
