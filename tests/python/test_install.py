"""The module as CMake installs it: in PREFIX/lib/python3/dist-packages, importable by
the system's python3 from there alone, running a session."""
import os
import shutil
import subprocess
import sys

import pytest

from conftest import BUILD


def test_the_installed_module_imports_and_runs_a_session(tmp_path):
    cmake = shutil.which("cmake")
    if cmake is None:
        pytest.fail("cmake is not on the path")
    prefix = tmp_path / "prefix"
    installed = subprocess.run([cmake, "--install", str(BUILD), "--prefix", str(prefix)],
                               capture_output=True, text=True, timeout=300)
    assert installed.returncode == 0, installed.stderr
    modules = list((prefix / "lib" / "python3" / "dist-packages").glob("bandscope.*.so"))
    assert len(modules) == 1, modules
    work = tmp_path / "work"
    work.mkdir()
    # The samples come from the installed PREFIX/share/bandscope, which alone holds the
    # Earth scenes the build makes.
    script = ("import bandscope; s = bandscope.Session('.', samples=True); s.keys(' <Esc>');"
              "print(s.exit_status, s.text()[0].rstrip())")
    env = dict(os.environ, PYTHONPATH=str(modules[0].parent))
    ran = subprocess.run([sys.executable, "-c", script], cwd=work, env=env,
                         capture_output=True, text=True, timeout=120)
    assert ran.returncode == 0, ran.stderr
    assert ran.stdout == "0 Stop - Program terminated.\n"
    assert (work / "HLPINF.TXT").is_file()
    if (BUILD / "samples" / "EARTH_R.HDR").is_file():
        assert (work / "EARTH_R.HDR").is_file()
