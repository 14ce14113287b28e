/*
 * Draws render lists with OpenGL. The constructor sets fixed blend and depth state, compiles and
 * links one shader program and leaves it in use, then builds a vertex array matching CRenderVertex
 * and a white texture. resize updates the projection uniform. draw uploads a list's vertices and
 * indices each call, then walks its batches. It changes blending or the bound texture only where a
 * batch differs from the one before. Textures are cached per image id with reference counts:
 * acquireTexture creates or reuses one, and releaseTexture deletes it at zero.
 */
#include "render/CRendererGL.h"

#include "runtime/CRenderBatch.h"
#include "runtime/CRenderVertex.h"
#include "runtime/IRenderBuffer.h"
#include "runtime/IRenderList.h"

#include <cstddef>
#include <cstdio>

namespace {

// The uniform "off" is never set here, so it keeps its default of zero and positions go through
// the projection unchanged.
const char* const kVertexShaderSource =
    "#version 150 core\nin vec2 position;in vec4 color;in vec2 texcoord;out vec4 Color;out vec2 "
    "Texcoord;uniform "
    "mat4 proj;uniform vec2 off;void main(void){ Color = color; Texcoord = texcoord; gl_Position = proj * "
    "vec4(position + off, 0.0, 1.0);}";
// The output is the vertex colour times the texture sample.
const char* const kFragmentShaderSource = "#version 150 core\nin vec4 Color;in vec2 Texcoord;out vec4 "
                                          "outColor;uniform sampler2D tex;void main(void){ "
                                          "outColor = Color * texture(tex, Texcoord);}";

// All three attributes are interleaved in one CRenderVertex, so they share this stride.
constexpr GLsizei kVertexStride = sizeof(Tavrix::CRenderVertex);
constexpr GLint kMenuBarHeight = 20;
constexpr int kInfoLogSize = 4096;

void printConsoleLine(const char* text) {
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

GLuint compileShader(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// A compiler complaint is the only sign of a broken shader: the renderer
// carries on and draws nothing useful.
void printInfoLog(GLuint shader, const char* prefix) {
    char log[kInfoLogSize];
    GLsizei length = 0;
    // length excludes the terminator, so fwrite prints exactly the log text, and a clean compile
    // prints nothing.
    glGetShaderInfoLog(shader, kInfoLogSize, &length, log);
    if (length <= 0)
        return;
    std::fputs(prefix, stdout);
    std::fwrite(log, 1, static_cast<size_t>(length), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void setAttribute(GLuint program, const char* name, GLint size, GLenum type, GLboolean normalised,
                  size_t offset) {
    // An attribute the linker dropped reports -1 and is skipped rather than enabling an invalid
    // index.
    GLint location = glGetAttribLocation(program, name);
    if (location < 0)
        return;
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    glVertexAttribPointer(static_cast<GLuint>(location), size, type, normalised, kVertexStride,
                          reinterpret_cast<const void*>(offset));
}

const void* indexOffset(uint32_t firstIndex) {
    // Example: first index 6 gives a byte offset of 12 into the bound index buffer.
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(firstIndex) * sizeof(uint16_t));
}

} // namespace

CRendererGL::CRendererGL() {
    // Order matters: attribute locations come from the linked program, so buildProgram runs before
    // buildVertexArray.
    setFixedState();
    buildProgram();
    buildVertexArray();
    buildWhiteTexture();
}

CRendererGL::~CRendererGL() {
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteBuffers(1, &m_indexBuffer);
    glDeleteVertexArrays(1, &m_vertexArray);
    glDeleteProgram(m_program);
    glDeleteShader(m_vertexShader);
    glDeleteShader(m_fragmentShader);
    glDeleteTextures(1, &m_whiteTexture);
    deleteLingeringTextures();
}

void CRendererGL::setFixedState() {
    glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
    // Unit 0 matches the sampler "tex", which is never set and so stays 0.
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_MULTISAMPLE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void CRendererGL::buildProgram() {
    m_vertexShader = compileShader(GL_VERTEX_SHADER, kVertexShaderSource);
    m_fragmentShader = compileShader(GL_FRAGMENT_SHADER, kFragmentShaderSource);
    printInfoLog(m_vertexShader, "V: ");
    printInfoLog(m_fragmentShader, "P: ");

    m_program = glCreateProgram();
    glAttachShader(m_program, m_vertexShader);
    glAttachShader(m_program, m_fragmentShader);
    glBindFragDataLocation(m_program, 0, "outColor");
    glLinkProgram(m_program);
    // The program stays in use for the renderer's life, so resize's glUniform call reaches it.
    glUseProgram(m_program);
}

// The vertex array object keeps the attribute layout and the index buffer
// binding, so draw only has to bind it.
void CRendererGL::buildVertexArray() {
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);

    setAttribute(m_program, "position", 2, GL_FLOAT, GL_FALSE, offsetof(Tavrix::CRenderVertex, x));
    // The four colour bytes are normalised, so 255 reaches the shader as 1.0.
    setAttribute(m_program, "color", 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Tavrix::CRenderVertex, r));
    setAttribute(m_program, "texcoord", 2, GL_FLOAT, GL_FALSE, offsetof(Tavrix::CRenderVertex, u));
    glBindVertexArray(0);
}

void CRendererGL::buildWhiteTexture() {
    unsigned char white[4 * 4 * 4];
    for (unsigned char& byte : white)
        byte = 255;
    glGenTextures(1, &m_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // Without these filters the default minifying filter would need mipmaps that this texture
    // lacks, leaving it incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void CRendererGL::deleteLingeringTextures() {
    for (auto& entry : m_textures) {
        printConsoleLine("DELETED LINGERING TEXTURE ON GL RENDERER");
        // Each texture still held is deleted whatever its reference count.
        delete entry.second;
    }
    m_textures.clear();
}

void CRendererGL::resize(int width, int height) {
    Tavrix::CMatrix4::orthographic(0.0f, 100.0f, 0.0f, static_cast<float>(width), 0.0f,
                                   static_cast<float>(height), m_projection);
    glViewport(0, -kMenuBarHeight, width, height);
    glUniformMatrix4fv(glGetUniformLocation(m_program, "proj"), 1, GL_FALSE, m_projection.m);
}

void CRendererGL::clear() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CRendererGL::draw(Tavrix::IRenderList* list) {
    if (list == nullptr)
        return;
    Tavrix::IRenderBuffer* buffer = list->getRenderBuffer();
    if (buffer == nullptr)
        return;
    const Tavrix::CRenderVertex* vertices = buffer->getVertices();
    const uint16_t* indices = buffer->getIndices();
    const uint32_t indexCount = buffer->getIndexCount();

    // Our vertex array object holds the index buffer binding, and a core
    // context has no default one to upload through.
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // glBufferData replaces the storage of both buffers on every call, sized from this list's
    // counts.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffer->getVertexCount()) * kVertexStride, vertices,
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount) * sizeof(uint16_t), indices,
                 GL_STREAM_DRAW);

    // A default state stands for what is bound right now: alpha blending plus the texture for its
    // id. The first batch then changes only what differs from that.
    Tavrix::CRenderState previous;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    bindTexture(previous.textureId);

    for (uint32_t i = 0; i < list->getNumBatches(); ++i) {
        const Tavrix::CRenderBatch& batch = list->getBatches()[i];
        const Tavrix::CRenderState state = batch.getRenderState();
        const uint32_t changes = state.getStateChangeFlags(previous);
        if (changes & Tavrix::eRenderStateChange_Blend)
            applyBlendMode(state.blendMode);
        if (changes & Tavrix::eRenderStateChange_Texture)
            bindTexture(state.textureId);
        drawBatch(batch, indexCount);
        previous = state;
    }
    glBindVertexArray(0);
}

void CRendererGL::applyBlendMode(int32_t blendMode) {
    switch (blendMode) {
    case Tavrix::eBlendMode_Alpha:
    case Tavrix::eBlendMode_Alpha2:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case Tavrix::eBlendMode_Additive:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    default:
        break; // unknown modes keep the blend function
    }
}

// An id with no cached texture keeps whatever is bound.
void CRendererGL::bindTexture(uint32_t id) {
    // Id 0 gets the white texture, so the shader's colour times sample leaves the vertex colour
    // unchanged.
    if (id == 0) {
        glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
        return;
    }
    if (CTextureGL* texture = findTexture(id))
        glBindTexture(GL_TEXTURE_2D, texture->getName());
}

// A batch reaching past the uploaded indices would make GL read outside the
// buffer; it is skipped like an unknown primitive kind.
void CRendererGL::drawBatch(const Tavrix::CRenderBatch& batch, uint32_t indexCount) {
    // Summing in 64 bits keeps first + count from wrapping. First index 4294967295 with 2 indices
    // gives 4294967297, above any count, rather than 1.
    const uint64_t end = static_cast<uint64_t>(batch.getFirstIndex()) + batch.getNumIndices();
    if (end > indexCount)
        return;
    GLenum mode;
    switch (batch.getPrimitive()) {
    case Tavrix::ePrimitive_Triangles:
        mode = GL_TRIANGLES;
        break;
    case Tavrix::ePrimitive_Lines:
        mode = GL_LINES;
        break;
    default:
        return;
    }
    glDrawElements(mode, static_cast<GLsizei>(batch.getNumIndices()), GL_UNSIGNED_SHORT,
                   indexOffset(batch.getFirstIndex()));
}

CTextureGL* CRendererGL::findTexture(uint32_t id) const {
    auto entry = m_textures.find(id);
    return entry == m_textures.end() ? nullptr : entry->second;
}

Tavrix::ITexture* CRendererGL::acquireTexture(const void* /*owner*/, Tavrix::IImage* image) {
    if (image == nullptr) {
        printConsoleLine("IGNORED TEXTURE REQUEST FOR A NULL IMAGE");
        return nullptr;
    }
    auto entry = m_textures.find(image->getID());
    // A new image id gets a texture that the cache owns. The same id later returns the same
    // texture with one more reference.
    if (entry == m_textures.end())
        entry = m_textures.emplace(image->getID(), new CTextureGL(*image)).first;
    entry->second->addReference();
    return entry->second;
}

// The entry is found by the texture it holds, not by its 16-bit id alone: an
// id of 65536 or more, or a texture from elsewhere, must not release another
// image's texture or leave the cache pointing at a deleted one.
void CRendererGL::releaseTexture(const void* /*owner*/, Tavrix::ITexture* texture) {
    if (texture == nullptr)
        return;
    auto entry = findEntryHolding(texture);
    if (entry == m_textures.end()) {
        printConsoleLine("IGNORED RELEASE OF A TEXTURE THE GL RENDERER DOES NOT HOLD");
        return;
    }
    CTextureGL* held = entry->second;
    // Only the last release erases the entry and deletes the texture.
    if (held->removeReference() > 0)
        return;
    m_textures.erase(entry);
    delete held;
}

CRendererGL::TextureCache::iterator CRendererGL::findEntryHolding(const Tavrix::ITexture* texture) {
    // The lookup by id is the fast path; the scan by pointer finds a texture cached under a
    // different id.
    auto entry = m_textures.find(texture->getID());
    if (entry != m_textures.end() && entry->second == texture)
        return entry;
    for (entry = m_textures.begin(); entry != m_textures.end(); ++entry) {
        if (entry->second == texture)
            return entry;
    }
    return m_textures.end();
}
