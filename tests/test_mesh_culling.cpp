// SPDX-License-Identifier: MIT
// The mesh scenes cull the back faces of closed meshes: a face turned away disappears, one
// turned towards the eye stays, whichever way the mesh winds its outside, and a mirroring
// model-view keeps the same faces in front. An open mesh shows both sides.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include "draw/mesh_flight.h"
#include "resources/mesh.h"
#include "tests/support/gl_context.h"

TEST(MeshCulling, BackFacesGoAndMirroringKeepsTheFrontFaces)
{
    cGlContext gl(32, 32);
    const struct {
        bool counterClockwise;  // as seen from +z, where the eye is
        bool mirrored;
        int orientation;  // the mesh's: +1 closed and counter-clockwise outside, -1 clockwise, 0 open
        bool visible;
    } cases[] = {{true, false, 1, true},  {false, false, 1, false}, {true, true, 1, true},    {false, true, 1, false},
                 {false, false, 0, true}, {false, true, 0, true},   {false, false, -1, true}, {true, false, -1, false},
                 {false, true, -1, true}, {true, true, -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "counter-clockwise " << c.counterClockwise << " mirrored " << c.mirrored
                                        << " orientation " << c.orientation);
        // A triangle in the plane z = 0 around the centre, wound as seen from +z.
        cMesh triangle;
        triangle.setVertices(3, new cVector3[3]{{-0.8f, -0.8f, 0.0f}, {0.8f, -0.8f, 0.0f}, {0.0f, 0.8f, 0.0f}});
        triangle.setTriangles(1, c.counterClockwise ? new std::uint32_t[3]{0, 1, 2} : new std::uint32_t[3]{0, 2, 1});
        triangle.computeNormals(false, true);
        // Only the flag decides the culling: the lone triangle stands in for a closed mesh's face.
        triangle.orientation = c.orientation;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Mirrored through x: the outer faces of a mirrored closed mesh wind the other way on screen.
        if (c.mirrored) glScalef(-1.0f, 1.0f, 1.0f);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glColor3f(1.0f, 1.0f, 1.0f);
        drawTexturedMesh(&triangle, nullptr);
        const auto pixels = gl.readPixels();
        EXPECT_EQ(gl.pixel(pixels, 16, 16), c.visible ? rgba(255, 255, 255) : rgba(0, 0, 0));
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    }
}
