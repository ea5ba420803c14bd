// SPDX-License-Identifier: MIT
#include "parts/script.h"

#include <memory>

#include <GL/glew.h>

#include "engine/demo.h"
#include "parts/clear_buffer.h"
#include "parts/credits_cloud.h"
#include "parts/cube_field.h"
#include "parts/greetings.h"
#include "parts/interlace.h"
#include "parts/layer_bitmap.h"
#include "parts/lit_tunnel.h"
#include "parts/logo.h"
#include "parts/orbit_flight.h"
#include "parts/particle_fountain.h"
#include "parts/plain_tunnel.h"
#include "parts/pyramids.h"
#include "parts/radial_blur.h"
#include "parts/spinning_eye.h"

namespace {
// A full-screen picture blended over what lies below by its own alpha.
std::unique_ptr<cPart> bitmap(const char* fileName)
{
    return std::make_unique<cLayerBitmap>(fileName, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
}

// Row times are exact, overlaps included: they are cut to the music.
void addTimeline(cDemo& demo)
{
    // The music is loaded from the data folder, with musicName as the file.
    demo.setMusicFile(demo.dataFolder + "/" + musicName);
    demo.setLength(demoLength);
    // Rows are numbered as in the production's table; registration order is drawing tie-break order.
    // Black, as the production has always shown between its pictures.
    // clang-format off
    demo.addPart(std::make_unique<cClearBuffer>(cVector4(0.0f, 0.0f, 0.0f, 1.0f)),  0.0f, 162000.0f, 0);  // row 1
    // The logo ends 2000 ms after the lit tunnel starts, so for those 2000 ms the tunnel shows
    // through the fading logo.
    demo.addPart(std::make_unique<cLogo>(),                                         0.0f, 12850.0f, 3);  // row 2
    demo.addPart(std::make_unique<cLitTunnel>(),                                    10850.0f, 35550.0f, 1);  // row 3
    // Cube field, blur, interlace and picture share one span; the last number orders them, with
    // the field at 1 under the blur at 2.
    demo.addPart(std::make_unique<cCubeField>(80, 80),                              35550.0f, 47400.0f, 1);  // row 4
    // Ten copies spreading by 0.06: copy i is 1 + i x 0.06 / 9 times the frame, from 1.0 to 1.06,
    // summed at the capture's size.
    demo.addPart(std::make_unique<cRadialBlur>(10, 0.06f, cBlurSum::captureSize),   35550.0f, 47400.0f, 2);  // row 5
    demo.addPart(std::make_unique<cInterlace>(1.0f),                                35550.0f, 47400.0f, 3);  // row 6
    // At 2, like the blur, but registered after it, so it draws after the blur.
    demo.addPart(bitmap("skreen.png"),                                              35550.0f, 47400.0f, 2);  // row 7
    demo.addPart(std::make_unique<cOrbitFlight>(),                                  47400.0f, 71110.0f, 1);  // row 8
    demo.addPart(bitmap("skreen.png"),                                              47400.0f, 71110.0f, 2);  // row 9
    demo.addPart(std::make_unique<cSpinningEye>(),                                  71110.0f, 82096.0f, 1);  // row 10
    demo.addPart(bitmap("skreen.png"),                                              71011.0f, 82096.0f, 2);  // row 11
    demo.addPart(std::make_unique<cPyramids>(),                                     82096.0f, 94810.0f, 1);  // row 12
    demo.addPart(bitmap("skreen.png"),                                              82096.0f, 94088.0f, 2);  // row 13
    demo.addPart(std::make_unique<cCreditsCloud>(),                                 94081.0f, 118510.0f, 1);  // row 14
    demo.addPart(bitmap("skreenpart.png"),                                          94081.0f, 118051.0f, 2);  // row 15
    // 20 rings of 30 segments, with the labyrinth picture laid over it for the same span.
    demo.addPart(std::make_unique<cPlainTunnel>(20, 30),                            118051.0f, 142022.0f, 1);  // row 16
    demo.addPart(bitmap("labyrinth.png"),                                           118051.0f, 142022.0f, 2);  // row 17
    demo.addPart(std::make_unique<cParticleFountain>(),                             142022.0f, 165000.0f, 1);  // row 18
    // A much wider blur than row 5: ten copies from 1.0 to 1.5 times the frame, summed at half the
    // frame's size each way.
    demo.addPart(std::make_unique<cRadialBlur>(10, 0.5f, cBlurSum::halfSize),       142022.0f, 162000.0f, 2);  // row 19
    demo.addPart(std::make_unique<cInterlace>(0.8f),                                142022.0f, 162000.0f, 3);  // row 20
    demo.addPart(bitmap("screen.png"),                                              142022.0f, 162000.0f, 4);  // row 21
    // The greetings draw last, at 5, starting 3000 ms into the fountain and ending 5000 ms before
    // the blur, interlace and picture.
    demo.addPart(std::make_unique<cGreetings>(),                                    145022.0f, 157000.0f, 5);  // row 22
    // clang-format on
}
