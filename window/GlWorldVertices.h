#pragma once
// The vertices of the objects a pass draws, placed in the world on the CPU and kept in one GL
// buffer from frame to frame. An object that did not move keeps its vertices where they are;
// only the index list, in the pass's drawing order, goes up each time, so a batch of objects
// is still one plain indexed draw (llvmpipe sets up each draw call anew, and each instance of
// an instanced one).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {
struct Mesh;
}

namespace window {

class GlWorldVertices {
public:
    // The floats of each vertex attribute, for locations 0, 1, ...
    explicit GlWorldVertices(std::vector<int> attributeSizes);

    // Makes the GL objects (a current context needed) and frees them again.
    void Init();
    void Release();

    // Starts a new index list.
    void Begin();
    // Adds the object's triangles to the index list and returns where they start. The key is
    // what its vertices are made from besides the mesh (where it stands, its colours): *place
    // is where the mesh's vertices must be written when the object is new or its key changed,
    // else nullptr. *place holds until the next Add.
    int Add(const void* owner, const std::shared_ptr<const platform::Mesh>& mesh, const float* key,
            size_t keyFloats, float** place);
    // Adds lines between vertices of the object added last (pairs of its mesh's vertex indices)
    // to a second index list, drawn with BindEdges.
    void AddEdges(const std::vector<uint32_t>& pairs);
    // Sends what was placed since the last upload and the index list, and binds the vertex
    // array for drawing.
    void Upload();
    void Bind() const;
    void BindEdges() const;
    size_t IndexCount() const { return indices_.size(); }
    size_t EdgeIndexCount() const { return edges_.size(); }

private:
    struct Slot {
        std::shared_ptr<const platform::Mesh> mesh;  // kept alive, so no other mesh takes its address
        std::vector<float> key;
        uint32_t first = 0, count = 0;  // vertices
        uint64_t used = 0;              // pass
    };
    using SlotKey = std::pair<const void*, const platform::Mesh*>;
    struct SlotHash {
        size_t operator()(const SlotKey& k) const {
            return std::hash<const void*>()(k.first) * 31 + std::hash<const void*>()(k.second);
        }
    };

    std::vector<int> sizes_;
    size_t floatsPerVertex_ = 0;
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0, edgeEbo_ = 0;
    size_t bufferFloats_ = 0, bufferIndices_ = 0, bufferEdges_ = 0;  // what the GL buffers hold room for
    std::vector<float> vertices_;                 // the vertex buffer's contents
    uint32_t end_ = 0, dead_ = 0;                 // vertices handed out, and those no longer used
    std::vector<uint32_t> indices_, edges_;
    uint32_t lastFirst_ = 0;  // the first vertex of the object added last
    std::vector<std::pair<uint32_t, uint32_t>> changed_;  // first vertex, count
    std::unordered_map<SlotKey, Slot, SlotHash> slots_;
    uint64_t pass_ = 0;
};

}  // namespace window
