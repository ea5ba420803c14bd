#pragma once
// The program's few reports (failed platform calls, rejected GPU programs). Every report goes
// to standard error; the application may add a box for the viewer, tests may record them.
#include <string>

using cMessageBox = void (*)(const std::string& text, const std::string& caption);

void showMessage(const std::string& text, const std::string& caption);
// Returns the previous box so a caller can put it back.
cMessageBox setMessageBox(cMessageBox box);
