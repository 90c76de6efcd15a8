/*
 * Saves a mesh to disk and proves the file good by loading it again and comparing the copy with
 * the original. The comparison goes from the number of submeshes to each pair of submeshes and
 * then to the bounds, and the first difference ends it with an exception. Reading a file and
 * collecting its vertex positions are also offered on their own, and the scene check uses both to
 * measure the lift.
 */
#include "MeshExport.h"

#include "EngineSession.h"

#include <OgreException.h>
#include <OgreHardwareBuffer.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreRoot.h>
#include <OgreSubMesh.h>

#include <vector>

namespace MediaGen
{
    namespace
    {
        // Never returns, so the checks below can carry on as if their condition held.
        [[noreturn]] void FailMesh(const std::string& path, const std::string& problem)
        {
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "Generated mesh " + path + ": " + problem,
                        "MediaGen::WriteAndVerifyMesh");
        }

        // Reads three floats per vertex, so it suits positions and normals but not two-component
        // texture coordinates. The result is empty when the vertices lack the element.
        std::vector<Ogre::Vector3> ReadVertexElement(const Ogre::VertexData& vertexData,
                                                     Ogre::VertexElementSemantic semantic)
        {
            const Ogre::VertexElement* element = vertexData.vertexDeclaration->findElementBySemantic(semantic);
            if (!element)
                return {};
            Ogre::HardwareVertexBufferSharedPtr buffer = vertexData.vertexBufferBinding->getBuffer(element->getSource());
            Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
            // The lock covers the whole buffer, so the first vertex is found by its byte offset;
            // the loop then advances by the full vertex size because other elements may lie in
            // between.
            auto* vertex = static_cast<unsigned char*>(lock.pData) + vertexData.vertexStart * buffer->getVertexSize();
            std::vector<Ogre::Vector3> values;
            for (size_t i = 0; i < vertexData.vertexCount; ++i, vertex += buffer->getVertexSize())
            {
                float* value = nullptr;
                element->baseVertexPointerToElement(vertex, &value);
                values.emplace_back(value[0], value[1], value[2]);
            }
            return values;
        }

        std::vector<Ogre::uint32> ReadIndices(const Ogre::IndexData& indexData)
        {
            const Ogre::HardwareIndexBufferSharedPtr& buffer = indexData.indexBuffer;
            Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
            std::vector<Ogre::uint32> indices;
            for (size_t i = indexData.indexStart; i < indexData.indexStart + indexData.indexCount; ++i)
            {
                // Index buffers hold 16-bit or 32-bit values; both are widened here so that
                // callers handle one type.
                if (buffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT)
                    indices.push_back(static_cast<const Ogre::uint32*>(lock.pData)[i]);
                else
                    indices.push_back(static_cast<const Ogre::uint16*>(lock.pData)[i]);
            }
            return indices;
        }

        /// Triangles whose winding disagrees with their normals render inside out.
        size_t CountInsideOutTriangles(const Ogre::SubMesh& subMesh)
        {
            std::vector<Ogre::Vector3> positions = ReadVertexElement(*subMesh.vertexData, Ogre::VES_POSITION);
            std::vector<Ogre::Vector3> normals = ReadVertexElement(*subMesh.vertexData, Ogre::VES_NORMAL);
            std::vector<Ogre::uint32> indices = ReadIndices(*subMesh.indexData);
            size_t insideOut = 0;
            for (size_t i = 0; i + 2 < indices.size(); i += 3)
            {
                const Ogre::uint32 a = indices[i], b = indices[i + 1], c = indices[i + 2];
                // The cross product points to the side from which a, b, c run counter-clockwise.
                // For (0, 0, 0), (1, 0, 0), (0, 1, 0) it is (0, 0, 1); with normals along positive
                // z the dot product is 3, and swapping b and c makes it -3. A triangle without
                // area gives 0 and is counted too.
                Ogre::Vector3 face = (positions[b] - positions[a]).crossProduct(positions[c] - positions[a]);
                Ogre::Vector3 shading = normals[a] + normals[b] + normals[c];
                if (face.dotProduct(shading) <= 0.0f)
                    ++insideOut;
            }
            return insideOut;
        }

        /// Lets a mesh file name materials that no script has defined (see EnsurePlaceholderMaterial).
        class PlaceholderMaterials : public Ogre::MeshSerializerListener
        {
        public:
            // The serializer calls this for each material name it meets while importing, before
            // the submesh takes the name.
            void processMaterialName(Ogre::Mesh*, Ogre::String* name) override { EnsurePlaceholderMaterial(*name); }
            void processSkeletonName(Ogre::Mesh*, Ogre::String*) override {}
            void processMeshCompleted(Ogre::Mesh*) override {}
        };

        void CompareSubMesh(const Ogre::SubMesh& written, const Ogre::SubMesh& read, const std::string& path,
                            size_t index)
        {
            const std::string which = "submesh " + std::to_string(index);
            if (written.getMaterialName() != read.getMaterialName())
                FailMesh(path, which + " reads back with material " + read.getMaterialName());
            if (written.vertexData->vertexCount != read.vertexData->vertexCount ||
                written.indexData->indexCount != read.indexData->indexCount)
                FailMesh(path, which + " reads back with other vertex or index counts");
            // This has to precede the winding count, which indexes the normals by vertex and would
            // read past an empty list.
            if (read.vertexData->vertexDeclaration->findElementBySemantic(Ogre::VES_NORMAL) == nullptr)
                FailMesh(path, which + " has no normals");
            if (size_t insideOut = CountInsideOutTriangles(read))
                FailMesh(path, which + " has " + std::to_string(insideOut) + " triangles wound against their normals");
        }

        void CompareMeshes(const Ogre::Mesh& written, const Ogre::Mesh& read, const std::string& path)
        {
            const Ogre::Mesh::SubMeshList& writtenParts = written.getSubMeshes();
            const Ogre::Mesh::SubMeshList& readParts = read.getSubMeshes();
            // Equal sizes are needed before the loop, which uses one index for both lists.
            if (writtenParts.size() != readParts.size())
                FailMesh(path, "reads back with another number of submeshes");
            for (size_t i = 0; i < writtenParts.size(); ++i)
                CompareSubMesh(*writtenParts[i], *readParts[i], path, i);
            // The corners are compared without a tolerance, so even a rounding difference fails.
            if (written.getBounds() != read.getBounds())
                FailMesh(path, "reads back with other bounds");
        }
    }

    Ogre::MeshPtr ReadMeshFile(const std::string& path, const std::string& meshName)
    {
        Ogre::DataStreamPtr stream = Ogre::Root::openFileStream(path);
        // The mesh manager rejects a name already in use in the group, so meshName must be new.
        // The mesh stays registered there until it is removed.
        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(
            meshName, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        PlaceholderMaterials placeholders;
        Ogre::MeshSerializer serializer;
        serializer.setListener(&placeholders);
        serializer.importMesh(stream, mesh.get());
        return mesh;
    }

    std::vector<Ogre::Vector3> ReadMeshPositions(const Ogre::Mesh& mesh)
    {
        std::vector<Ogre::Vector3> positions;
        for (const Ogre::SubMesh* subMesh : mesh.getSubMeshes())
        {
            // Positions stay in the mesh's own coordinates, in submesh order, and repeated corners
            // are kept.
            std::vector<Ogre::Vector3> part = ReadVertexElement(*subMesh->vertexData, Ogre::VES_POSITION);
            positions.insert(positions.end(), part.begin(), part.end());
        }
        return positions;
    }

    void WriteAndVerifyMesh(const Ogre::MeshPtr& mesh, const std::string& path)
    {
        Ogre::MeshSerializer().exportMesh(mesh.get(), path, Ogre::Serializer::ENDIAN_LITTLE);
        // The suffix keeps the copy's name apart from the original, which is still registered
        // under its own.
        Ogre::MeshPtr readBack = ReadMeshFile(path, mesh->getName() + " (read back)");
        CompareMeshes(*mesh, *readBack, path);
        // The copy only served the comparison; removing it frees its name in the manager.
        Ogre::MeshManager::getSingleton().remove(readBack);
    }
}
