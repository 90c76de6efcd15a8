/*
 * Finds how far along a ray an entity's mesh is first hit. nearestMeshHit() turns the ray into the
 * mesh's space and passes one running nearest distance through all submeshes. For each of them the
 * positions and indices are copied out of the hardware buffers, then triangles are taken by number
 * until the indices run out.
 */
#include "view/MeshHit.h"

#include <OgreEntity.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMesh.h>
#include <OgreRay.h>
#include <OgreSubMesh.h>

#include <vector>

namespace TarnView {

namespace {

// An empty result means the positions cannot be read; every corner then fails the range check in
// nearestInSubMesh(), so the submesh is never hit.
std::vector<Ogre::Vector3> positionsOf(const Ogre::VertexData& vertices)
{
    const Ogre::VertexElement* element = vertices.vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    // Positions in other forms (half floats, say) are rare in meshes; such a mesh is not picked.
    if (element == nullptr || Ogre::VertexElement::getBaseType(element->getType()) != Ogre::VET_FLOAT1 ||
        Ogre::VertexElement::getTypeCount(element->getType()) < 3)
        return {};
    const Ogre::HardwareVertexBufferSharedPtr buffer = vertices.vertexBufferBinding->getBuffer(element->getSource());
    // The guard unlocks the buffer on leaving the scope, so the values are copied out and no
    // pointer into it is kept.
    const Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    // positions[0] is the vertex at vertexStart, and the indices are taken to count from there.
    unsigned char* bytes = static_cast<unsigned char*>(lock.pData) + vertices.vertexStart * buffer->getVertexSize();
    std::vector<Ogre::Vector3> positions(vertices.vertexCount);
    for (size_t i = 0; i < vertices.vertexCount; ++i)
    {
        float* position = nullptr;
        // Adds the element's offset, since the position need not come first in a vertex.
        element->baseVertexPointerToElement(bytes + i * buffer->getVertexSize(), &position);
        positions[i] = Ogre::Vector3(position[0], position[1], position[2]);
    }
    return positions;
}

/// The vertex numbers in drawing order; a submesh without indices draws its vertices in order.
std::vector<Ogre::uint32> indicesOf(const Ogre::IndexData& indices, size_t vertexCount)
{
    std::vector<Ogre::uint32> result;
    if (!indices.indexBuffer)
    {
        for (Ogre::uint32 i = 0; i < vertexCount; ++i)
            result.push_back(i);
        return result;
    }
    const Ogre::HardwareBufferLockGuard lock(indices.indexBuffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    // Indices are stored in 16 or 32 bits; reading with the wrong width would give wrong vertices.
    // Both are widened to 32 bits here.
    const bool wide = indices.indexBuffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT;
    result.resize(indices.indexCount);
    for (size_t i = 0; i < indices.indexCount; ++i)
        result[i] = wide ? static_cast<const Ogre::uint32*>(lock.pData)[indices.indexStart + i]
                         : static_cast<const Ogre::uint16*>(lock.pData)[indices.indexStart + i];
    return result;
}

/// The corners of triangle number i of a list, strip or fan; other operations draw no faces.
bool triangleCorners(Ogre::RenderOperation::OperationType operation, const std::vector<Ogre::uint32>& indices,
                     size_t i, Ogre::uint32 (&corners)[3])
{
    // False ends the caller's loop, so a leftover that fills no triangle is ignored. With six
    // indices, a list gives triangles 0 and 1 (entries 3, 4, 5 for the second), as number 2 would
    // need entry 8; a strip or fan gives four. Number 1 takes entries 1, 2, 3 in a strip and 0, 2,
    // 3 in a fan. The strip's alternating winding is not undone, which does no harm while both
    // faces count.
    switch (operation)
    {
    case Ogre::RenderOperation::OT_TRIANGLE_LIST:
        if (3 * i + 2 >= indices.size())
            return false;
        corners[0] = indices[3 * i];
        corners[1] = indices[3 * i + 1];
        corners[2] = indices[3 * i + 2];
        return true;
    case Ogre::RenderOperation::OT_TRIANGLE_STRIP:
        if (i + 2 >= indices.size())
            return false;
        corners[0] = indices[i];
        corners[1] = indices[i + 1];
        corners[2] = indices[i + 2];
        return true;
    case Ogre::RenderOperation::OT_TRIANGLE_FAN:
        if (i + 2 >= indices.size())
            return false;
        corners[0] = indices[0];
        corners[1] = indices[i + 1];
        corners[2] = indices[i + 2];
        return true;
    default:
        return false;
    }
}

void nearestInSubMesh(const Ogre::Mesh& mesh, const Ogre::SubMesh& subMesh, const Ogre::Ray& localRay,
                      std::optional<Ogre::Real>& nearest)
{
    const Ogre::VertexData* vertices = subMesh.useSharedVertices ? mesh.sharedVertexData : subMesh.vertexData;
    if (vertices == nullptr || subMesh.indexData == nullptr)
        return;
    const std::vector<Ogre::Vector3> positions = positionsOf(*vertices);
    const std::vector<Ogre::uint32> indices = indicesOf(*subMesh.indexData, positions.size());
    Ogre::uint32 corners[3];
    for (size_t i = 0; triangleCorners(subMesh.operationType, indices, i, corners); ++i)
    {
        // An index past the positions skips this triangle only; the rest are still tested.
        if (corners[0] >= positions.size() || corners[1] >= positions.size() || corners[2] >= positions.size())
            continue;
        const std::pair<bool, Ogre::Real> hit = Ogre::Math::intersects(
            localRay, positions[corners[0]], positions[corners[1]], positions[corners[2]], true, true);
        // Hits behind the ray's origin do not count. nearest may already hold a hit from an
        // earlier submesh.
        if (hit.first && hit.second >= 0 && (!nearest || hit.second < *nearest))
            nearest = hit.second;
    }
}

} // namespace

std::optional<Ogre::Real> nearestMeshHit(const Ogre::Entity& entity, const Ogre::Ray& ray)
{
    // The ray goes into the mesh's own space rather than every vertex into the world's. Its
    // direction keeps the length the transform gives it, so the distance along it stays the
    // world's.
    const Ogre::Affine3 toWorld = entity._getParentNodeFullTransform();
    const Ogre::Affine3 toMesh = toWorld.inverse();
    // linear() leaves out the translation, which must move the origin but not the direction. For a
    // node at x = 10 with scale 2, a ray from 0 along (1, 0, 0) becomes one from -5 along (0.5, 0,
    // 0). A triangle at local x = 1 is met at 6 / 0.5 = 12, just where it stands in the world.
    // Normalising the direction would give 6.
    const Ogre::Ray localRay(toMesh * ray.getOrigin(), toMesh.linear() * ray.getDirection());
    const Ogre::MeshPtr& mesh = entity.getMesh();
    std::optional<Ogre::Real> nearest;
    for (const Ogre::SubMesh* subMesh : mesh->getSubMeshes())
        nearestInSubMesh(*mesh, *subMesh, localRay, nearest);
    return nearest;
}

} // namespace TarnView
