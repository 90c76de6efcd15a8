/*
 * Builds solid shapes as triangles with normals and texture coordinates in an Ogre ManualObject,
 * which becomes a mesh at the end. A caller opens a part with a material, adds boxes and lathed
 * solids, closes it, repeats this for further parts and then calls Finish. Both shapes pass
 * through AddVertex, whose running count supplies the indices for their triangles. The helpers at
 * the top work on a lathe's flat outline first and then place it in space through the frame.
 */
#include "MeshBuilder.h"

#include "EngineSession.h"

#include <OgreMath.h>
#include <OgreResourceGroupManager.h>

namespace MediaGen
{
    namespace
    {
        /// Outward normal of the band from a to b, in (radius, axial) terms.
        Ogre::Vector2 BandNormal(const Ogre::Vector2& a, const Ogre::Vector2& b)
        {
            // A quarter turn clockwise points away from the solid, which lies to the left. A wall
            // rising from (1, 0) to (1, 2) has direction (0, 2) and so normal (1, 0), away from
            // the axis.
            Ogre::Vector2 direction = b - a;
            Ogre::Vector2 normal(direction.y, -direction.x);
            return normal.normalisedCopy();
        }

        // Entry i belongs to the band between points i and i + 1, so there is one normal fewer
        // than there are points.
        std::vector<Ogre::Vector2> BandNormals(const std::vector<Ogre::Vector2>& outline)
        {
            std::vector<Ogre::Vector2> normals;
            for (size_t band = 0; band + 1 < outline.size(); ++band)
                normals.push_back(BandNormal(outline[band], outline[band + 1]));
            return normals;
        }

        /// Normal where two bands meet, blended when the surface is meant to look round.
        Ogre::Vector2 JointNormal(const Ogre::Vector2& own, const Ogre::Vector2* neighbour, bool smooth)
        {
            if (!smooth || !neighbour)
                return own;
            // Both bands at a joint add the same two normals and so agree on the result, which
            // hides the edge: (1, 0) and (0, 1) give about (0.71, 0.71).
            return (own + *neighbour).normalisedCopy();
        }

        Ogre::Vector3 LathePoint(const LatheFrame& frame, float radius, float axial, float angle)
        {
            Ogre::Vector3 radial = frame.radialU * std::cos(angle) + frame.radialV * std::sin(angle);
            return frame.centre + frame.axis * axial + radial * radius;
        }

        Ogre::Vector3 LatheNormal(const LatheFrame& frame, const Ogre::Vector2& normal, float angle)
        {
            // A normal is a direction, so the centre that LathePoint adds is left out here.
            Ogre::Vector3 radial = frame.radialU * std::cos(angle) + frame.radialV * std::sin(angle);
            return (radial * normal.x + frame.axis * normal.y).normalisedCopy();
        }

        std::vector<float> OutlineDistances(const std::vector<Ogre::Vector2>& outline)
        {
            // Running length along the outline: (0, 0), (3, 0), (3, 4) gives 0, 3, 7. Dividing by
            // the last entry later spreads the texture by length instead of by point count.
            std::vector<float> distances(outline.size(), 0.0f);
            for (size_t i = 1; i < outline.size(); ++i)
                distances[i] = distances[i - 1] + outline[i].distance(outline[i - 1]);
            return distances;
        }
    }

    LatheFrame LatheFrame::AlongX(const Ogre::Vector3& centre)
    {
        return {centre, Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Z};
    }

    LatheFrame LatheFrame::AlongZ(const Ogre::Vector3& centre)
    {
        return {centre, Ogre::Vector3::UNIT_Z, Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Y};
    }

    MeshBuilder::MeshBuilder(const std::string& meshName)
        : meshName(meshName), object(std::make_unique<Ogre::ManualObject>(meshName))
    {
    }

    MeshBuilder::~MeshBuilder() = default;

    void MeshBuilder::BeginPart(const std::string& materialName)
    {
        EnsurePlaceholderMaterial(materialName);
        object->begin(materialName, Ogre::RenderOperation::OT_TRIANGLE_LIST,
                      Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        // ManualObject indices count from the start of the current section, so each part begins
        // again at 0.
        vertexCount = 0;
    }

    void MeshBuilder::EndPart()
    {
        object->end();
    }

    Ogre::uint32 MeshBuilder::AddVertex(const Ogre::Vector3& position, const Ogre::Vector3& normal,
                                        const Ogre::Vector2& uv)
    {
        // position starts a new vertex and the next two calls fill it in, so it has to come first.
        object->position(position);
        object->normal(normal);
        object->textureCoord(uv);
        return vertexCount++;
    }

    void MeshBuilder::AddBox(const Ogre::Vector3& minimum, const Ogre::Vector3& maximum)
    {
        // Each face: its normal and two edge directions s, t with s x t = normal, so the
        // corners below run counter-clockwise seen from outside.
        struct Face
        {
            Ogre::Vector3 normal, s, t;
        };
        static const Face faces[] = {
            {Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Z},
            {Ogre::Vector3::NEGATIVE_UNIT_X, Ogre::Vector3::UNIT_Z, Ogre::Vector3::UNIT_Y},
            {Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Z, Ogre::Vector3::UNIT_X},
            {Ogre::Vector3::NEGATIVE_UNIT_Y, Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Z},
            {Ogre::Vector3::UNIT_Z, Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_Y},
            {Ogre::Vector3::NEGATIVE_UNIT_Z, Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_X},
        };
        Ogre::Vector3 centre = (minimum + maximum) * 0.5f;
        Ogre::Vector3 half = (maximum - minimum) * 0.5f;
        for (const Face& face : faces)
        {
            // The absolute value keeps the length positive for negative normals too. For a box
            // from (0, 0, 0) to (2, 4, 6), half is (1, 2, 3) and the face towards negative x is
            // centred on (0, 2, 3).
            Ogre::Vector3 faceCentre = centre + face.normal * face.normal.absDotProduct(half);
            Ogre::Vector3 s = face.s * face.s.absDotProduct(half);
            Ogre::Vector3 t = face.t * face.t.absDotProduct(half);
            Ogre::uint32 first = AddVertex(faceCentre - s - t, face.normal, Ogre::Vector2(0, 1));
            AddVertex(faceCentre + s - t, face.normal, Ogre::Vector2(1, 1));
            AddVertex(faceCentre + s + t, face.normal, Ogre::Vector2(1, 0));
            AddVertex(faceCentre - s + t, face.normal, Ogre::Vector2(0, 0));
            object->quad(first, first + 1, first + 2, first + 3);
        }
    }

    void MeshBuilder::AddLathe(const LatheFrame& frame, const std::vector<Ogre::Vector2>& outline,
                               bool smooth, int segments)
    {
        // The outline needs at least two different points: its last distance is read and then used
        // as a divisor.
        std::vector<Ogre::Vector2> bandNormals = BandNormals(outline);
        std::vector<float> distances = OutlineDistances(outline);
        float totalDistance = distances.back();
        for (size_t band = 0; band + 1 < outline.size(); ++band)
        {
            const Ogre::Vector2& a = outline[band];
            const Ogre::Vector2& b = outline[band + 1];
            // A band lying on the axis sweeps no surface.
            if (a.x <= 0.0f && b.x <= 0.0f)
                continue;
            const Ogre::Vector2* before = band > 0 ? &bandNormals[band - 1] : nullptr;
            const Ogre::Vector2* after = band + 1 < bandNormals.size() ? &bandNormals[band + 1] : nullptr;
            Ogre::Vector2 normalA = JointNormal(bandNormals[band], before, smooth);
            Ogre::Vector2 normalB = JointNormal(bandNormals[band], after, smooth);
            float vA = distances[band] / totalDistance;
            float vB = distances[band + 1] / totalDistance;
            // One column more than segments: the seam needs its own texture coordinates.
            Ogre::uint32 first = vertexCount;
            for (int column = 0; column <= segments; ++column)
            {
                float u = static_cast<float>(column) / static_cast<float>(segments);
                float angle = u * Ogre::Math::TWO_PI;
                AddVertex(LathePoint(frame, a.x, a.y, angle), LatheNormal(frame, normalA, angle),
                          Ogre::Vector2(u, vA));
                AddVertex(LathePoint(frame, b.x, b.y, angle), LatheNormal(frame, normalB, angle),
                          Ogre::Vector2(u, vB));
            }
            for (int column = 0; column < segments; ++column)
            {
                // The two rings alternate in the vertex list: with first at 0, column 2 has 4 and
                // 5, and the next column 6 and 7. Both triangles run counter-clockwise seen from
                // outside.
                Ogre::uint32 a0 = first + 2 * column, b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
                // A ring on the axis collapses to a point: only one triangle of the quad remains.
                if (a.x > 0.0f)
                    object->triangle(a0, a1, b1);
                if (b.x > 0.0f)
                    object->triangle(a0, b1, b0);
            }
        }
    }

    Ogre::MeshPtr MeshBuilder::Finish()
    {
        // Ogre refuses to convert while a section is open, so the last EndPart must come before
        // this.
        return object->convertToMesh(meshName, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    }
}
