"""docs/python.md's worked example runs as written (its outputs are checked)."""
import doctest

from conftest import SOURCE


def test_the_worked_example_gives_what_the_page_shows():
    failures, tried = doctest.testfile(
        str(SOURCE / "docs" / "python.md"), module_relative=False,
        optionflags=doctest.ELLIPSIS | doctest.NORMALIZE_WHITESPACE)
    assert tried > 10 and failures == 0
