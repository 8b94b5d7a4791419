/*
 * Reduces a given name to an image's base name and says in words why a name cannot be used. Both
 * checks strip .HDR or .DAT first and judge only the part after the last slash, so dots and blanks
 * in folder names do no harm. An empty result means no objection.
 */
#include "commands/image_names.h"

#include <algorithm>
#include <cctype>

#include "files/file_names.h"
#include "files/sidecar_file.h"

namespace bandscope {
namespace {

bool EndsWithExtension(std::string_view name, std::string_view extension) {
  // A name no longer than the extension is refused first, since the index of the full stop would
  // wrap below zero.
  if (name.size() <= extension.size() || name[name.size() - extension.size() - 1] != '.') {
    return false;
  }
  const std::string_view end = name.substr(name.size() - extension.size());
  return std::equal(end.begin(), end.end(), extension.begin(), [](char a, char b) {
    // Only the name's letters are raised, so the extension must be passed in capitals. The cast
    // keeps negative char values away from toupper.
    return std::toupper(static_cast<unsigned char>(a)) == b;
  });
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// The part after the last folder separator.
std::string_view LastPart(std::string_view name) {
  const std::size_t separator = name.find_last_of('/');
  return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

}  // namespace

std::string ImageBaseName(std::string_view name) {
  for (const std::string_view extension : {"HDR", "DAT"}) {
    // At most one extension goes, the full stop and three letters: "A.DAT.HDR" becomes "A.DAT".
    if (EndsWithExtension(name, extension)) return std::string(name.substr(0, name.size() - 4));
  }
  return std::string(name);
}

std::string UnloadableName(std::string_view name) {
  const std::string base = ImageBaseName(name);
  const std::string last(LastPart(base));
  // True for an empty part as well as for blanks alone, so ".HDR" and "maps/" end here.
  if (last.find_first_not_of(' ') == std::string::npos) return "the image needs a name";
  // Tested before the full stop below, which would also match but give less fitting advice.
  if (EndsWithExtension(last, kSidecarExtension)) {
    return Quoted(last) + " ends in ." + std::string(kSidecarExtension) +
           ", the extension of the image's sidecar: give the name without it";
  }
  if (last.find(' ') != std::string::npos) {
    return Quoted(last) + " holds a blank, where the program's file names stop: " +
           "it could not load the image back under that name";
  }
  if (last.find('.') != std::string::npos) {
    return Quoted(last) + " holds a full stop, where the program's file names stop: " +
           "give the name alone, or with .HDR or .DAT";
  }
  if (last.size() > kNameFieldLength) {
    return Quoted(last) + " has " + std::to_string(last.size()) +
           " characters, but the program's name field holds " + std::to_string(kNameFieldLength);
  }
  return {};
}

std::string ForeignFileError(std::string_view name) {
  const std::string base = ImageBaseName(name);
  if (LastPart(base).find_first_of(" .") == std::string_view::npos) return {};
  return Quoted(name) + " is not an image of bandscope's (NAME.HDR with NAME.DAT): import it " +
         "first, as in bandscope import " + Quoted(name) + " NAME, then give NAME";
}

}  // namespace bandscope
