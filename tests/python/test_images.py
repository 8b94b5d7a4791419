"""bandscope's image files to and from numpy, against the format: NAME.HDR holds four
I5 fields (first record, lines, record length, fill), NAME.DAT the records."""
import numpy as np
import pytest

import bandscope


def test_a_written_image_is_the_files_the_program_saves_and_reads_back(tmp_path):
    pixels = np.arange(3 * 13, dtype=np.uint8).reshape(3, 13)
    bandscope.write_image(tmp_path / "OUT", pixels)
    # 13 pixels take records of 16 bytes: 3 bytes of fill.
    assert (tmp_path / "OUT.HDR").read_text() == "    1    3   16    3\n"
    data = (tmp_path / "OUT.DAT").read_bytes()
    assert len(data) == 3 * 16
    for line in range(3):
        assert data[line * 16:line * 16 + 13] == pixels[line].tobytes()
        assert data[line * 16 + 13:line * 16 + 16] == b"\0\0\0"
    back = bandscope.read_image(tmp_path / "OUT")
    assert back.dtype == np.uint8 and np.array_equal(back, pixels)
    assert not [p.name for p in tmp_path.iterdir() if p.name.startswith(".")]


def test_an_image_written_by_hand_reads_without_its_fill_or_leading_records(tmp_path):
    # Record 1 is skipped (first record 2), each record has 2 bytes of fill.
    (tmp_path / "HAND.HDR").write_text("    2    2    6    2\n")
    (tmp_path / "HAND.DAT").write_bytes(bytes([9] * 6) + bytes([1, 2, 3, 4, 0, 0, 5, 6, 7, 8, 0, 0]))
    assert np.array_equal(bandscope.read_image(tmp_path / "HAND"), [[1, 2, 3, 4], [5, 6, 7, 8]])


def test_a_rewrite_replaces_both_files(tmp_path):
    bandscope.write_image(tmp_path / "IMG", np.full((4, 8), 7, np.uint8))
    bandscope.write_image(tmp_path / "IMG", np.full((2, 16), 9, np.uint8))
    assert np.array_equal(bandscope.read_image(tmp_path / "IMG"), np.full((2, 16), 9))


def test_bad_images_and_files_raise(tmp_path):
    with pytest.raises(bandscope.ImageFileError):
        bandscope.read_image(tmp_path / "MISSING")
    (tmp_path / "SHORT.HDR").write_text("    1    4    8    0\n")
    (tmp_path / "SHORT.DAT").write_bytes(bytes(8))
    with pytest.raises(bandscope.ImageFileError):
        bandscope.read_image(tmp_path / "SHORT")
    with pytest.raises(ValueError, match="2-dimensional"):
        bandscope.write_image(tmp_path / "CUBE", np.zeros((2, 2, 2), np.uint8))
    with pytest.raises(TypeError):
        bandscope.write_image(tmp_path / "FLOAT", np.zeros((2, 2), np.float64))
    with pytest.raises(bandscope.ImageFileError):
        bandscope.write_image(tmp_path / "no-such-folder" / "IMG", np.zeros((2, 2), np.uint8))
    assert not (tmp_path / "CUBE.HDR").exists()
