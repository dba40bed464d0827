#!/usr/bin/env python3
"""Copies the assets folder for the web build's packed file system: JSON without the
whitespace that only readers need (the download is smaller), other data files as they
are, and no documentation. Usage: pack-assets.py ASSETS_FOLDER OUT_FOLDER"""
import json
import pathlib
import shutil
import sys

source, target = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
shutil.rmtree(target, ignore_errors=True)
for file in sorted(source.rglob("*")):
    if file.is_dir() or file.suffix == ".md":
        continue
    out = target / file.relative_to(source)
    out.parent.mkdir(parents=True, exist_ok=True)
    if file.suffix == ".json":
        data = json.loads(file.read_text(encoding="utf-8"))
        out.write_text(json.dumps(data, ensure_ascii=False, separators=(",", ":")), encoding="utf-8")
    else:
        shutil.copyfile(file, out)
