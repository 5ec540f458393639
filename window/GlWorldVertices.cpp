/*
 * Keeps the placed vertices of many objects in one buffer, so that they can be drawn in one call
 * and only changed objects are sent again. A pass runs Begin, then Add for each object, with
 * AddEdges straight after the Add it belongs to, then Upload and the drawing. Objects keep their
 * slot of vertices from pass to pass, while the index lists are built anew and decide what is
 * drawn. Slots given up stay as gaps until Begin starts the buffer over.
 */
#include "window/GlWorldVertices.h"
#include "window/GlRendererInternal.h"

#include <algorithm>
#include <cstring>

#include "platform/Mesh.h"

namespace window {

namespace {

// Objects unseen for this many passes give up their vertices; the buffer is filled anew once
// more than half of it is given up.
constexpr uint64_t kForgetAfter = 600;
// Below this many dead vertices the buffer is left alone even if they are more than half of it, so
// small scenes are not refilled again and again.
constexpr uint32_t kMinDeadToRefill = 4096;
// Changed objects closer than this many vertices in the buffer go up in one piece.
constexpr uint32_t kJoinGap = 64;

// The mesh's vertex indices, moved to where its vertices are in the buffer.
void Append(std::vector<uint32_t>& list, const std::vector<uint32_t>& meshIndices, uint32_t first) {
    const size_t start = list.size();
    list.resize(start + meshIndices.size());
    uint32_t* out = list.data() + start;
    for (size_t i = 0; i < meshIndices.size(); ++i) out[i] = first + meshIndices[i];
}

// Sends an index list into its element buffer (bound), which grows by half when it is short.
void SendIndices(const std::vector<uint32_t>& list, size_t& room) {
    if (list.size() > room) {
        // With room for 1000, a list of 1001 makes room for 1500, while a list of 2000 gets
        // exactly 2000. The old contents are lost, which does no harm as the whole list is sent
        // below.
        room = std::max(list.size(), room * 3 / 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(room * sizeof(uint32_t)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (!list.empty())
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(list.size() * sizeof(uint32_t)),
                        list.data());
}

}  // namespace

GlWorldVertices::GlWorldVertices(std::vector<int> attributeSizes) : sizes_(std::move(attributeSizes)) {
    for (int s : sizes_) floatsPerVertex_ += static_cast<size_t>(s);
}

void GlWorldVertices::Init() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glGenBuffers(1, &edgeEbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const auto stride = static_cast<GLsizei>(floatsPerVertex_ * sizeof(float));
    size_t offset = 0;
    // The offset grows by the size of attribute a before a moves on. Sizes 3, 3, 2 give offsets of
    // 0, 3 and 6 floats and a stride of 32 bytes.
    for (GLuint a = 0; a < sizes_.size(); offset += static_cast<size_t>(sizes_[a]), ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes_[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
    }
    glBindVertexArray(0);
}

void GlWorldVertices::Release() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
    glDeleteBuffers(1, &edgeEbo_);
    vao_ = vbo_ = ebo_ = edgeEbo_ = 0;
}

void GlWorldVertices::Begin() {
    indices_.clear();
    edges_.clear();
    if (++pass_ % 64 == 0)
        for (auto it = slots_.begin(); it != slots_.end();) {
            // Looked at every 64 passes only: a slot last used in pass 100 is due from pass 701
            // and goes in pass 704.
            if (it->second.used + kForgetAfter < pass_) {
                dead_ += it->second.count;
                it = slots_.erase(it);
            } else {
                ++it;
            }
        }
    if (dead_ >= kMinDeadToRefill && dead_ > end_ / 2) {
        // Everything still drawn is placed again, packed from the start.
        slots_.clear();
        // A pass that never reached Upload may have left ranges here, and they would point into
        // the old layout.
        changed_.clear();
        end_ = dead_ = 0;
    }
}

// Returns where the object's indices start in this pass's list. If place comes back null, the
// stored vertices still hold; otherwise the caller must write all of the slot's floats there
// before the next Add, which may move the array. The key must cover everything those floats depend
// on besides the mesh, or a change goes unnoticed.
int GlWorldVertices::Add(const void* owner, const std::shared_ptr<const platform::Mesh>& mesh, const float* key,
                         size_t keyFloats, float** place) {
    auto [it, isNew] = slots_.try_emplace(SlotKey{owner, mesh.get()});
    Slot& slot = it->second;
    if (isNew) {
        slot.mesh = mesh;
        slot.first = end_;
        // Fixed for the life of the slot, so a mesh must not gain vertices while it is in use
        // here.
        slot.count = static_cast<uint32_t>(mesh->vertices.size());
        end_ += slot.count;
        const size_t floats = static_cast<size_t>(end_) * floatsPerVertex_;
        if (vertices_.size() < floats) vertices_.resize(std::max(floats, vertices_.size() * 3 / 2));
    }
    slot.used = pass_;
    // Compared bit by bit, so 0 and -0 count as a change; that costs a rewrite and nothing else.
    const bool same = !isNew && slot.key.size() == keyFloats &&
                      std::memcmp(slot.key.data(), key, keyFloats * sizeof(float)) == 0;
    if (same) {
        *place = nullptr;
    } else {
        slot.key.assign(key, key + keyFloats);
        changed_.emplace_back(slot.first, slot.count);
        *place = vertices_.data() + static_cast<size_t>(slot.first) * floatsPerVertex_;
    }
    lastFirst_ = slot.first;
    const size_t start = indices_.size();
    Append(indices_, mesh->triangles, slot.first);
    return static_cast<int>(start);
}

void GlWorldVertices::AddEdges(const std::vector<uint32_t>& pairs) {
    Append(edges_, pairs, lastFirst_);
}

void GlWorldVertices::Upload() {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The array has grown: the buffer is made anew and filled whole, which covers the changed
    // ranges too.
    if (vertices_.size() != bufferFloats_) {
        bufferFloats_ = vertices_.size();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferFloats_ * sizeof(float)), vertices_.data(),
                     GL_DYNAMIC_DRAW);
    } else if (!changed_.empty()) {
        std::sort(changed_.begin(), changed_.end());
        auto send = [&](uint32_t first, uint32_t end) {
            const size_t at = static_cast<size_t>(first) * floatsPerVertex_;
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at * sizeof(float)),
                            static_cast<GLsizeiptr>((end - first) * floatsPerVertex_ * sizeof(float)),
                            vertices_.data() + at);
        };
        uint32_t first = changed_[0].first, end = first + changed_[0].second;
        for (const auto& [at, count] : changed_) {
            // Ranges 0 to 24 and 60 to 84 go up as one, as 60 is within 24 + 64; one starting at
            // 200 lies beyond 84 + 64 and is sent apart. The unchanged vertices in between are
            // current in vertices_, so sending them again is harmless.
            if (at > end + kJoinGap) {
                send(first, end);
                first = at;
            }
            end = std::max(end, at + count);
        }
        send(first, end);
    }
    changed_.clear();
    if (!edges_.empty()) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, edgeEbo_);
        SendIndices(edges_, bufferEdges_);
    }
    // Bound last, so that a draw straight after Upload uses the triangles and not the edges.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    SendIndices(indices_, bufferIndices_);
}

// The vertex array remembers the element buffer last bound with it: each binds its own.
void GlWorldVertices::Bind() const {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
}

// Call Bind again after drawing the edges, or the next triangle draw would read the edge list.
void GlWorldVertices::BindEdges() const {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, edgeEbo_);
}

}  // namespace window
