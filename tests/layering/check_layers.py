"""Fails when a source file includes a layer above its own. The build links
each layer only downward; this keeps the headers honest too."""
import pathlib
import re
import sys

ALLOWED = {
    "platform": {"platform"},
    "update": {"update", "platform"},
    "skin": {"skin", "platform"},
    "controls": {"controls", "platform"},
    "app": {"app", "controls", "update", "platform"},
    "windows": {"windows", "app", "controls", "update", "skin", "platform"},
}
# The executable's entry point is the one place that joins shell and windows.
EXEMPT = {"app/main.cpp"}

src = pathlib.Path(sys.argv[1])
include = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')
violations = []
for path in sorted(src.rglob("*")):
    if path.suffix not in (".h", ".cpp") or path.relative_to(src).as_posix() in EXEMPT:
        continue
    layer = path.relative_to(src).parts[0]
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        match = include.match(line)
        if match and match.group(1) in ALLOWED and match.group(1) not in ALLOWED[layer]:
            violations.append(f"{path.relative_to(src)}:{number}: {layer}/ includes {match.group(1)}/")
print("\n".join(violations) or "layers clean")
sys.exit(1 if violations else 0)
