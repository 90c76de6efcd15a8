#pragma once

#include <OgreMesh.h>

#include <string>
#include <vector>

namespace MediaGen
{
    /** Writes the mesh to path (little-endian, current format), then reads the file back and
        checks it: same submeshes, materials, vertex and index counts and bounds, and every
        triangle wound the way its vertex normals face. Throws an Ogre exception naming the
        file when anything differs. */
    void WriteAndVerifyMesh(const Ogre::MeshPtr& mesh, const std::string& path);

    /// Reads a mesh file written by WriteAndVerifyMesh into the default resource group.
    Ogre::MeshPtr ReadMeshFile(const std::string& path, const std::string& meshName);

    /// The vertex positions of all submeshes.
    std::vector<Ogre::Vector3> ReadMeshPositions(const Ogre::Mesh& mesh);
}
