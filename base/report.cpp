#include "base/report.h"

#include <cstdio>

namespace {
cMessageBox currentBox = nullptr;
}

void showMessage(const std::string& text, const std::string& caption)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    if (currentBox) currentBox(text, caption);
}

cMessageBox setMessageBox(cMessageBox box)
{
    const cMessageBox previous = currentBox;
    currentBox = box;
    return previous;
}
