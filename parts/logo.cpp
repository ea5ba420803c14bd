// SPDX-License-Identifier: MIT
#include "parts/logo.h"

#include <GL/glew.h>

#include "draw/overlay.h"
#include "engine/demo.h"
#include "math/random.h"

namespace {
// A new random opacity every 100 ms until the black starts to lift, then both fade out.
constexpr int flickerStep = 100;
constexpr int flickerEnd = 11085;
constexpr float fadeEnd = 12085.0f;

// The black's opacity.
constexpr cScalarKey blackKeys[] = {{0.0f, 1.0f}, {static_cast<float>(flickerEnd), 1.0f}, {fadeEnd, 0.0f}};

}

void cLogo::setup()
{
    logoTexture = owner->assets.findTexture("logo.png");
    prepareScreenPicture(logoTexture);
    // Parts set up after this one draw from the same reseeded sequence.
    owner->reseedRandom();
    for (int t = 0; t <= flickerEnd; t += flickerStep) {
        const float y = static_cast<float>(randomNext() % 1000) / 1200.0f + 0.2f;
        logoCurve.addKey(static_cast<float>(t), y);
    }
    logoCurve.addKey(fadeEnd, 0.0f);
    blackCurve.addKeys(blackKeys);
}

// The black is drawn even where the logo is transparent, so nothing below shows through.
void cLogo::draw(const cFrameInput& input)
{
    drawFade(cVector3(0.0f, 0.0f, 0.0f), blackCurve.getValue(input.partTime));
    if (logoTexture) {
        drawScreenPicture(*logoTexture, cVector3(1.0f, 1.0f, 1.0f), logoCurve.getValue(input.partTime), GL_SRC_ALPHA,
                          GL_ONE_MINUS_SRC_ALPHA);
    }
}
