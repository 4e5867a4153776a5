#!/usr/bin/python3
"""Every relative link and picture of the README and the documents points
at a file that is there: in each folder given (the tree, an installed
prefix's share/doc/zqdc).

usage: links_test.py FOLDER..."""
import os
import re
import sys

failures = []
checked = 0
for root in sys.argv[1:]:
    pages = [os.path.join(root, "README.md")]
    docs = os.path.join(root, "docs")
    pages += [os.path.join(docs, name) for name in sorted(os.listdir(docs)) if name.endswith(".md")]
    for page in pages:
        text = open(page, encoding="utf-8").read()
        # links in code blocks are examples, not links
        text = re.sub(r"```.*?```", "", text, flags=re.S)
        for target in re.findall(r"\]\(([^)\s]+)\)", text):
            if re.match(r"[a-z]+:", target) or target.startswith("#"):
                continue
            checked += 1
            path = os.path.normpath(os.path.join(os.path.dirname(page), target.split("#")[0]))
            if not os.path.exists(path):
                failures.append(f"{page}: {target} is not there")
if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"links: {checked} relative links resolve")
