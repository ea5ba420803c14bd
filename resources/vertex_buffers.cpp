// SPDX-License-Identifier: MIT
#include "resources/vertex_buffers.h"

#include <initializer_list>

#include <GL/glew.h>

namespace {
// Storage is (re)made only when the data outgrows it; otherwise rewritten in place.
void fill(GLenum target, GLuint buffer, std::size_t& capacity, std::size_t bytes)
{
    // The buffer stays bound on return, and the write calls that follow rely on that binding.
    glBindBufferARB(target, buffer);
    if (bytes > capacity) {
        // Null data allocates without contents and drops the old storage, so the caller must
        // rewrite every range afterwards. A shorter list keeps the larger storage.
        glBufferDataARB(target, static_cast<GLsizeiptrARB>(bytes), nullptr, GL_DYNAMIC_DRAW_ARB);
        capacity = bytes;
    }
}

void write(GLenum target, std::size_t offset, std::size_t bytes, const void* data)
{
    // An empty range, such as absent texture coordinates, is skipped.
    if (bytes) glBufferSubDataARB(target, static_cast<GLintptrARB>(offset), static_cast<GLsizeiptrARB>(bytes), data);
}

// While a buffer is bound, the GL reads array and index pointers as byte offsets into it, so an
// offset is passed in pointer form.
const GLvoid* at(std::size_t offset) { return reinterpret_cast<const GLvoid*>(offset); }

void append(std::vector<float>& data, const void* values, std::size_t bytes)
{
    const auto* floats = static_cast<const float*>(values);
    // `bytes` covers whole structures of floats, so a 120-byte range appends 30 floats.
    data.insert(data.end(), floats, floats + bytes / sizeof(float));
}

// An old or software driver may lack them; a null entry point would crash on the first call.
bool driverHasBufferObjects()
{
    // The extension flag alone is not enough; every entry point this file calls must also be
    // present.
    return GLEW_ARB_vertex_buffer_object && glGenBuffersARB && glBindBufferARB && glBufferDataARB &&
           glBufferSubDataARB && glDeleteBuffersARB;
}
}  // namespace

cVertexBuffers::~cVertexBuffers()
{
    // Lists that never reached a GL context have nothing to free, and need no context here.
    if (vertexBuffer) glDeleteBuffersARB(1, &vertexBuffer);
    if (indexBuffer) glDeleteBuffersARB(1, &indexBuffer);
}

void cVertexBuffers::upload(const cVector3* positions, const cVector3* normals, const cTexCoord* texCoords,
                            std::size_t vertexCount, const std::uint32_t* indices, std::size_t count)
{
    // The choice is made once. Later uploads keep the same path even if the driver query would
    // answer differently.
    if (kind == cKind::undecided) kind = driverHasBufferObjects() ? cKind::bufferObjects : cKind::clientArrays;
    const std::size_t vectorBytes = vertexCount * sizeof(cVector3);
    // Both paths share one layout: positions at 0, normals at vectorBytes, texture coordinates at
    // twice that. With V bytes of positions, normals start at V and texture coordinates at 2V.
    normalOffset = vectorBytes;
    texCoordOffset = 2 * vectorBytes;
    withTexCoords = texCoords != nullptr;
    const std::size_t texCoordBytes = texCoords ? vertexCount * sizeof(cTexCoord) : 0;
    indexCount = count;
    if (kind == cKind::clientArrays) {
        // clear keeps the storage, so a list rewritten every frame allocates nothing.
        vertexData.clear();
        append(vertexData, positions, vectorBytes);
        append(vertexData, normals, vectorBytes);
        if (texCoords) append(vertexData, texCoords, texCoordBytes);
        uploadIndices(indices, count);
        return;
    }
    if (!vertexBuffer) glGenBuffersARB(1, &vertexBuffer);
    // The three ranges are stored back to back, so the buffer needs 2V bytes plus the texture
    // coordinates' bytes.
    fill(GL_ARRAY_BUFFER_ARB, vertexBuffer, vertexCapacity, 2 * vectorBytes + texCoordBytes);
    write(GL_ARRAY_BUFFER_ARB, 0, vectorBytes, positions);
    write(GL_ARRAY_BUFFER_ARB, normalOffset, vectorBytes, normals);
    write(GL_ARRAY_BUFFER_ARB, texCoordOffset, texCoordBytes, texCoords);
    // Unbinding keeps other code's client-array pointers from being read as offsets into this
    // buffer.
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    uploadIndices(indices, count);
}

void cVertexBuffers::uploadIndices(const std::uint32_t* indices, std::size_t count)
{
    indexCount = count;
    if (kind == cKind::clientArrays) {
        // The client path keeps its own copy of the indices, since the caller's array may change
        // after this call.
        indexData.assign(indices, indices + count);
        return;
    }
    if (!indexBuffer) glGenBuffersARB(1, &indexBuffer);
    fill(GL_ELEMENT_ARRAY_BUFFER_ARB, indexBuffer, indexCapacity, count * sizeof(std::uint32_t));
    write(GL_ELEMENT_ARRAY_BUFFER_ARB, 0, count * sizeof(std::uint32_t), indices);
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
}

void cVertexBuffers::draw() const
{
    if (kind == cKind::bufferObjects) {
        // Null indices make glDrawElements read from offset 0 of the index buffer that drawIndexed
        // binds.
        drawIndexed(nullptr, indexCount);
    } else {
        drawIndexed(indexData.data(), indexCount);
    }
}

void cVertexBuffers::draw(const std::uint32_t* indices, std::size_t count) const { drawIndexed(indices, count); }

void cVertexBuffers::drawIndexed(const std::uint32_t* indices, std::size_t count) const
{
    // A zero count, or a list never uploaded, draws nothing and changes no state.
    if (!count || kind == cKind::undecided) return;
    const bool fromBuffers = kind == cKind::bufferObjects;
    // Offsets count from the bound buffer, or from the client copy when there is none.
    const auto pointer = [&](std::size_t offset) {
        return fromBuffers ? at(offset) : reinterpret_cast<const char*>(vertexData.data()) + offset;
    };
    if (fromBuffers) glBindBufferARB(GL_ARRAY_BUFFER_ARB, vertexBuffer);
    // Without a client list the indices are the ones kept in the index buffer.
    if (fromBuffers && !indices) glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, indexBuffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, pointer(0));
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, pointer(normalOffset));
    // Both units are set to the same coordinate array.
    for (GLenum unit : {GL_TEXTURE0_ARB, GL_TEXTURE1_ARB}) {
        glClientActiveTextureARB(unit);
        if (withTexCoords) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, 0, pointer(texCoordOffset));
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, indices ? indices : at(0));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    if (fromBuffers) {
        // Both bindings are cleared on return, so later client-array draws read memory rather than
        // these buffers.
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
        glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    }
}
