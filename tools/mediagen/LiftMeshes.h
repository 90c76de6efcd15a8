#pragma once

#include <OgreMesh.h>

#include <string>
#include <vector>

namespace MediaGen
{
    /// One generated part: the mesh file it is written to and the mesh itself.
    struct GeneratedMesh
    {
        std::string fileName;
        Ogre::MeshPtr mesh;
    };

    /** Builds every mesh of the scissor lift: chassis, wheel, scissor arm, cross tube,
        cylinder barrel and rod, and the platform. Each part is modelled about the point it
        turns on, so the scene places it by its pin. Materials are named as in lift.material. */
    std::vector<GeneratedMesh> BuildLiftMeshes();
}
