// Instanced geometry, built on the engine's instance managers.
//
// The scene format was made for the engine's former InstancedGeometry object: it merged the
// listed entities into batch instances cut from the world in blocks of a given size from an
// origin, drew every instance with its own movable transform, and "addBatchInstance" added one
// more copy of the whole set after the build. Its successor, the InstanceManager, differs: it
// serves one submesh of one mesh, fills its batches by count rather than by space, takes each
// instance's transform from a scene node, and draws only with vertex programs that read the
// per-instance transforms. So each element gets one manager per mesh and submesh; every copy of
// the set (the built one and each of the "batchCount" further ones) hangs under a node at the
// origin, with a child node per instance at its entity's transform; instances are created block
// by block of the batch dimensions, so that neighbours share a batch; and each material is drawn
// through a copy whose programs, made by the shader generator, read the instance transforms.
#include "Tarn/TarnSceneImpl.h"

#include "Tarn/TarnCallableView.h"
#include "Tarn/TarnDrawnScheme.h"
#include "Tarn/TarnEngineLimits.h"
#include "Tarn/TarnSceneGeometry.h"
#include "Tarn/TarnUtilitiesReaders.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreEntity.h>
#include <OgreInstanceBatch.h>
#include <OgreInstanceManager.h>
#include <OgreInstancedEntity.h>
#include <OgreMaterialManager.h>
#include <OgreRTShaderSystem.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace Tarn {

namespace {

/// Every geometry entity goes through an entity of this name, destroyed right after it is read.
const char* const TEMPORARY_ENTITY_NAME = "__instancedGeometryEntity";
/// Instances per engine batch, the engine's own suggestion for hardware instancing.
const size_t INSTANCES_PER_BATCH = 80;
/// The instancing copy of a material keeps its original technique in this scheme, where nothing
/// draws it, so that only the generated instancing-aware technique is ever drawn.
const char* const INSTANCING_SOURCE_SCHEME = "TarnInstancingSource";

/// One submesh of one geometry entity, at the entity's transform.
struct Instance
{
    Ogre::MeshPtr mesh;
    unsigned short subMesh = 0;
    Ogre::MaterialPtr material;
    Ogre::Vector3 position;
    Ogre::Quaternion orientation;
    Ogre::Vector3 scale;
};

typedef std::tuple<Ogre::Real, Ogre::Real, Ogre::Real> Block;

Block BlockOf(const Ogre::Vector3& position, const Geometry::ObjectSettings& settings)
{
    const Ogre::Vector3 scaled = (position - settings.origin) / settings.dimensions;
    return Block(std::floor(scaled.x), std::floor(scaled.y), std::floor(scaled.z));
}

/// The first texture coordinate the hardware instancing batch fills with the world matrix: the
/// one after those of the submesh's own vertices.
unsigned short InstanceDataTexCoord(const Ogre::Mesh& mesh, unsigned short subMeshIndex)
{
    const Ogre::SubMesh* subMesh = mesh.getSubMesh(subMeshIndex);
    const Ogre::VertexData* vertexData = subMesh->useSharedVertices ? mesh.sharedVertexData : subMesh->vertexData;
    return vertexData->vertexDeclaration->getNextFreeTextureCoordinate();
}

Ogre::RTShader::ShaderGenerator& RequireShaderGenerator(const Ogre::String& geometryName)
{
    Ogre::RTShader::ShaderGenerator* generator = Ogre::RTShader::ShaderGenerator::getSingletonPtr();
    if (!generator)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE,
                    "Instanced geometry needs the engine's shader generator (RTShader::ShaderGenerator) to be "
                    "initialised: " + geometryName,
                    "TarnScene::LoadInstancedGeometryObject");
    return *generator;
}

void RefuseMaterial(const Ogre::String& materialName)
{
    OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                "Material cannot be drawn as instanced geometry: " + materialName,
                "TarnScene::LoadInstancedGeometryObject");
}

bool HasDrawnTechnique(const Ogre::Material& material)
{
    for (const Ogre::Technique* technique : material.getTechniques())
        if (technique->getSchemeName() == SceneDrawnScheme())
            return true;
    return false;
}

/// A copy of the material that keeps only its first technique, out of sight of any viewport.
Ogre::MaterialPtr CopyForInstancing(const Ogre::Material& source, const Ogre::String& name, const Ogre::String& group)
{
    if (source.getNumTechniques() == 0)
        RefuseMaterial(source.getName());
    const Ogre::MaterialPtr copy = source.clone(name, true, group);
    while (copy->getNumTechniques() > 1)
        copy->removeTechnique(1);
    copy->getTechnique(0)->setSchemeName(INSTANCING_SOURCE_SCHEME);
    return copy;
}

/// The name of the instancing copy of the material in the group. Its drawn technique is made by
/// the shader generator, whose transform stage reads each instance's world matrix from the
/// texture coordinates that hardware instancing fills.
Ogre::String InstancingMaterial(Ogre::RTShader::ShaderGenerator& generator, const Ogre::Material& source,
                                unsigned short texCoord, const Ogre::String& group)
{
    const Ogre::String name = source.getName() + "/Instanced" + Ogre::StringConverter::toString(texCoord);
    Ogre::MaterialPtr copy = Ogre::MaterialManager::getSingleton().getByName(name, group);
    if (!copy)
        copy = CopyForInstancing(source, name, group);
    if (HasDrawnTechnique(*copy))
        return name;

    // Generated straight into the scheme the scene is drawn with: were the viewport's scheme
    // another, the generator would derive a second technique from this one, which lights the
    // instances darker than the same mesh drawn any other way.
    const Ogre::String& drawnScheme = SceneDrawnScheme();
    if (!generator.createShaderBasedTechnique(*copy, INSTANCING_SOURCE_SCHEME, drawnScheme))
        RefuseMaterial(source.getName());
    for (unsigned short pass = 0; pass < copy->getTechnique(0)->getNumPasses(); ++pass)
    {
        auto* transform = generator.createSubRenderState<Ogre::RTShader::FFPTransform>();
        transform->setInstancingParams(true, texCoord);
        generator.getRenderState(drawnScheme, name, group, pass)->addTemplateSubRenderState(transform);
    }
    if (!generator.validateMaterial(drawnScheme, name, group) || !HasDrawnTechnique(*copy))
        RefuseMaterial(source.getName());
    return name;
}

/// Collects the instances of one element and builds them.
class InstancedGeometryBuilder : public Geometry::Builder
{
public:
    InstancedGeometryBuilder(Ogre::SceneManager* sceneManager_, const Geometry::ObjectSettings& settings_,
                             unsigned int batchCount_)
        : sceneManager(sceneManager_), settings(settings_), batchCount(batchCount_)
    {
    }

    void Add(Ogre::Entity* entity, const Geometry::Entity& placement) override
    {
        for (unsigned short index = 0; index < entity->getNumSubEntities(); ++index)
        {
            Instance instance;
            instance.mesh = entity->getMesh();
            instance.subMesh = index;
            instance.material = entity->getSubEntity(index)->getMaterial();
            instance.position = placement.position;
            instance.orientation = placement.rotation;
            instance.scale = placement.scale;
            instances.push_back(instance);
        }
    }

    void Build() override
    {
        std::stable_sort(instances.begin(), instances.end(), [this](const Instance& a, const Instance& b) {
            return BlockOf(a.position, settings) < BlockOf(b.position, settings);
        });
        for (unsigned int copy = 0; copy <= batchCount; ++copy)
        {
            Ogre::SceneNode* copyNode = sceneManager->getRootSceneNode()->createChildSceneNode(settings.origin);
            for (const Instance& instance : instances)
                CreateInstancedEntity(copyNode, instance);
        }
        ConfigureBatches();
    }

private:
    struct Manager
    {
        Ogre::InstanceManager* manager = nullptr;
        unsigned short instanceDataTexCoord = 0;
    };

    Manager& ManagerFor(const Instance& instance)
    {
        Manager& entry = managers[std::make_pair(instance.mesh->getName(), instance.subMesh)];
        if (!entry.manager)
        {
            const Ogre::String name = settings.name + "/" + instance.mesh->getName() + "/" +
                                      Ogre::StringConverter::toString(instance.subMesh);
            entry.manager = sceneManager->createInstanceManager(name, instance.mesh->getName(),
                                                                instance.mesh->getGroup(),
                                                                Ogre::InstanceManager::HWInstancingBasic,
                                                                INSTANCES_PER_BATCH, Ogre::IM_USEALL, instance.subMesh);
            // Read after the manager exists: it may have given the submesh vertices of its own.
            entry.instanceDataTexCoord = InstanceDataTexCoord(*instance.mesh, instance.subMesh);
        }
        return entry;
    }

    void CreateInstancedEntity(Ogre::SceneNode* copyNode, const Instance& instance)
    {
        Manager& manager = ManagerFor(instance);
        const Ogre::String material =
            InstancingMaterial(RequireShaderGenerator(settings.name), *instance.material,
                               manager.instanceDataTexCoord, instance.mesh->getGroup());
        manager.manager->setSetting(Ogre::InstanceManager::CAST_SHADOWS, settings.castShadows, material);

        Ogre::InstancedEntity* entity = manager.manager->createInstancedEntity(material);
        Ogre::SceneNode* node =
            copyNode->createChildSceneNode(instance.position - settings.origin, instance.orientation);
        node->setScale(instance.scale);
        node->attachObject(entity);
        if (settings.visibility != Types::OBJECT_VISIBILITY_DEFAULT)
            entity->setVisible(settings.visibility == Types::OBJECT_VISIBLE);
    }

    /// Render queue and distance belong to the batches, which are what the engine draws.
    void ConfigureBatches()
    {
        const bool renderQueueGiven = !settings.renderQueue.empty();
        const Ogre::uint8 renderQueue = renderQueueGiven ? TarnUtilities::ParseRenderQueue(settings.renderQueue) : 0;
        for (const auto& entry : managers)
        {
            Ogre::InstanceManager::InstanceBatchMapIterator batches = entry.second.manager->getInstanceBatchMapIterator();
            while (batches.hasMoreElements())
            {
                for (Ogre::InstanceBatch* batch : batches.getNext())
                {
                    if (renderQueueGiven)
                        batch->setRenderQueueGroup(renderQueue);
                    batch->setRenderingDistance(settings.renderingDistance);
                }
            }
        }
    }

    Ogre::SceneManager* sceneManager;
    const Geometry::ObjectSettings& settings;
    unsigned int batchCount;
    std::vector<Instance> instances;
    std::map<std::pair<Ogre::String, unsigned short>, Manager> managers;
};

/// The builder of one element, which also makes its "batchCount" further copies of the whole set.
std::unique_ptr<Geometry::Builder> MakeInstancedGeometryBuilder(Ogre::SceneManager* sceneManager,
                                                                pugi::xml_node element,
                                                                const Geometry::ObjectSettings& settings)
{
    const unsigned int batchCount = TarnUtilities::ReadUIntAttribute(element, "batchCount", 0);
    CheckInstancedCopies(batchCount, TarnUtilities::CountChildElements(settings.entities, "entity"), settings.name,
                         "TarnScene::LoadInstancedGeometryObject");
    return std::make_unique<InstancedGeometryBuilder>(sceneManager, settings, batchCount);
}

} // namespace

void TarnScene::Impl::LoadInstancedGeometry(pugi::xml_node instancedGeometriesElement)
{
    ElementScope scope(instancedGeometriesElement);
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    const Ogre::RenderSystem* renderSystem = root ? root->getRenderSystem() : nullptr;
    if (!Geometry::SupportsInstancing(renderSystem ? renderSystem->getCapabilities() : nullptr))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "Instanced geometry is not supported by the current render system and/or video card",
                    "TarnScene::LoadInstancedGeometry");

    Geometry::LoadObjects(instancedGeometriesElement, "instancedGeometry",
                          [this](pugi::xml_node element) {
                              ReadOrKeepError(element, [this, element] { LoadInstancedGeometryObject(element); });
                          });
}

void TarnScene::Impl::LoadInstancedGeometryObject(pugi::xml_node instancedGeometryElement)
{
    const auto makeBuilder = [this, instancedGeometryElement](const Geometry::ObjectSettings& settings) {
        return MakeInstancedGeometryBuilder(sceneManager, instancedGeometryElement, settings);
    };
    Geometry::LoadObject(instancedGeometryElement, "TarnScene::LoadInstancedGeometryObject", sceneManager,
                         defaultResourceGroupName, TEMPORARY_ENTITY_NAME, makeBuilder);
}

} // namespace Tarn
