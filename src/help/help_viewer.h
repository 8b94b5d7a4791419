// The help viewer: one topic of the help file in the framed window on text page 1.
#pragma once

namespace bandscope {

class HelpFile;

// Blanks and frames the full-screen help window on text page 1 (and displays page 1).
void PrepareHelpWindow();

// Shows topic (1-based) in the prepared window and lets the user scroll it; returns
// on Esc, or at once when the topic has no text. Page 1 stays displayed.
void ShowHelp(int topic);

// The help file ShowHelp reads. The program opens it at start-up and attaches it for
// the length of its run on the calling thread (the viewer does not own it); while none
// is attached every topic reads as missing.
void AttachHelpFile(HelpFile* file);

}  // namespace bandscope
