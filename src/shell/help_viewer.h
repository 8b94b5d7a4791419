// The help viewer: one topic of the help file in the framed window on text page 1.
#pragma once

namespace bandscope {

// Blanks and frames the full-screen help window on text page 1 (and displays page 1).
void PrepareHelpWindow();

// Shows topic (1-based) in the prepared window and lets the user scroll it; returns
// on Esc, or at once when the topic has no text. Page 1 stays displayed.
void ShowHelp(int topic);

}  // namespace bandscope
