#pragma once

#include <OgreManualObject.h>
#include <OgreMesh.h>
#include <OgreVector.h>

#include <memory>
#include <string>
#include <vector>

namespace MediaGen
{
    /// Where a lathed part sits: its axis through the centre and two radial directions,
    /// with radialU x radialV = axis.
    struct LatheFrame
    {
        Ogre::Vector3 centre;
        Ogre::Vector3 axis;
        Ogre::Vector3 radialU;
        Ogre::Vector3 radialV;

        static LatheFrame AlongX(const Ogre::Vector3& centre);
        static LatheFrame AlongZ(const Ogre::Vector3& centre);
    };

    /** Collects solid parts into one mesh, one submesh per material part, with normals and
        texture coordinates, and hands the result to the mesh manager. */
    class MeshBuilder
    {
    public:
        explicit MeshBuilder(const std::string& meshName);
        ~MeshBuilder();

        /// Starts the submesh drawn with this material; parts added until EndPart go into it.
        void BeginPart(const std::string& materialName);
        void EndPart();

        /// An axis-aligned box, each face with its own normal and the full texture square.
        void AddBox(const Ogre::Vector3& minimum, const Ogre::Vector3& maximum);

        /** Turns an outline about the frame's axis. Outline points are (radius, position along
            the axis) and run so that the solid lies to their left, for example from the axis
            outwards along the bottom, up the side and back in along the top. With smooth set,
            the normals of neighbouring bands are blended (rounded surfaces); otherwise every
            band keeps its own normal (machined edges). */
        void AddLathe(const LatheFrame& frame, const std::vector<Ogre::Vector2>& outline,
                      bool smooth, int segments = 32);

        /// Creates the mesh in the default resource group.
        Ogre::MeshPtr Finish();

    private:
        Ogre::uint32 AddVertex(const Ogre::Vector3& position, const Ogre::Vector3& normal,
                               const Ogre::Vector2& uv);

        std::string meshName;
        std::unique_ptr<Ogre::ManualObject> object;
        Ogre::uint32 vertexCount = 0;
    };
}
