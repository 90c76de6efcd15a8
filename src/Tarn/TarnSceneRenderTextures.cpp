// Render textures: created while the scene loads, given cameras, viewports, reflections and
// material hooks once the scene's objects exist, and prepared and restored by the scene around
// each of their updates.
#include "Tarn/TarnSceneImpl.h"

#include "Tarn/TarnCallableView.h"
#include "Tarn/TarnChildElements.h"
#include "Tarn/TarnDeprecatedEngineCalls.h"
#include "Tarn/TarnDrawnScheme.h"
#include "Tarn/TarnEngineLimits.h"
#include "Tarn/TarnRenderWindowVisit.h"
#include "Tarn/TarnUtilitiesReaders.h"
#include "Tarn/TarnXmlSource.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgreMovablePlane.h>
#include <OgreRenderTexture.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <pugixml.hpp>

#include <array>
#include <cstring>

namespace Tarn {

namespace {

/// Numbers the face cameras of cube maps without a camera, across every scene of the process,
/// so that their names never collide.
unsigned int cubeFaceCameraCounter = 0;

const Ogre::Real H = 0.707107f;
/// Where each face camera of a cube map looks, by face index (w, x, y, z).
const std::array<Ogre::Quaternion, 6> CUBE_FACE_ORIENTATIONS{{
    Ogre::Quaternion(H, 0, -H, 0),
    Ogre::Quaternion(-H, 0, -H, 0),
    Ogre::Quaternion(H, H, 0, 0),
    Ogre::Quaternion(H, -H, 0, 0),
    Ogre::Quaternion(1, 0, 0, 0),
    Ogre::Quaternion(0, 0, -1, 0),
}};

const Ogre::Real DEFAULT_FACE_NEAR_CLIP = 0.1f;
const Ogre::Real DEFAULT_FACE_FAR_CLIP = 10000;

/// A 16-bit window asks for 16-bit textures. The engine reports the depth of other windows
/// unreliably, so only an exact 16 counts.
Ogre::PixelFormat DefaultPixelFormat(TarnRenderWindowIterator* renderWindows)
{
    bool sixteenBit = false;
    VisitRenderWindows(renderWindows, [&sixteenBit](Ogre::RenderWindow* window) {
        if (window->getColourDepth() == 16)
            sixteenBit = true;
    });
    return sixteenBit ? Ogre::PF_A4R4G4B4 : Ogre::PF_A8R8G8B8;
}

/// Calls visit with the index and render target of every face of the texture.
template <typename Visit>
void VisitFaceTargets(const Ogre::TexturePtr& texture, Visit visit)
{
    for (size_t face = 0; face < texture->getNumFaces(); ++face)
        visit(face, texture->getBuffer(face, 0)->getRenderTarget());
}

/// The engine takes sizes as unsigned numbers; a negative one would ask for a huge texture.
Ogre::uint TextureSide(int value, const char* attribute)
{
    if (value < 0 || value > MAX_TEXTURE_SIDE)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    Ogre::String("Invalid render texture ") + attribute + ": " + Ogre::StringConverter::toString(value),
                    "TarnScene::LoadRenderTextures");
    return static_cast<Ogre::uint>(value);
}

void ReadRenderTextureAttributes(pugi::xml_node element, Ogre::PixelFormat defaultPixelFormat,
                                 TarnRenderTextureInfo& info)
{
    info.name = TarnUtilities::ReadStringAttribute(element, "name", Ogre::BLANKSTRING);
    info.width = TarnUtilities::ReadIntAttribute(element, "width", 512);
    info.height = TarnUtilities::ReadIntAttribute(element, "height", 512);
    info.pixelFormat = TarnUtilities::ReadPixelFormatAttribute(element, "pixelFormat", defaultPixelFormat);
    info.textureType = TarnUtilities::ReadTextureTypeAttribute(element, "textureType", Ogre::TEX_TYPE_2D);
    info.camera = TarnUtilities::ReadStringAttribute(element, "camera", Ogre::BLANKSTRING);
    info.scheme = TarnUtilities::ReadStringAttribute(element, "scheme", Ogre::BLANKSTRING);
    info.clearEveryFrame = TarnUtilities::ReadBoolAttribute(element, "clearEveryFrame", true);
    info.autoUpdate = TarnUtilities::ReadBoolAttribute(element, "autoUpdate", true);
    info.hideRenderObject = TarnUtilities::ReadBoolAttribute(element, "hideRenderObject", true);
    info.renderObjectName = TarnUtilities::ReadStringAttribute(element, "renderObjectName", Ogre::BLANKSTRING);
}

/// Sums what the whole list would take before any texture is made, so that a list too large for
/// memory is refused without first filling it.
void CheckRenderTextureMemory(pugi::xml_node renderTexturesElement, Ogre::PixelFormat defaultPixelFormat)
{
    unsigned long long bytes = 0;
    for (pugi::xml_node element : ChildElements(renderTexturesElement))
    {
        ElementScope scope(element);
        TarnRenderTextureInfo info;
        ReadRenderTextureAttributes(element, defaultPixelFormat, info);
        AddRenderTextureBytes(bytes, info.name, TextureSide(info.width, "width"), TextureSide(info.height, "height"),
                              info.textureType, info.pixelFormat, "TarnScene::LoadRenderTextures");
    }
}

/// A material script that names a render texture leaves an empty texture of that name with the
/// engine before the scene exists; that one makes way (the materials naming it are given the new
/// one, ShowInNamingMaterials). A texture that is loaded or made by hand is a duplicate.
Ogre::TexturePtr CreateRenderTexture(const TarnRenderTextureInfo& info)
{
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    if (const Ogre::TexturePtr named = textures.getByName(info.name, info.resourceGroupName))
    {
        if (named->isManuallyLoaded() || named->getLoadingState() != Ogre::Resource::LOADSTATE_UNLOADED)
            OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM, "Texture with the name " + info.name + " already exists.",
                        "TarnScene::LoadRenderTextures");
        textures.remove(named);
    }
    return textures.createManual(info.name, info.resourceGroupName, info.textureType, TextureSide(info.width, "width"),
                                 TextureSide(info.height, "height"), 0, info.pixelFormat, Ogre::TU_RENDERTARGET,
                                 nullptr, false, 0, Ogre::BLANKSTRING);
}

/// Texture units that name the render texture may already hold the empty texture it replaced,
/// which would show the engine's missing-texture pattern: they are given the render texture.
void ShowInNamingMaterials(const Ogre::TexturePtr& texture)
{
    Ogre::ResourceManager::ResourceMapIterator materials = Ogre::MaterialManager::getSingleton().getResourceIterator();
    while (materials.hasMoreElements())
    {
        const Ogre::MaterialPtr material = Ogre::static_pointer_cast<Ogre::Material>(materials.getNext());
        for (Ogre::Technique* technique : material->getTechniques())
            for (Ogre::Pass* pass : technique->getPasses())
                for (Ogre::TextureUnitState* textureUnit : pass->getTextureUnitStates())
                    if (textureUnit->getTextureName() == texture->getName() &&
                        textureUnit->_getTexturePtr() != texture)
                        textureUnit->setTexture(texture);
    }
}

/// The scheme a texture is drawn with: its own, else the one the scene is drawn with.
const Ogre::String& DrawnScheme(const TarnRenderTextureInfo& info)
{
    return info.scheme.empty() ? SceneDrawnScheme() : info.scheme;
}

/// The texture unit a material entry names, or null when the material or any index is missing.
Ogre::TextureUnitState* FindTextureUnit(const Types::RenderTextureParameters::Material& entry)
{
    if (entry.name.empty())
        return nullptr;
    const Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName(entry.name);
    if (!material || entry.technique >= material->getNumTechniques())
        return nullptr;
    Ogre::Technique* technique = material->getTechnique(entry.technique);
    if (entry.pass >= technique->getNumPasses())
        return nullptr;
    Ogre::Pass* pass = technique->getPass(entry.pass);
    if (entry.textureUnit >= pass->getNumTextureUnitStates())
        return nullptr;
    return pass->getTextureUnitState(entry.textureUnit);
}

/// Gives the texture to every texture unit that the record's material entries name, then hooks
/// the unit up; the unit need not name the texture itself.
template <typename Hook>
void HookMaterials(const TarnRenderTextureInfo& info, Hook hook)
{
    for (const Types::RenderTextureParameters::Material& entry : info.materials)
        if (Ogre::TextureUnitState* textureUnit = FindTextureUnit(entry))
        {
            textureUnit->setTexture(info.texture);
            hook(textureUnit);
        }
}

/// Sets up a viewport of a texture face as the record asks. Overlays (a menu, a cursor) belong to
/// the screen: drawn into a texture they would cover what its camera sees.
Ogre::Viewport* AddFaceViewport(Ogre::RenderTarget* target, Ogre::Camera* camera, const TarnRenderTextureInfo& info)
{
    Ogre::Viewport* viewport = target->addViewport(camera, 0, 0, 0, 1, 1);
    viewport->setClearEveryFrame(info.clearEveryFrame, Ogre::FBT_COLOUR | Ogre::FBT_DEPTH);
    viewport->setBackgroundColour(info.backgroundColour);
    viewport->setMaterialScheme(DrawnScheme(info));
    viewport->setOverlaysEnabled(false);
    return viewport;
}

/// Cube maps are rendered from their render object, else from their camera, else the origin.
Ogre::Vector3 CubePosition(const TarnRenderTextureInfo& info)
{
    if (info.renderObjectNode)
        return info.renderObjectNode->_getDerivedPosition();
    if (info.renderCamera)
        return info.renderCamera->getDerivedPosition();
    return Ogre::Vector3::ZERO;
}

Ogre::String CubeFaceCameraName(const TarnRenderTextureInfo& info, size_t face)
{
    const Ogre::String faceNumber = Ogre::StringConverter::toString(face);
    if (info.renderCamera)
        return info.renderCamera->getName() + "_CubeFaceCamera" + faceNumber;
    return "CubeFaceCamera" + Ogre::StringConverter::toString(cubeFaceCameraCounter++) + "_" + faceNumber;
}

Ogre::Camera* CreateCubeFaceCamera(Ogre::SceneManager* sceneManager, const TarnRenderTextureInfo& info, size_t face,
                                   const Ogre::Vector3& position)
{
    Ogre::Camera* camera = sceneManager->createCamera(CubeFaceCameraName(info, face));
    camera->setAspectRatio(1);
    camera->setFOVy(Ogre::Degree(90));
    DeprecatedEngineCalls::SetCameraPosition(camera, position);
    DeprecatedEngineCalls::SetCameraOrientation(camera, CUBE_FACE_ORIENTATIONS[face]);
    camera->setNearClipDistance(info.renderCamera ? info.renderCamera->getNearClipDistance() : DEFAULT_FACE_NEAR_CLIP);
    camera->setFarClipDistance(info.renderCamera ? info.renderCamera->getFarClipDistance() : DEFAULT_FACE_FAR_CLIP);
    return camera;
}

void FinishCubeMap(Ogre::SceneManager* sceneManager, TarnRenderTextureInfo& info)
{
    const Ogre::Vector3 position = CubePosition(info);
    VisitFaceTargets(info.texture, [&](size_t face, Ogre::RenderTarget* target) {
        Ogre::Camera* camera = CreateCubeFaceCamera(sceneManager, info, face, position);
        info.cubeFaceCameras[face] = camera;
        info.viewports[face] = AddFaceViewport(target, camera, info);
    });
    HookMaterials(info, [](Ogre::TextureUnitState* textureUnit) {
        textureUnit->setEnvironmentMap(true, Ogre::TextureUnitState::ENV_REFLECTION);
    });
}

/// A planar reflection: a plane object of that name lends its movable plane and node; otherwise
/// the scene makes a free plane of the file's plane value, which hides nothing.
void FinishReflection(TarnRenderTextureInfo& info, TarnScene::MovablePlanes& movablePlanes,
                      const Ogre::String& planeName)
{
    std::unique_ptr<Ogre::MovablePlane>& plane = movablePlanes[planeName];
    if (plane)
        info.renderObjectNode = plane->getParentSceneNode();
    else
    {
        plane = std::make_unique<Ogre::MovablePlane>(planeName);
        static_cast<Ogre::Plane&>(*plane) = info.renderPlane;
    }
    info.reflectionPlane = plane.get();
    Ogre::Camera* camera = info.renderCamera;
    HookMaterials(info, [camera](Ogre::TextureUnitState* textureUnit) {
        textureUnit->setProjectiveTexturing(true, camera);
    });
    camera->enableReflection(info.reflectionPlane);
    camera->enableCustomNearClipPlane(info.reflectionPlane);
}

/// The nodes that carry the named entities; names without an entity on a node are skipped.
void ResolveEntityNodes(const TarnScene::Impl& scene, const std::vector<Ogre::String>& names,
                        std::vector<Ogre::SceneNode*>& nodes)
{
    for (const Ogre::String& name : names)
        if (const Ogre::Entity* entity = scene.GetEntity(name))
            if (Ogre::SceneNode* node = entity->getParentSceneNode())
                nodes.push_back(node);
}

void SetNodesVisible(const std::vector<Ogre::SceneNode*>& nodes, bool visible)
{
    for (Ogre::SceneNode* node : nodes)
        node->setVisible(visible, false);
}

} // namespace

void TarnScene::Impl::LoadRenderTextures(pugi::xml_node renderTexturesElement)
{
    ElementScope scope(renderTexturesElement);
    const Ogre::PixelFormat defaultPixelFormat = DefaultPixelFormat(renderWindows);
    CheckRenderTextureMemory(renderTexturesElement, defaultPixelFormat);
    for (pugi::xml_node element : ChildElements(renderTexturesElement))
        ReadOrKeepError(element, [this, element, defaultPixelFormat] { LoadRenderTexture(element, defaultPixelFormat); });
}

void TarnScene::Impl::LoadRenderTexture(pugi::xml_node element, Ogre::PixelFormat defaultPixelFormat)
{
    ElementScope textureScope(element);
    // Kept before its texture exists; one whose texture could not be made is not finished.
    renderTextures.push_back(std::make_unique<RenderTextureInfo>());
    RenderTextureInfo& info = *renderTextures.back();
    renderTextureElements[&info] = element;
    ReadRenderTextureAttributes(element, defaultPixelFormat, info);
    info.backgroundColour = backgroundColour;
    info.resourceGroupName = defaultResourceGroupName;
    for (pugi::xml_node child : ChildElements(element))
    {
        const char* name = child.name();
        if (std::strcmp(name, "backgroundColor") == 0)
            info.backgroundColour = TarnUtilities::LoadColour(child);
        else if (std::strcmp(name, "materials") == 0)
            LoadRenderTextureMaterials(child, info.materials);
        else if (std::strcmp(name, "hiddenObjects") == 0)
            LoadObjectNames(child, "hiddenObject", info.hiddenObjects);
        else if (std::strcmp(name, "exclusiveObjects") == 0)
            LoadObjectNames(child, "exclusiveObject", info.exclusiveObjects);
        else if (std::strcmp(name, "renderPlane") == 0)
            info.renderPlane = TarnUtilities::LoadPlane(child);
    }
    if (callback)
        callback->RenderTextureLoading(&owner, info);

    info.texture = CreateRenderTexture(info);
    ShowInNamingMaterials(info.texture);
    VisitFaceTargets(info.texture, [this, &info](size_t, Ogre::RenderTarget* target) {
        target->setAutoUpdated(info.autoUpdate);
        target->addListener(this);
        renderTargetTextures[target] = &info;
    });
}

void TarnScene::Impl::LoadRenderTextureMaterials(pugi::xml_node materialsElement,
                                           std::vector<Types::RenderTextureParameters::Material>& materials)
{
    ElementScope scope(materialsElement);
    materials.resize(TarnUtilities::CountElements(materialsElement, "material"));
    size_t index = 0;
    for (pugi::xml_node child = materialsElement.child("material"); child && index < materials.size();
         child = child.next_sibling("material"), ++index)
    {
        Types::RenderTextureParameters::Material& material = materials[index];
        material.name = TarnUtilities::ReadStringAttribute(child, "name", Ogre::BLANKSTRING);
        material.technique = static_cast<Ogre::uint16>(TarnUtilities::ReadIntAttribute(child, "technique", 0));
        material.pass = static_cast<Ogre::uint16>(TarnUtilities::ReadIntAttribute(child, "pass", 0));
        material.textureUnit = static_cast<Ogre::uint16>(TarnUtilities::ReadIntAttribute(child, "textureUnit", 0));
    }
}

void TarnScene::Impl::LoadObjectNames(pugi::xml_node element, const char* childName, std::vector<Ogre::String>& names)
{
    ElementScope scope(element);
    names.resize(TarnUtilities::CountElements(element, childName));
    size_t index = 0;
    for (pugi::xml_node child = element.child(childName); child && index < names.size();
         child = child.next_sibling(childName), ++index)
        names[index] = TarnUtilities::ReadStringAttribute(child, "name", Ogre::BLANKSTRING);
}

void TarnScene::Impl::FinishLoadingRenderTextures()
{
    for (; renderTextureCounter < renderTextures.size(); ++renderTextureCounter)
    {
        RenderTextureInfo& info = *renderTextures[renderTextureCounter];
        ReadOrKeepError(renderTextureElements[&info], [this, &info] { FinishLoadingRenderTexture(info); });
    }
    renderTextureElements.clear();
}

void TarnScene::Impl::FinishLoadingRenderTexture(RenderTextureInfo& info)
{
    if (!info.texture)
        return;
    if (!info.scheme.empty())
        Ogre::MaterialManager::getSingleton()._getSchemeIndex(info.scheme);
    info.renderCamera = callback ? callback->RenderTextureCameraNeeded(&owner, info) : nullptr;
    if (!info.renderCamera && !info.camera.empty())
        info.renderCamera = GetCamera(info.camera);

    if (info.textureType == Ogre::TEX_TYPE_2D && info.renderCamera)
    {
        Ogre::RenderTarget* target = info.texture->getBuffer(0, 0)->getRenderTarget();
        info.viewports[0] = AddFaceViewport(target, info.renderCamera, info);
        if (!info.renderObjectName.empty())
            FinishReflection(info, movablePlanes,
                             TarnUtilities::GetMovablePlaneName(objectNamePrefix + info.renderObjectName));
    }
    else if (info.textureType == Ogre::TEX_TYPE_CUBE_MAP)
    {
        if (!info.renderObjectName.empty())
            if (const Ogre::Entity* entity = GetEntity(info.renderObjectName))
                info.renderObjectNode = entity->getParentSceneNode();
        FinishCubeMap(sceneManager, info);
    }
    ResolveRenderTextureObjects(info);
    if (callback)
        callback->RenderTextureCreated(&owner, info);
}

void TarnScene::Impl::ResolveRenderTextureObjects(RenderTextureInfo& renderTexture)
{
    ResolveEntityNodes(*this, renderTexture.hiddenObjects, renderTexture.hiddenObjectNodes);
    SetNodesVisible(renderTexture.hiddenObjectNodes, false);
    ResolveEntityNodes(*this, renderTexture.exclusiveObjects, renderTexture.exclusiveObjectNodes);
    SetNodesVisible(renderTexture.exclusiveObjectNodes, false);
}

void TarnScene::Impl::DestroyRenderTextures()
{
    for (const std::unique_ptr<RenderTextureInfo>& info : renderTextures)
        if (info->texture)
            VisitFaceTargets(info->texture, [this](size_t, Ogre::RenderTarget* target) {
                target->removeListener(this);
                target->removeAllViewports();
            });
    renderTextures.clear();
    renderTargetTextures.clear();
    renderTextureCounter = 0;
}

void TarnScene::Impl::preRenderTargetUpdate(const Ogre::RenderTargetEvent& event)
{
    const auto found = renderTargetTextures.find(event.source);
    if (found == renderTargetTextures.end())
        return;
    RenderTextureInfo& info = *found->second;
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    savedMaterialScheme = materials.getActiveScheme();
    materials.setActiveScheme(DrawnScheme(info));
    if (info.renderObjectNode && info.hideRenderObject)
        info.renderObjectNode->setVisible(false, false);
    SetNodesVisible(info.hiddenObjectNodes, false);
    SetNodesVisible(info.exclusiveObjectNodes, true);
    if (info.textureType == Ogre::TEX_TYPE_CUBE_MAP)
    {
        // The cube follows its render object.
        const Ogre::Vector3 position = CubePosition(info);
        for (Ogre::Camera* camera : info.cubeFaceCameras)
            if (camera)
                DeprecatedEngineCalls::SetCameraPosition(camera, position);
    }
}

void TarnScene::Impl::postRenderTargetUpdate(const Ogre::RenderTargetEvent& event)
{
    const auto found = renderTargetTextures.find(event.source);
    if (found == renderTargetTextures.end())
        return;
    RenderTextureInfo& info = *found->second;
    Ogre::MaterialManager::getSingleton().setActiveScheme(savedMaterialScheme);
    if (info.renderObjectNode && info.hideRenderObject)
        info.renderObjectNode->setVisible(true, false);
    SetNodesVisible(info.hiddenObjectNodes, true);
    SetNodesVisible(info.exclusiveObjectNodes, false);
}

} // namespace Tarn
