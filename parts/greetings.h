// SPDX-License-Identifier: MIT
#pragma once
// Greetings near the end: one line of the greetings picture at a time, in a band across
// the middle of the screen, a new line every second.
#include "engine/part.h"

class cTexture;

class cGreetings : public cPart {
public:
    cTexture* texture = nullptr;

    void draw(const cFrameInput& input) override;
    void setup() override;
};
