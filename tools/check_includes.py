#!/usr/bin/python3
"""Holds the include direction: a folder includes only the layers below it."""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

LAYERS = ["platform", "include", "server/os", "server/dix", "server/mi", "server/fonts", "server/ddx/win"]
ALLOWED = {folder: LAYERS[: index + 1] for index, folder in enumerate(LAYERS)}
ALLOWED["include"] = ["include"] + [f"platform/{header.name}" for header in (ROOT / "platform").glob("*.h")]
ALLOWED["resources"] = ["platform", "include", "resources"]
ALLOWED["server/xie"] = ["include", "server/os", "server/dix", "server/mi", "server/xie"]
ALLOWED["frontend"] = LAYERS + ["resources", "server/xie", "frontend"]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)', re.MULTILINE)


def breaches(folder, source):
    for bracket, header in INCLUDE.findall(source.read_text(errors="replace")):
        if bracket == "<":
            if folder != "platform" and header.endswith(".h"):
                yield f"<{header}> is for platform/ alone"
        elif not any(Path(header).is_relative_to(allowed) for allowed in ALLOWED[folder]):
            yield f'{folder} may not include "{header}"'


def main():
    found = [
        f"{source.relative_to(ROOT)}: {breach}"
        for folder in ALLOWED
        for source in sorted((ROOT / folder).rglob("*"))
        if source.suffix in (".cpp", ".h")
        for breach in breaches(folder, source)
    ]
    print("\n".join(found) or "Includes point one way.")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
