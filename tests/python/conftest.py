"""Fixtures of the Python module's tests: the build the module and the native program
come from, folders seeded with the help file and the samples, and a small PNG reader."""
import os
import pathlib
import shutil
import struct
import subprocess
import zlib

import numpy as np
import pytest

SOURCE = pathlib.Path(__file__).resolve().parents[2]
BUILD = pathlib.Path(os.environ.get("BANDSCOPE_BUILD_DIR", SOURCE / "build" / "release")).resolve()


@pytest.fixture(scope="session")
def native():
    program = BUILD / "bandscope"
    if not program.is_file():
        pytest.fail(f"no native program at {program}: build the release preset first")
    return program


@pytest.fixture
def seeded(tmp_path):
    """Makes folders holding the help file and every sample the build has (the Earth
    scenes are made in the build tree, the others are in assets/samples)."""
    def make(name):
        folder = tmp_path / name
        folder.mkdir()
        shutil.copy(SOURCE / "assets" / "HLPINF.TXT", folder)
        for samples in (SOURCE / "assets" / "samples", BUILD / "samples"):
            if samples.is_dir():
                for f in samples.iterdir():
                    if f.is_file():
                        shutil.copy(f, folder)
        return folder
    return make


def run_native(program, folder, script):
    keys = folder / "session.keys"
    keys.write_text(script)
    return subprocess.run([str(program), "--headless", "--keys", str(keys)], cwd=folder,
                          capture_output=True, text=True, timeout=120)


def guide_first_session():
    """The key script of the guide's "Replaying a session without a window"."""
    lines = (SOURCE / "docs" / "guide.md").read_text().splitlines()
    start = lines.index("## Replaying a session without a window")
    script = []
    for line in lines[start:]:
        if line.startswith("    <") or (script and line.startswith("    ") and line.strip()
                                          and not line.strip().startswith("../")):
            script.append(line.strip())
        elif script and not line.strip():
            break
    assert script, "the guide's script was not found"
    return "\n".join(script) + "\n"


def read_png(path):
    """An 8-bit RGB PNG as a lines x pixels x 3 array (the filters undone by hand, so the
    test needs nothing beyond numpy)."""
    data = pathlib.Path(path).read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 2)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    out = np.zeros((height, stride), dtype=np.int32)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = np.frombuffer(raw, np.uint8, stride, y * (stride + 1) + 1).astype(np.int32)
        up = out[y - 1] if y else np.zeros(stride, np.int32)
        if kind == 0:
            out[y] = row
        elif kind == 2:
            out[y] = (row + up) & 255
        else:  # 1 (left), 3 (average), 4 (Paeth) need the pixel to the left
            cur = np.zeros(stride, np.int32)
            for x in range(stride):
                left = cur[x - 3] if x >= 3 else 0
                upleft = up[x - 3] if x >= 3 else 0
                if kind == 1:
                    pred = left
                elif kind == 3:
                    pred = (left + up[x]) // 2
                else:
                    p = left + up[x] - upleft
                    pa, pb, pc = abs(p - left), abs(p - up[x]), abs(p - upleft)
                    pred = left if pa <= pb and pa <= pc else (up[x] if pb <= pc else upleft)
                cur[x] = (row[x] + pred) & 255
            out[y] = cur
    return out.astype(np.uint8).reshape(height, width, 3)
