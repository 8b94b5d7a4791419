"""Sessions from Python against the native headless program, side by side, apart, and
when things go wrong."""
import json
import os

import numpy as np
import pytest

import bandscope
from conftest import guide_first_session, read_png, run_native

# Before the guide's last key (Esc) the program still waits, so every part can be read.
SHOTS = ["histogram", "linear-stretch", "stretched", "ratio-range", "ratio",
         "earth-start-up", "earth-grey", "earth-natural"]


def test_the_guides_first_session_matches_the_native_program(native, seeded):
    script = guide_first_session()
    before_end = script[:script.rindex("<Esc>")] + "<Shot last>"
    native_dir, python_dir = seeded("native"), seeded("python")
    ran = run_native(native, native_dir, before_end)
    assert ran.returncode == 3, ran.stderr  # the script ran out while the program waited

    with bandscope.Session(python_dir) as session:
        session.keys(before_end)
        for name in SHOTS + ["last"]:
            for ending in (".png", ".txt", ".json"):
                assert (python_dir / (name + ending)).read_bytes() == \
                    (native_dir / (name + ending)).read_bytes(), name + ending
        # The live views are the same pictures and values as the native program's last.
        assert np.array_equal(session.screen(), read_png(native_dir / "last.png"))
        assert session.text() == (native_dir / "last.txt").read_text().splitlines()
        assert session.state == json.loads((native_dir / "last.json").read_text())
        assert session._repr_png_() == (native_dir / "last.png").read_bytes()
        session.keys("<Esc>")
        assert session.ended and session.exit_status == 0
        assert session.text()[0].startswith("Stop - Program terminated.")
        assert "Stop - Program terminated." in session.output


def test_two_sessions_at_once_do_not_see_each_other(seeded):
    first_dir, second_dir = seeded("first"), seeded("second")
    first = bandscope.Session(first_dir)
    second = bandscope.Session(second_dir)
    title = second.screen()
    # The first loads and shows SCENE_N, then saves it as OUT; the second only leaves
    # its title screen, its turns interleaved with the first's.
    first.keys(" <Enter>SCENE_N<Enter>")
    second.keys("<CapsLock>")
    first.keys("<Down*3><Enter>")
    assert np.array_equal(second.screen(), title)
    second.keys(" ")
    first.keys(" <Down*8><Enter>OUT<Enter>")
    assert first.state["state"]["imageLoaded"] and not second.state["state"]["imageLoaded"]
    assert first.state["toggles"]["caps"] is False and second.state["toggles"]["caps"] is True
    assert (first_dir / "OUT.HDR").exists() and not (second_dir / "OUT.HDR").exists()
    assert "M A I N   M E N U" in second.text()[2]
    assert os.getcwd() not in (str(first_dir), str(second_dir))
    first.close()
    second.keys("<Enter>SCENE_R<Enter>")
    assert second.state["state"]["imageLoaded"]
    second.close()


def test_samples_seed_a_fresh_folder_without_replacing_a_file(tmp_path):
    (tmp_path / "SCENE_N.HDR").write_text("mine")
    with bandscope.Session(tmp_path, samples=True) as session:
        assert (tmp_path / "HLPINF.TXT").is_file() and (tmp_path / "SCENE_R.DAT").is_file()
        assert (tmp_path / "SCENE_N.HDR").read_text() == "mine"
        session.keys(" <Enter>SCENE_R<Enter><Down*3><Enter>")
        assert session.state["state"]["imageDisplayed"]


@pytest.mark.parametrize("script, line, column, message", [
    ("<Bogus>", 1, 1, "unknown key name <Bogus>"),
    (" <Enter>\nSCENE<Down*0>", 2, 6, "repeat count in <Down\\*0>"),
    ("<Shot>", 1, 1, "needs a snapshot name"),
])
def test_a_bad_script_raises_where_it_is_and_plays_nothing(seeded, script, line, column, message):
    with bandscope.Session(seeded("bad")) as session:
        before = session.state
        with pytest.raises(bandscope.KeyScriptError, match=message) as raised:
            session.keys(script)
        assert (raised.value.line, raised.value.column) == (line, column)
        assert str(raised.value).startswith(f"line {line}, column {column}: ")
        assert session.state == before
        session.keys(" ")  # the session goes on, to the main menu
        assert "M A I N   M E N U" in session.text()[2]


def test_errors_are_exceptions_and_the_process_goes_on(seeded, tmp_path):
    with pytest.raises(bandscope.SessionError, match="no such folder"):
        bandscope.Session(tmp_path / "missing")
    folder = seeded("errors")
    session = bandscope.Session(folder)
    with pytest.raises(bandscope.KeyScriptError, match="snapshot name"):
        session.shot("../outside")
    session.keys(" <Esc>")
    assert session.ended and session.exit_status == 0
    with pytest.raises(bandscope.SessionError, match="has ended"):
        session.keys(" ")
    session.shot("after-the-end")  # the last screen can still be kept
    assert (folder / "after-the-end.txt").read_text().startswith("Stop - Program terminated.")
    session.close()
    for use in (session.screen, session.text, lambda: session.state, lambda: session.keys(" ")):
        with pytest.raises(bandscope.SessionError, match="closed"):
            use()
    # A session closed in the middle of a dialog, or dropped, ends its program cleanly.
    for _ in range(3):
        waiting = bandscope.Session(folder)
        waiting.keys(" <Enter>SCE")
        del waiting
    assert "closed" in repr(session)


def test_a_folder_without_a_help_file_still_starts_from_the_bundled_one(tmp_path):
    with bandscope.Session(tmp_path) as session:
        session.keys(" <F1>")
        assert len(session.text()) == 25 and all(len(row) == 80 for row in session.text())
