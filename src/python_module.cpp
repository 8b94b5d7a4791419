// The Python module `bandscope`: sessions of the program driven by key scripts
// (script_session.h), their screens as numpy arrays, and the program's image files to
// and from numpy. A session's program runs only while its caller waits in Session.keys,
// which keeps the interpreter's lock, so one program runs at a time in the process.
#include <dlfcn.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/native_image.h"
#include "frontend/headless/snapshot.h"
#include "frontend/platform/png_writer.h"
#include "frontend/python/script_session.h"
#include "frontend/render/screen_text.h"
#include "machine/machine.h"

namespace py = pybind11;

namespace bandscope {
namespace {

constexpr int kRgbChannels = 3;

// The folder of the bandscope command installed with this module: the module lies in
// PREFIX/lib/python3/dist-packages, the command in PREFIX/bin, so that the program
// finds the help file and samples of PREFIX/share/bandscope as the command does. In a
// build tree there is none there, and the build's own are used.
std::filesystem::path InstalledProgramFolder() {
  // The address of this very function tells dladdr which loaded object to report, namely the
  // module itself. The path is empty when the lookup fails or gives no name.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&InstalledProgramFolder), &info) == 0 ||
      info.dli_fname == nullptr) {
    return {};
  }
  // Three steps up from the module's folder reach PREFIX: /usr/lib/python3/dist-packages becomes
  // /usr, then /usr/bin. The path is worked out as text only, so nothing here checks that the
  // folder exists.
  return (std::filesystem::path(info.dli_fname).parent_path() / ".." / ".." / ".." / "bin")
      .lexically_normal();
}

std::unique_ptr<ScriptSession> MakeSession(const std::filesystem::path& folder, bool samples) {
  return std::make_unique<ScriptSession>(folder, samples, InstalledProgramFolder());
}

// An image file that cannot be read or written, with the program's reason.
class ImageFileFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

py::array_t<std::uint8_t> ScreenArray(ScriptSession& session) {
  const std::vector<std::uint8_t> rgb = SnapshotRgb(session.SessionMachine().video);
  // Lines come first in the shape, so screen[y, x] is one pixel's three bytes. The copy takes its
  // length from rgb, so SnapshotRgb has to give exactly height x width x 3 bytes to fill the
  // array.
  py::array_t<std::uint8_t> screen({kGraphicsHeight, kGraphicsWidth, kRgbChannels});
  std::memcpy(screen.mutable_data(), rgb.data(), rgb.size());
  return screen;
}

std::vector<std::string> TextRows(ScriptSession& session) {
  std::istringstream text(ScreenText(session.SessionMachine().video));
  std::vector<std::string> rows;
  // getline drops the newline and stops at the end of the text, so a final newline adds no empty
  // row.
  for (std::string row; std::getline(text, row);) rows.push_back(row);
  return rows;
}

py::bytes ScreenPng(ScriptSession& session) {
  const std::vector<std::uint8_t> rgb = SnapshotRgb(session.SessionMachine().video);
  std::string png;
  std::string error;
  if (!EncodePng(kGraphicsWidth, kGraphicsHeight, kRgbChannels, rgb, png, error)) {
    throw SessionFailure("cannot encode the screen: " + error);
  }
  return py::bytes(png);
}

py::object StateDict(ScriptSession& session) {
  // Python's own json module does the parsing, so the result is made of plain Python objects. Each
  // read of the property builds a new dict, and changing it does not touch the session.
  return py::module_::import("json").attr("loads")(session.SnapshotJsonText());
}

std::string Describe(const ScriptSession& session) {
  // Closed is asked first, so a closed session says so even if its program had also ended; the
  // exit status appears only for one that ended and is not closed.
  const std::string how = session.Closed() ? "closed"
                          : session.Ended()
                              ? "ended, exit status " + std::to_string(session.ExitStatus())
                              : "waiting for a key";
  return "<bandscope.Session " + session.Folder().string() + " (" + how + ")>";
}

// Image files are host files: no machine is needed to read or write them.
py::array_t<std::uint8_t> ReadImage(const std::filesystem::path& path) {
  std::string error;
  const auto image = ReadNativeImage(path, error);
  if (!image) throw ImageFileFailure(path.string() + ": " + error);
  // The copy relies on image->pixels holding lines x width bytes, row after row.
  py::array_t<std::uint8_t> pixels({image->lines, image->width});
  std::memcpy(pixels.mutable_data(), image->pixels.data(), image->pixels.size());
  return pixels;
}

// Naming c_style alone leaves out pybind11's default forcecast: a sliced or transposed array is
// first copied into contiguous rows, while a float or wider integer array is refused with a
// TypeError rather than cut down to bytes. The assignment below can therefore take pixels.size()
// bytes from one pointer.
void WriteImage(const std::filesystem::path& path,
                const py::array_t<std::uint8_t, py::array::c_style>& pixels) {
  if (pixels.ndim() != 2) {
    throw py::value_error("an image is a 2-dimensional array of lines and pixels, not " +
                          std::to_string(pixels.ndim()) + "-dimensional");
  }
  if (pixels.shape(0) < 1 || pixels.shape(1) < 1) {
    throw py::value_error("an image has at least one line of one pixel");
  }
  NativeImage image;
  image.lines = static_cast<int>(pixels.shape(0));
  image.width = static_cast<int>(pixels.shape(1));
  // numpy lengths are wider than int, so the narrowed values are compared with the originals:
  // 4294967297 lines would become 1 and be caught here, before any pixel is copied.
  if (image.lines != pixels.shape(0) || image.width != pixels.shape(1)) {
    throw py::value_error("the image is larger than any image file can hold");
  }
  image.pixels.assign(pixels.data(), pixels.data() + pixels.size());
  std::string error;
  if (!WriteNativeImage(path, image, std::nullopt, error)) {
    throw ImageFileFailure(path.string() + ": " + error);
  }
}

}  // namespace
}  // namespace bandscope

// Runs when Python imports the module. The bound functions throw C++ exceptions, and the
// registrations here turn them into Python ones, each under a built-in type, so that a general
// except ValueError, RuntimeError or OSError also catches it.
PYBIND11_MODULE(bandscope, m) {
  using bandscope::ScriptSession;
  m.doc() = "bandscope sessions, screens and image files from Python (see docs/python.md)";

  // Static because a translator is a plain function pointer: the lambda below can capture nothing,
  // yet needs this type whenever it runs.
  static py::exception<bandscope::KeyScriptFailure> keyScriptError(m, "KeyScriptError",
                                                                   PyExc_ValueError);
  py::register_exception<bandscope::SessionFailure>(m, "SessionError", PyExc_RuntimeError);
  py::register_exception<bandscope::ImageFileFailure>(m, "ImageFileError", PyExc_OSError);
  // A script error carries where it is, as --keys reports it.
  py::register_exception_translator([](std::exception_ptr thrown) {
    // Only KeyScriptFailure is caught. Anything else leaves the lambda, and pybind11 then tries
    // the translators registered before it.
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const bandscope::KeyScriptFailure& failure) {
      // Calling the type makes an instance, because line and column belong to one error, not to
      // the type.
      py::object error = py::reinterpret_borrow<py::object>(keyScriptError)(failure.what());
      error.attr("line") = failure.line;
      error.attr("column") = failure.column;
      PyErr_SetObject(keyScriptError.ptr(), error.ptr());
    }
  });

  // The factory's unique_ptr becomes the holder, so the Python object owns the session. __enter__
  // needs the reference policy, since the default for a returned lvalue reference is to copy.
  // __exit__ calls Close and returns None, so an exception raised in the with block goes on.
  py::class_<ScriptSession>(
      m, "Session", "A running bandscope program working in a folder, driven by key scripts.")
      .def(py::init(&bandscope::MakeSession), py::arg("folder"), py::kw_only(),
           py::arg("samples") = false,
           "Starts the program in folder (which must exist), first copying in the samples "
           "and the help file it lacks when samples is true; returns at the title screen.")
      .def("keys", &ScriptSession::Keys, py::arg("script"),
           "Plays a key script (the language of --keys); returns when the program waits "
           "for a key with nothing left to play, or has ended.")
      .def("screen", &bandscope::ScreenArray,
           "The screen as the window shows it: a numpy uint8 array of 350 x 640 x 3.")
      .def("text", &bandscope::TextRows, "The displayed page's text: 25 strings of 80 characters.")
      .def_property_readonly("state", &bandscope::StateDict,
                             "The snapshot JSON of <Shot> as a dict.")
      .def("shot", &ScriptSession::Shot, py::arg("name"),
           "Writes the files of <Shot name> into the session's folder.")
      .def("_repr_png_", &bandscope::ScreenPng)
      .def_property_readonly("ended", &ScriptSession::Ended)
      .def_property_readonly("closed", &ScriptSession::Closed)
      .def_property_readonly("exit_status", &ScriptSession::ExitStatus)
      .def_property_readonly("folder", &ScriptSession::Folder)
      .def_property_readonly("output", &ScriptSession::Output,
                             "What the program wrote to standard output and error.")
      .def("close", &ScriptSession::Close, "Ends the program where it waits.")
      .def(
          "__enter__", [](ScriptSession& session) -> ScriptSession& { return session; },
          py::return_value_policy::reference)
      .def("__exit__", [](ScriptSession& session, const py::args&) { session.Close(); })
      .def("__repr__", &bandscope::Describe);

  m.def("read_image", &bandscope::ReadImage, py::arg("path"),
        "Reads NAME.HDR and NAME.DAT as the program loads them: a uint8 array of lines x "
        "pixels.");
  m.def("write_image", &bandscope::WriteImage, py::arg("path"), py::arg("pixels"),
        "Writes a 2-dimensional uint8 array as NAME.DAT and NAME.HDR, as the program saves "
        "them, replacing the old files together.");
}
