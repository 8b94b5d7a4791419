// The names the subcommands take for the program's images: with or without .HDR or
// .DAT alike, and only those the program's own dialogs could load back.
#pragma once

#include <string>
#include <string_view>

namespace bandscope {

// The name without a trailing .HDR or .DAT (in any case), as the load dialog takes it.
std::string ImageBaseName(std::string_view name);

// Why the program could not load an image written under name (its last part, with or
// without .HDR or .DAT), or empty when it could: what the load dialog's field holds
// and where the names of the image's files stop.
std::string UnloadableName(std::string_view name);

// For a name that is no image of the program's (scene.tif, "dem utm.tif"), that it is a
// file to import first; empty for a name of the program's images.
std::string ForeignFileError(std::string_view name);

}  // namespace bandscope
