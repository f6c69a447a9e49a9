#pragma once

// The windowed program (ui/): called by main() for "vesc gui" once the QApplication exists; runs until
// the main window closes and returns the exit code.
int vescRunGui(int argc, char** argv);

// Entry of "vesc gui": creates the QApplication and runs vescRunGui, or explains that this build has no
// windows.
int vescMainGui(int argc, char** argv);
