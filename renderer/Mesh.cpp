/*
 * Implements Mesh's list upkeep and the two ways it is handed to an IRenderer. In the array path,
 * BindArrays passes float pointers into the mesh's own vectors, DrawRange draws one MeshRange from
 * them, and UnbindArrays hands back nulls. In the buffer path, BindBufferObjects binds the two
 * buffer objects, DrawRangeFromBuffers draws a range as triangles from the bound index buffer, and
 * UnbindBufferObjects releases both. The bound pointers are into vector storage, so a list must
 * not grow, shrink or be cleared between binding and the last draw, or they point at freed memory.
 */
#include "renderer/Mesh.h"

#include "renderer/IRenderer.h"

#include <cassert>
#include <cstddef>

namespace Engine {

namespace {

// The renderer reads the lists as tightly packed floats.
static_assert(sizeof(Math::Vector3D) == 3 * sizeof(float));
static_assert(sizeof(Math::Vector2D) == 2 * sizeof(float));
static_assert(sizeof(Math::Color) == 4 * sizeof(float));

template <typename T>
const float* FloatsOf(const std::vector<T>& list)
{
    // An empty list gives null rather than data(). The renderer then disables that client array
    // instead of reading a pointer to no elements.
    return list.empty() ? nullptr : reinterpret_cast<const float*>(list.data());
}

// The first list that is not empty, as floats; null when both are.
const float* Preferred(const std::vector<Math::Vector3D>& first, const std::vector<Math::Vector3D>& second)
{
    // Used so that an alternate list, when filled, replaces the plain one without the plain one
    // being cleared.
    const float* floats = FloatsOf(first);
    return floats ? floats : FloatsOf(second);
}

} // namespace

void Mesh::Clear()
{
    ranges.clear();
    vertices.clear();
    alternateVertices.clear();
    normals.clear();
    alternateNormals.clear();
    colors.clear();
    secondaryColors.clear();
    texCoords.clear();
    indices.clear();
}

void Mesh::ReserveVertices(int count)
{
    // Reserving changes capacity only, not size. SetVertex on an index still needs the vertex to
    // have been added first.
    vertices.reserve(static_cast<std::size_t>(count));
}

void Mesh::ReserveTexCoords(int count)
{
    texCoords.reserve(static_cast<std::size_t>(count));
}

void Mesh::SetVertex(int index, const Math::Vector3D& vertex)
{
    // The check exists only in builds without NDEBUG. Elsewhere an index past the end writes out
    // of bounds.
    assert(index >= 0 && static_cast<std::size_t>(index) < vertices.size());
    vertices[static_cast<std::size_t>(index)] = vertex;
}

void Mesh::SetColor(int index, const Math::Color& color)
{
    assert(index >= 0 && static_cast<std::size_t>(index) < colors.size());
    colors[static_cast<std::size_t>(index)] = color;
}

const MeshRange* Mesh::GetRange(int index) const
{
    // Negative and too-large indices both give null. For example, the default range index of -1
    // draws nothing in DrawRange and DrawRangeFromBuffers.
    if (index < 0 || static_cast<std::size_t>(index) >= ranges.size())
        return nullptr;
    return &ranges[static_cast<std::size_t>(index)];
}

void Mesh::BindArrays(Renderer::IRenderer& renderer) const
{
    // The vertex pointer is sent only when a list is filled, so with neither filled the renderer
    // keeps its previous vertex array. Normals, colours and texture coordinates are always sent,
    // and null disables them.
    if (const float* positions = Preferred(alternateVertices, vertices))
        renderer.SetVertexArray(positions);
    if (!indices.empty())
        renderer.SetIndexArray(indices.data());
    renderer.SetNormalArray(Preferred(alternateNormals, normals));
    renderer.SetColorArray(FloatsOf(colors));
    renderer.SetSecondaryColorArray(FloatsOf(secondaryColors));
    renderer.SetTexCoordArray(0, FloatsOf(texCoords));
    renderer.SetPrimitiveType(primitiveType);
}

void Mesh::UnbindArrays(Renderer::IRenderer& renderer) const
{
    renderer.SetVertexArray(nullptr);
    renderer.SetIndexArray(nullptr);
    renderer.SetNormalArray(nullptr);
    renderer.SetColorArray(nullptr);
    renderer.SetSecondaryColorArray(nullptr);
    renderer.SetTexCoordArray(0, nullptr);
}

void Mesh::DrawRange(Renderer::IRenderer& renderer, int rangeIndex) const
{
    if (const MeshRange* range = GetRange(rangeIndex))
        renderer.DrawRange(range->first, range->last);
}

void Mesh::BindBufferObjects(Renderer::IRenderer& renderer) const
{
    renderer.SetVertexBuffer(0, vertexBufferObject.Get());
    renderer.SetIndexBuffer(indexBufferObject.Get());
}

void Mesh::DrawRangeFromBuffers(Renderer::IRenderer& renderer, int rangeIndex) const
{
    const MeshRange* range = GetRange(rangeIndex);
    if (!range)
        return;
    // The renderer counts triangles, the range counts elements. A range
    // without a whole triangle (reversed, or under three elements) or that
    // starts before the buffer draws nothing.
    const long long triangles = (static_cast<long long>(range->last) - range->first + 1) / 3;
    if (range->first < 0 || triangles <= 0)
        return;
    // The triangle count fits in int, because it is at most a third of a difference of two int32
    // values plus one.
    renderer.DrawIndexBuffer(Renderer::PrimitiveType::Triangles, range->first, static_cast<int>(triangles));
}

void Mesh::UnbindBufferObjects(Renderer::IRenderer& renderer) const
{
    renderer.SetVertexBuffer(0, nullptr);
    renderer.SetIndexBuffer(nullptr);
}

} // namespace Engine
