#pragma once

#include "core/SmartPointer.h"
#include "math/Color.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "renderer/CreationNumber.h"
#include "renderer/IBufferObject.h"
#include "renderer/MeshRange.h"
#include "renderer/PrimitiveType.h"

#include <cstdint>
#include <vector>

namespace Renderer {
class IRenderer;
}

namespace Engine {

// Geometry for the renderer: vertex arrays, draw ranges and a primitive
// type, with the operations that hand the arrays to the renderer and draw a
// range. Shared through counted references by bounding volumes, cameras,
// texts and the render queue; not streamed. The lists are public so that
// their owners fill them directly where the Add operations do not reach.
class Mesh : public Core::Object
{
public:
    Mesh() = default;
    // Every list copied; the buffer objects shared.
    Mesh(const Mesh& other) = default;
    Mesh& operator=(const Mesh&) = default;

    Mesh* Clone() const override { return new Mesh(*this); }

    // Empties every list; the primitive type and the buffer objects stay.
    void Clear();
    void AddRange(const MeshRange& range) { ranges.push_back(range); }
    void AddVertex(const Math::Vector3D& vertex) { vertices.push_back(vertex); }
    void AddColor(const Math::Color& color) { colors.push_back(color); }
    void AddTexCoord(const Math::Vector2D& coordinate) { texCoords.push_back(coordinate); }
    void AddIndex(int index) { indices.push_back(static_cast<std::uint32_t>(index)); }
    void ReserveVertices(int count);
    void ReserveTexCoords(int count);
    // index must be below the number of vertices (colours).
    void SetVertex(int index, const Math::Vector3D& vertex);
    void SetColor(int index, const Math::Color& color);
    // The range, or null when there is none at index (an item's range index
    // defaults to -1).
    const MeshRange* GetRange(int index) const;

    Renderer::IBufferObject* GetVertexBufferObject() const { return vertexBufferObject.Get(); }
    Renderer::IBufferObject* GetIndexBufferObject() const { return indexBufferObject.Get(); }

    // Hands the arrays to the renderer: alternate vertices before vertices,
    // alternate normals before normals; with no indices the renderer keeps
    // the index array it had.
    void BindArrays(Renderer::IRenderer& renderer) const;
    void UnbindArrays(Renderer::IRenderer& renderer) const;
    // Elements first to last of the range; nothing for a missing range.
    void DrawRange(Renderer::IRenderer& renderer, int rangeIndex) const;
    void BindBufferObjects(Renderer::IRenderer& renderer) const;
    // The range's indices from the bound index buffer, as triangles whatever
    // the mesh's primitive type; nothing for a missing range, one without a
    // whole triangle (reversed, or under three elements) or one that starts
    // before the buffer.
    void DrawRangeFromBuffers(Renderer::IRenderer& renderer, int rangeIndex) const;
    void UnbindBufferObjects(Renderer::IRenderer& renderer) const;

    // The mesh's identity in the render queue's grouping.
    std::uint64_t GetCreationNumber() const { return creationNumber_.Get(); }

    std::vector<MeshRange> ranges;
    std::vector<Math::Vector3D> vertices;
    std::vector<Math::Vector3D> alternateVertices;
    std::vector<Math::Vector3D> normals;
    std::vector<Math::Vector3D> alternateNormals;
    // One per vertex.
    std::vector<Math::Color> colors;
    // Red, green and blue per vertex: the renderer's secondary colour array
    // takes three floats per vertex.
    std::vector<Math::Vector3D> secondaryColors;
    // Texture unit 0, one per vertex.
    std::vector<Math::Vector2D> texCoords;
    std::vector<std::uint32_t> indices;
    Core::SmartPointer<Renderer::IBufferObject> vertexBufferObject;
    Core::SmartPointer<Renderer::IBufferObject> indexBufferObject;
    Renderer::PrimitiveType primitiveType = Renderer::PrimitiveType::Triangles;

private:
    Renderer::CreationNumber creationNumber_;
};

} // namespace Engine
