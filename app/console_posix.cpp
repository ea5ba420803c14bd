// SPDX-License-Identifier: MIT
#include "app/console.h"

void useCallersConsole() {}
