// SPDX-License-Identifier: MIT
#pragma once
// What the dialog and the window ask of the desktop, done one way on X11 and another on Windows.
#include <string>

class Fl_Window;

// Points SDL at the desktop the dialog draws on, before its video starts; the text names that
// desktop in the message when it cannot be reached ("no X display").
std::string chooseDialogDesktop();
// FLTK keeps borderless windows off the task bar; the dialog is the program's only window
// then, so it takes the entry back. Called once the window is shown.
void showOnTaskBar(Fl_Window* window);
// Gives back FLTK's connection to the desktop once the dialog is gone, where it keeps one.
void closeDialogDesktop();
