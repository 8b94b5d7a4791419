/*
 * Settles which image is the current one and which file supplies the second, and checks that the
 * two fit before an operation starts. RunSecondImageDialog draws the window, then keeps the loaded
 * image or loads a first file; unless the user cancels, it goes on to ReadSecondImage, which
 * repeats the name field until a header passes, the user gives up or the header file proves empty.
 * The second image's data is not read here, only found to exist. A first file once loaded stays
 * the current image even if the user cancels at the second name.
 */
#include "multi/second_image_dialog.h"

#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "files/file_dialog.h"
#include "files/file_io.h"
#include "files/file_names.h"
#include "files/header_format.h"
#include "files/load_file.h"
#include "screen/device_services.h"
#include "screen/key_input.h"
#include "screen/screen_colours.h"
#include "screen/text_services.h"

namespace bandscope {
namespace {

constexpr int kDialogAttribute = colour::kDialog;
constexpr int kMenuBackground = colour::kMenuScreen;
constexpr PageAttr kDialogText = MakePageAttr(0, kDialogAttribute);
constexpr WindowSpec kDialogWindow = {0, 15, 17, 63, 20, kDialogAttribute};
constexpr int kTextColumn = 17;
constexpr int kQuestionRow = 18;
constexpr int kAnswerRow = 19;
constexpr int kLineWidth = 46;  // prompt and question lines
// An answer is read one blank after its question, which starts at column 17: "File not found - try
// again [y/n] ?" has 34 characters and fills columns 17 to 50, so its key column is 52. A changed
// text needs a changed column.
constexpr int kNotFoundKeyColumn = 52;
constexpr int kIllegalKeyColumn = 60;
constexpr int kComponentKeyColumn = 41;
constexpr int kNameLength = 29;
constexpr int kLoadImageLowerScreen = -1;

constexpr std::string_view kNotFound = "File not found - try again [y/n] ?";
constexpr std::string_view kIllegalHeader = "Illegal data in header - try again [y/n] ?";
constexpr std::string_view kAnswerComponent = "Please answer the question [X/Y] !";
constexpr std::string_view kWhichComponent = "Which component [X/Y] ?";

// The name columns follow the same rule as the key columns: "mask:" fills columns 17 to 21, so the
// name starts at 23. Where the row 19 prompt is empty, the name starts at column 17 itself.
struct ItemTexts {
  std::string_view firstPrompt18;
  std::string_view firstPrompt19;
  std::string_view banner;
  int firstNameColumn;
  std::string_view secondPrompt18;
  std::string_view secondPrompt19;
  int secondNameColumn;
};

// Items 1..4; the banners are centred in 46 characters by their leading blanks.
constexpr std::array<ItemTexts, 4> kItemTexts = {{
    {"Enter the filename of the file defining the",
     "mask:", "      M A S K   F I L E   L O A D I N G", 23,
     "Enter the filename of the file to be masked:", "", 17},
    {"Enter the filename of the file that is to be",
     "the numerator:", "      N U M E R A T O R   L O A D I N G", 32,
     "Enter the filename of the file that is to be", "the denominator:", 34},
    {"Enter the filename of the file that is to be",
     "the X-axis:", "         X - A X I S   L O A D I N G", 29,
     "Enter the filename of the file that is to be", "the Y-axis:", 29},
    {"Enter the filename of the file that is the",
     "first summand:", "        S U M M A N D   L O A D I N G", 32,
     "Enter the filename of the file that is to be", "the next summand:", 35},
}};

struct CurrentImageQuestion {
  std::string_view row18;
  std::string_view row19;
  int keyColumn;
};

constexpr CurrentImageQuestion kScattergramQuestion = {
    "Will one component of the scattergram be the", "currently loaded image [y/n] ?", 48};
constexpr CurrentImageQuestion kArithmeticQuestion = {"Will the currently loaded image be one term",
                                                      "of the sum [y/n] ?", 36};

// Cuts or pads to exactly width characters, so that a line written over a longer one leaves no
// remains; an empty text thus blanks the whole line.
std::string Padded(std::string_view text, int width) {
  std::string line(text.substr(0, static_cast<std::size_t>(width)));
  line.resize(static_cast<std::size_t>(width), ' ');
  return line;
}

void WriteLine(int mode, std::string_view text, int row, int width) {
  WriteString(mode, Padded(text, width), row, kTextColumn, width, kDialogText);
}

void WritePrompt(std::string_view row18, std::string_view row19) {
  WriteLine(kKeepCursor, row18, kQuestionRow, kLineWidth);
  WriteLine(kKeepCursor, row19, kAnswerRow, kLineWidth);
}

// Paints the whole window, frame included, in the menu's background. The kMenuKeys outcome redraws
// nothing, so each path that returns it has to come through here first.
void EraseWindow() {
  WindowSpec window = kDialogWindow;
  window.attribute = kMenuBackground;
  ClearWindow(window);
  SetCursorVisible(0);
}

// The answer as its lower-case letter, or Esc; the dialog's messages and repeats
// leave the cursor after their text.
std::uint8_t ReadAnswer(int row, int keyColumn, std::string_view letters, std::string_view repeat) {
  // tolower leaves Esc as it is, so callers need to compare with lower-case letters and key::kEsc
  // only.
  return static_cast<std::uint8_t>(
      std::tolower(ReadDialogAnswer(row, keyColumn, letters, repeat, kAdvanceCursor)));
}

// The retry rule: true for y or Y, false for n, N or Esc.
bool AskRetry(std::string_view message, int keyColumn) {
  // The message overwrites the name prompt on the answer row; a caller that tries again must write
  // the prompt back.
  WriteDialogText(kAnswerRow, message, kDialogText, kAdvanceCursor);
  return ReadAnswer(kAnswerRow, keyColumn, "yn", kPleaseAnswerYesNo) == 'y';
}

// How the dialog goes on: load a first file, ask for the second with the second prompt, ask for it
// with the X-axis prompt because the current image is Y, or cancel.
enum class Start { kLoadFirst, kSecondFile, kSecondIsXAxis, kErase };

// The question whether the current image is an operand (scattergram and arithmetic).
Start AskCurrentImage(int item) {
  const CurrentImageQuestion& question =
      item == kItemScattergram ? kScattergramQuestion : kArithmeticQuestion;
  WritePrompt(question.row18, question.row19);
  SetCursorVisible(1);
  const std::uint8_t answer = ReadAnswer(kAnswerRow, question.keyColumn, "yn", kPleaseAnswerYesNo);
  if (answer == key::kEsc) return Start::kErase;
  if (answer == 'n') return Start::kLoadFirst;
  // The arithmetic item has no axes to assign, so a yes is enough; only the scattergram goes on to
  // ask for the component.
  if (item == kItemArithmetic) return Start::kSecondFile;
  WriteLine(kKeepCursor, kWhichComponent, kQuestionRow, kLineWidth);
  WriteLine(kKeepCursor, "", kAnswerRow, kLineWidth);
  const std::uint8_t component =
      ReadAnswer(kQuestionRow, kComponentKeyColumn, "xy", kAnswerComponent);
  if (component == key::kEsc) return Start::kErase;
  return component == 'x' ? Start::kSecondFile : Start::kSecondIsXAxis;
}

// The second file's name field, its header and the checks (steps 6 to 12 of the
// dialog); prompt19 is the answer-row line of the name prompt, rewritten for a retry.
DialogResult ReadSecondImage(const AppState& state, int nameColumn, std::string_view prompt19,
                             bool currentAsY) {
  // Despite its name it erases nothing: on false the caller must break, and the erasing is done
  // after the loop.
  const auto retryOrErase = [&](std::string_view message, int keyColumn) {
    if (!AskRetry(message, keyColumn)) return false;
    WriteLine(kKeepCursor, prompt19, kAnswerRow, kLineWidth);
    return true;
  };
  for (;;) {
    SetCursorVisible(1);
    // Cleared anew on each turn, so no characters of a refused name carry over into the next one.
    std::array<std::uint8_t, kNameLength> typed{};
    ReadField(nameColumn, kAnswerRow, nameColumn + kNameLength, kDialogText, typed);
    if (typed[0] == key::kEsc) break;
    const std::string_view typedName(reinterpret_cast<const char*>(typed.data()), typed.size());

    const std::string headerName = NameWithExtension(typedName, "HDR");
    // What an interrupted save of the name left is finished (or reported) first; the
    // turn ends before any question is asked.
    bool decided = true;
    if (const auto turn = ImageReadingTurn(headerName); turn && !turn->ok()) {
      ReportEvent(turn->error());
      decided = false;
    }
    // A failed turn skips the existence test and leads to the same question as a missing header.
    if (!decided || !FileExists(static_cast<int>(headerName.size()), headerName)) {
      if (retryOrErase(kNotFound, kNotFoundKeyColumn)) continue;
      break;
    }
    std::array<std::int32_t, 3> fields{};
    const HeaderLineResult read = ReadHeaderLine(headerName, fields);
    // An empty header file ends the multi-image work, the window left as it is.
    if (read == HeaderLineResult::kNoLine) return {std::nullopt, MultiOutcome::kMainLoop};
    if (read == HeaderLineResult::kNotIntegers) {
      // No question is asked here: rewriting the padded prompt line also wipes the typed name, and
      // the field opens again.
      WriteLine(kKeepCursor, prompt19, kAnswerRow, kLineWidth);
      continue;
    }
    SecondImage image;
    image.header = {fields[0], fields[1], fields[2]};
    image.secondFile = NameWithExtension(typedName, "DAT");
    image.currentAsY = currentAsY;
    // A header without its data would leave nothing to combine: asked like a
    // missing header, before anything has changed.
    if (!ReadableFileExists(image.secondFile)) {
      if (retryOrErase(kNotFound, kNotFoundKeyColumn)) continue;
      break;
    }
    if (read == HeaderLineResult::kTooLong || image.header.lineCount != state.imageSize.lineCount ||
        image.header.recordLength != state.imageSize.lineLength) {
      if (retryOrErase(kIllegalHeader, kIllegalKeyColumn)) continue;
      break;
    }
    EraseWindow();
    return {std::move(image), MultiOutcome::kMenuKeys};
  }
  // Reached by Esc in the name field and by each declined retry.
  EraseWindow();
  return {std::nullopt, MultiOutcome::kMenuKeys};
}

}  // namespace

DialogResult RunSecondImageDialog(AppState& state, int item) {
  ClearWindow(kDialogWindow);
  DrawFrame(kDialogWindow, frame::kSingleVerticalDoubleHorizontal);
  // Item 5 ends here with the framed window left on the screen; the test also keeps the index item
  // - 1 within the four entries of kItemTexts.
  if (item < kItemMasking || item > kItemArithmetic) return {std::nullopt, MultiOutcome::kMainLoop};
  const ItemTexts& texts = kItemTexts[static_cast<std::size_t>(item - 1)];

  Start start = Start::kLoadFirst;
  // Masking and ratio load their first file even when an image is present; the other two items
  // offer to keep it.
  if ((item == kItemScattergram || item == kItemArithmetic) && state.imageLoaded) {
    start = AskCurrentImage(item);
  }
  switch (start) {
    case Start::kErase: EraseWindow(); return {};
    case Start::kSecondIsXAxis:
      WritePrompt(texts.firstPrompt18, texts.firstPrompt19);
      // The current image is the Y-axis, so the second file takes the texts of the first prompt,
      // "the X-axis:", and currentAsY is true.
      return ReadSecondImage(state, texts.firstNameColumn, texts.firstPrompt19, true);
    case Start::kLoadFirst: {
      WritePrompt(texts.firstPrompt18, texts.firstPrompt19);
      int mode = kLoadImageLowerScreen;
      const std::uint8_t answer = LoadFile(state, mode, Padded(texts.firstPrompt19, kLineWidth),
                                           Padded(texts.banner, kLineWidth), texts.firstNameColumn);
      // Also covers a load that ended without an image. The empty result carries the default
      // outcome, kMenuKeys, hence the erasing.
      if (answer == 'n' || answer == 'N' || answer == key::kEsc || !state.imageLoaded) {
        EraseWindow();
        return {};
      }
      // The picture on the screen is not the image just loaded; clearing the flag lets
      // EnsureImageDisplayed know that it has to be drawn.
      state.imageDisplayed = false;
      break;
    }
    case Start::kSecondFile: break;
  }
  // Reached with the first file freshly loaded or the current image kept; either way the current
  // image is the X value, so currentAsY is false.
  WritePrompt(texts.secondPrompt18, texts.secondPrompt19);
  return ReadSecondImage(state, texts.secondNameColumn, texts.secondPrompt19, false);
}

}  // namespace bandscope
