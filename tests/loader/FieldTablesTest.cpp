// One field at a time: every row of a table writes a single attribute or child with a value no
// other field of its table has, loads it, and asks the engine for every field of the table. The
// field written must report the row's value and every other field its default, so two fields
// that trade places, or a value that reaches the wrong setter, fail a row. The load that writes
// nothing shows each default.
#include "TarnTestEnvironment.h"

#include "Tarn/TarnDeprecatedEngineCalls.h"
#include "Tarn/TarnScene.h"

#include <OgreBillboardSet.h>
#include <OgreEntity.h>
#include <OgreHardwareBuffer.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreParticleSystem.h>
#include <OgreShadowCameraSetupLiSPSM.h>
#include <OgreShadowCameraSetupPSSM.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TarnTest::LoadedScene;
using TarnTest::SceneXml;

// Getters return double so that flags, counts, enumerators and floats go through one comparison; a
// bool arrives as 1 or 0. The subject is passed in anew for each reading, because every load makes
// a new one and a getter must not hold on to an old scene.
template <typename Subject>
struct Field
{
    // The key that Row::field is matched against, letter for letter, and the label in a failure
    // message. It has to be unique within its table: the lookup takes the first match, so a second
    // field of the same name could not be reached by a row.
    const char* name;
    std::function<double(const Subject&)> get;
    // Expected after the load with empty text and after every row that writes some other field, so
    // one wrong default fails nearly every load of the table.
    double byDefault;
};

// Rows are independent: each one gets a load of its own, and nothing a row writes carries over in
// the text of the next.
struct Row
{
    /// What the row writes into its table's scene.
    const char* text;
    /// The one field it sets, and what the engine then reports for it.
    const char* field;
    // In the unit the getter reports, which need not be the unit in the text. A fog start written
    // as 0.3 is expected as 30000, and a spotlight angle written as 0.5 radians is expected in
    // degrees.
    double value;
};

// Tables are built by brace initialisation in member order: scene, subject, fields, rows and, if
// needed, the clean-up. The clean-up comes last with an empty default so that most tables can
// leave it out; a new member placed before it would shift the initialisers of every table.
template <typename Subject>
struct FieldTable
{
    /// The scene of one row around the row's text.
    std::function<std::string(const std::string& rowText)> scene;
    /// The object whose fields the table reads.
    std::function<const Subject&(const LoadedScene&)> subject;
    // Subject is fixed per table, so fields that live on different engine classes need separate
    // tables, as the plane's entity and the plane's mesh do.
    std::vector<Field<Subject>> fields;
    std::vector<Row> rows;
    /// What a load leaves behind that the next one would trip on (plane meshes).
    std::function<void()> afterEachLoad = [] {};
};

// The tolerance is absolute up to 1 and relative above it: 1e-5 for an expected 0.004, but 1 for
// an expected 100000. This absorbs the rounding of values the engine keeps as float, such as 0.2,
// and still tells a table's values from its defaults. The check is non-fatal, so the remaining
// fields of the load are still compared.
void ExpectField(double actual, double expected, const std::string& xml, const char* field)
{
    EXPECT_NEAR(actual, expected, 1e-5 * std::max(1.0, std::abs(expected))) << field << " after " << xml;
}

// Runs one load more than the table has rows. The scene text goes into each failure message, so a
// failing row can be reproduced from the output alone.
template <typename Subject>
void CheckFieldTable(const FieldTable<Subject>& table)
{
    {
        // Empty text stands for the load that writes nothing, so every scene function must still
        // give well-formed XML for it. The enclosing block ends the life of this loaded scene
        // before the first row is loaded.
        const std::string xml = table.scene("");
        const LoadedScene loaded = TarnTest::LoadSceneText(xml);
        for (const Field<Subject>& field : table.fields)
            ExpectField(field.get(table.subject(loaded)), field.byDefault, xml, field.name);
        // Runs while the loaded scene is still alive, after the last field has been read. It may
        // therefore only drop things the scene can do without, and it must come after the loop
        // because some subjects are the very resource it removes.
        table.afterEachLoad();
    }
    for (const Row& row : table.rows)
    {
        // Both names are C strings, so one is turned into a std::string to compare the text;
        // comparing the pointers would only compare addresses. The iterator stays valid through
        // the row because the table is const.
        const auto written = std::find_if(table.fields.begin(), table.fields.end(), [&](const Field<Subject>& field) {
            return field.name == std::string(row.field);
        });
        // Catches a misspelt field name in a row. Without this branch the iterator would be
        // dereferenced at the end of the vector just below.
        if (written == table.fields.end())
        {
            ADD_FAILURE() << "no field " << row.field;
            // Goes on with the next row, so one bad name does not hide the results of the others.
            continue;
        }
        // A row whose value is the default shows nothing.
        EXPECT_NE(row.value, written->byDefault) << row.text;
        // From here on the row follows the same path as the empty load, with its text put into the
        // scene.
        const std::string xml = table.scene(row.text);
        const LoadedScene loaded = TarnTest::LoadSceneText(xml);
        // The written field is recognised by its address, so exactly one field expects the row's
        // value. For the row range="11" of the light table the four expectations are 11 for range,
        // 1 for constant, 0 for linear and 0 for quadratic.
        for (const Field<Subject>& field : table.fields)
            ExpectField(field.get(table.subject(loaded)), &field == &*written ? row.value : field.byDefault, xml,
                        field.name);
        // Needed after the last row too, as the next table or test may load another plane on a
        // node of the same name.
        table.afterEachLoad();
    }
}

// The node is called N and the objects inside are written without a name, yet the tables look them
// up as N: an object without a name of its own goes by the name of its node. Changing the name
// here means changing every lookup and RemovePlaneMesh.
std::string InNode(const std::string& objects)
{
    return SceneXml("<nodes><node name=\"N\">" + objects + "</node></nodes>");
}

// For settings that belong to the scene as a whole. These scenes have no nodes, so their tables
// read the scene manager or something it holds.
std::string InEnvironment(const std::string& body)
{
    return SceneXml("<environment>" + body + "</environment>");
}

// Shared as the subject of the fog, sky and most shadow tables. It is a plain function so that it
// can be handed to a table by name.
const Ogre::SceneManager& SceneManagerOf(const LoadedScene& loaded)
{
    return *loaded.sceneManager;
}

/// The shadow camera set-up of the loaded scene, as the kind a table reads.
template <typename Setup>
const Setup& ShadowCameraSetupOf(const LoadedScene& loaded)
{
    // The cast gives null both when the scene has no set-up and when it has one of an unrelated
    // kind, and either case ends in the exception below instead of a null dereference inside a
    // getter. GoogleTest reports the exception as a failure of the test.
    const auto* setup = dynamic_cast<const Setup*>(loaded.sceneManager->getShadowCameraSetup().get());
    if (!setup)
        throw std::runtime_error("the shadow camera set-up is of another kind");
    return *setup;
}

// A plane's mesh is registered with the global mesh manager under the node's name and so outlives
// the scene that made it. Left there, it would collide with the mesh of the next load, which has
// the same name and group. Asking first makes the call harmless after scenes without a plane,
// which the flag table relies on.
void RemovePlaneMesh()
{
    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    if (meshes.resourceExists("N", TarnTest::TEST_GROUP))
        meshes.remove("N", TarnTest::TEST_GROUP);
}

// --- Lights ------------------------------------------------------------------------------------

TEST(LightFields, EachAttenuationFactorReachesItsOwnFactor)
{
    // What the element leaves out keeps the engine's factors.
    CheckFieldTable(FieldTable<Ogre::Light>{
        [](const std::string& row) { return InNode("<light><lightAttenuation " + row + " /></light>"); },
        [](const LoadedScene& loaded) -> const Ogre::Light& { return *loaded.sceneManager->getLight("N"); },
        {
            {"range", [](const Ogre::Light& light) { return light.getAttenuationRange(); }, 100000},
            {"constant", [](const Ogre::Light& light) { return light.getAttenuationConstant(); }, 1},
            {"linear", [](const Ogre::Light& light) { return light.getAttenuationLinear(); }, 0},
            {"quadratic", [](const Ogre::Light& light) { return light.getAttenuationQuadric(); }, 0},
        },
        {
            {"range=\"11\"", "range", 11},
            {"constant=\"0.2\"", "constant", 0.2},
            {"linear=\"0.03\"", "linear", 0.03},
            {"quadric=\"0.004\"", "quadratic", 0.004},
        }});
}

// Covers attributes of the light element, attributes of its range child and the two placement
// children in one table, so a child that disturbs an attribute's default also fails.
TEST(LightFields, ASpotlightKeepsTheEnginesConeAndPlacementUntilTheFileSaysOtherwise)
{
    using Tarn::DeprecatedEngineCalls::GetLightDirection;
    using Tarn::DeprecatedEngineCalls::GetLightPosition;
    // The range angles are written in radians and read back in degrees: 0.5 becomes about 28.65
    // and 1.2 about 68.75, both clear of the defaults 30 and 40. The normal of length 2 must come
    // back as 1, which shows that the direction is normalised, and it points away from the default
    // of -1.
    CheckFieldTable(FieldTable<Ogre::Light>{
        // A row ends the start tag itself, so it can write an attribute or a child.
        [](const std::string& row) {
            // The start tag is left open for the row to close. The row power="2.5"> gives a light
            // with an attribute and no child, while a row that begins with > closes the tag at
            // once and goes on with a child. Empty text closes nothing, so the > is supplied here.
            return InNode("<light type=\"spot\" " + (row.empty() ? std::string(">") : row) + "</light>");
        },
        [](const LoadedScene& loaded) -> const Ogre::Light& { return *loaded.sceneManager->getLight("N"); },
        {
            {"power", [](const Ogre::Light& light) { return light.getPowerScale(); }, 1},
            {"cast shadows", [](const Ogre::Light& light) { return light.getCastShadows() ? 1 : 0; }, 1},
            {"inner", [](const Ogre::Light& light) { return light.getSpotlightInnerAngle().valueDegrees(); }, 30},
            {"outer", [](const Ogre::Light& light) { return light.getSpotlightOuterAngle().valueDegrees(); }, 40},
            {"falloff", [](const Ogre::Light& light) { return light.getSpotlightFalloff(); }, 1},
            {"position x", [](const Ogre::Light& light) { return GetLightPosition(&light).x; }, 0},
            {"direction z", [](const Ogre::Light& light) { return GetLightDirection(&light).z; }, -1},
        },
        {
            {"power=\"2.5\">", "power", 2.5},
            {"castShadows=\"false\">", "cast shadows", 0},
            {"><lightRange inner=\"0.5\" />", "inner", Ogre::Radian(0.5f).valueDegrees()},
            {"><lightRange outer=\"1.2\" />", "outer", Ogre::Radian(1.2f).valueDegrees()},
            {"><lightRange falloff=\"3\" />", "falloff", 3},
            {"><position x=\"4\" y=\"0\" z=\"0\" />", "position x", 4},
            {"><normal x=\"0\" y=\"0\" z=\"2\" />", "direction z", 1},
        }});
}

// --- Cameras -----------------------------------------------------------------------------------

TEST(CameraFields, ProjectionAttributesReachTheirOwnSetting)
{
    // The field of view is written and read in radians, so 0.7 goes through unchanged. At an
    // expected 1.33 the tolerance is 1.33e-5, so a default of 4/3 would fail the aspect ratio.
    CheckFieldTable(FieldTable<Ogre::Camera>{
        [](const std::string& row) { return InNode("<camera " + row + " />"); },
        [](const LoadedScene& loaded) -> const Ogre::Camera& { return *loaded.sceneManager->getCamera("N"); },
        {
            {"vertical field of view", [](const Ogre::Camera& camera) { return camera.getFOVy().valueRadians(); },
             Ogre::Math::HALF_PI},
            {"aspect ratio", [](const Ogre::Camera& camera) { return camera.getAspectRatio(); }, 1.33},
        },
        {
            {"fov=\"0.7\"", "vertical field of view", 0.7},
            {"aspectRatio=\"1.9\"", "aspect ratio", 1.9},
        }});
}

// Each row writes one distance and leaves the other out, so it also shows that a clipping element
// with a single attribute leaves the other plane at its default.
TEST(CameraFields, ClippingDistancesReachTheirOwnPlane)
{
    // The far default of 100000 is the same distance the linear fog table multiplies its fractions
    // by; if it changes, the expected fog start and end change with it.
    CheckFieldTable(FieldTable<Ogre::Camera>{
        [](const std::string& row) { return InNode("<camera><clipping " + row + " /></camera>"); },
        [](const LoadedScene& loaded) -> const Ogre::Camera& { return *loaded.sceneManager->getCamera("N"); },
        {
            {"near clip distance", [](const Ogre::Camera& camera) { return camera.getNearClipDistance(); }, 1},
            {"far clip distance", [](const Ogre::Camera& camera) { return camera.getFarClipDistance(); }, 100000},
        },
        {
            {"near=\"0.4\"", "near clip distance", 0.4},
            {"far=\"800\"", "far clip distance", 800},
        }});
}

// --- Particle systems --------------------------------------------------------------------------

TEST(ParticleSystemFields, RenderingAttributesReachTheirOwnSetting)
{
    // The template named by file must be among the test resources, since every row creates the
    // system from it. Rendering distance 0 is the engine's way of saying no limit, and the queue
    // is compared by its number, so 62 only has to differ from the main queue.
    CheckFieldTable(FieldTable<Ogre::ParticleSystem>{
        [](const std::string& row) { return InNode("<particleSystem file=\"Test/Sparks\" " + row + " />"); },
        [](const LoadedScene& loaded) -> const Ogre::ParticleSystem& {
            return *loaded.sceneManager->getParticleSystem("N");
        },
        {
            {"rendering distance",
             [](const Ogre::ParticleSystem& system) { return system.getRenderingDistance(); }, 0},
            {"render queue", [](const Ogre::ParticleSystem& system) { return system.getRenderQueueGroup(); },
             Ogre::RENDER_QUEUE_MAIN},
        },
        {
            {"renderingDistance=\"37\"", "rendering distance", 37},
            {"renderQueue=\"62\"", "render queue", 62},
        }});
}

// --- Flags every movable object takes ----------------------------------------------------------

TEST(ObjectFlagFields, EveryKindTakesEachFlagAlone)
{
    // What differs between the kinds: the markup and the starting visibility. The fields and the
    // other two rows are the same for all six.
    struct Kind
    {
        // The %s marks where the row's attributes go. It is replaced as text and not used as a
        // printf format, and each kind needs exactly one.
        const char* object;
        // Decides both the expected default and what the visibility row writes. The row has to
        // write the opposite of the default, or the check that a row differs from its default
        // would fail.
        bool shownByDefault;
    };
    // The engine makes a camera hidden, as every frustum.
    const Kind kinds[] = {
        {"<entity meshFile=\"TestCube.mesh\" %s />", true},
        {"<light %s />", true},
        {"<camera %s />", false},
        {"<particleSystem file=\"Test/Sparks\" %s />", true},
        {"<billboardSet %s />", true},
        {"<plane %s><normal x=\"0\" y=\"1\" z=\"0\" /></plane>", true},
    };
    // A new table is built for each kind, because the scene text, one default and one row depend
    // on it.
    for (const Kind& kind : kinds)
    {
        // The field names are the same for each kind, so the trace adds the element's markup to a
        // failure.
        SCOPED_TRACE(kind.object);
        const std::string object = kind.object;
        // The object is taken from the loader's own record and read as its base class, so one
        // table serves kinds that the scene manager hands out through different getters. The flag
        // values 21 and 42 have no bit in common (010101 and 101010), so a mix-up or a merge of
        // the two masks shows. The mesh clean-up is given to each kind but finds something only
        // after the plane.
        CheckFieldTable(FieldTable<Ogre::MovableObject>{
            [object](const std::string& row) {
                // Works on a copy, because replace changes the string and the template is needed
                // again for the next row. With visible="false" the text <light %s /> becomes
                // <light visible="false" />, and the 2 is the length of the mark.
                std::string text = object;
                return InNode(text.replace(text.find("%s"), 2, row));
            },
            [](const LoadedScene& loaded) -> const Ogre::MovableObject& {
                return *loaded.scene->GetLoadedObjects().at("N");
            },
            {
                {"query flags", [](const Ogre::MovableObject& movable) { return movable.getQueryFlags(); },
                 static_cast<double>(Ogre::MovableObject::getDefaultQueryFlags())},
                {"visibility flags",
                 [](const Ogre::MovableObject& movable) { return movable.getVisibilityFlags(); },
                 static_cast<double>(Ogre::MovableObject::getDefaultVisibilityFlags())},
                {"visible", [](const Ogre::MovableObject& movable) { return movable.getVisible(); },
                 kind.shownByDefault ? 1.0 : 0.0},
            },
            {
                {"queryFlags=\"21\"", "query flags", 21},
                {"visibilityFlags=\"42\"", "visibility flags", 42},
                kind.shownByDefault ? Row{"visible=\"false\"", "visible", 0} : Row{"visible=\"true\"", "visible", 1},
            },
            RemovePlaneMesh});
    }
}

// --- Billboard sets ----------------------------------------------------------------------------

TEST(BillboardSetFields, EachSwitchAndTheRenderingDistanceReachTheirOwnSetting)
{
    // The four switches are read as 1 or 0. The pool switch is on by default and the other three
    // are off, so its row writes false and theirs write true; the same word in all four would
    // leave some rows at their default.
    CheckFieldTable(FieldTable<Ogre::BillboardSet>{
        [](const std::string& row) { return InNode("<billboardSet " + row + " />"); },
        [](const LoadedScene& loaded) -> const Ogre::BillboardSet& {
            return *loaded.sceneManager->getBillboardSet("N");
        },
        {
            {"pool grows", [](const Ogre::BillboardSet& set) { return set.getAutoextend(); }, 1},
            {"culled one by one", [](const Ogre::BillboardSet& set) { return set.getCullIndividually(); }, 0},
            {"sorted", [](const Ogre::BillboardSet& set) { return set.getSortingEnabled(); }, 0},
            {"accurate facing", [](const Ogre::BillboardSet& set) { return set.getUseAccurateFacing(); }, 0},
            {"rendering distance", [](const Ogre::BillboardSet& set) { return set.getRenderingDistance(); }, 0},
        },
        {
            {"autoExtendPool=\"false\"", "pool grows", 0},
            {"cullIndividual=\"true\"", "culled one by one", 1},
            {"sort=\"true\"", "sorted", 1},
            {"accurateFacing=\"true\"", "accurate facing", 1},
            {"renderingDistance=\"45\"", "rendering distance", 45},
        }});
}

// --- Planes ------------------------------------------------------------------------------------

TEST(PlaneFields, ShadowsDistanceAndMovablePlaneReachTheirOwnSetting)
{
    // The last field counts what is attached to the entity's parent node, as the entity itself
    // cannot tell whether a movable plane was made: two objects by default, and one when the file
    // turns the movable plane off. Anything else attached to that node would change both numbers.
    CheckFieldTable(FieldTable<Ogre::Entity>{
        [](const std::string& row) { return InNode("<plane " + row + "><normal x=\"0\" y=\"1\" z=\"0\" /></plane>"); },
        [](const LoadedScene& loaded) -> const Ogre::Entity& { return *loaded.sceneManager->getEntity("N"); },
        {
            {"casts shadows", [](const Ogre::Entity& entity) { return entity.getCastShadows(); }, 1},
            {"rendering distance", [](const Ogre::Entity& entity) { return entity.getRenderingDistance(); }, 0},
            // The movable plane hangs on the node beside the entity.
            {"objects on the node",
             [](const Ogre::Entity& entity) { return entity.getParentSceneNode()->numAttachedObjects(); }, 2},
        },
        {
            {"castShadows=\"false\"", "casts shadows", 0},
            {"renderingDistance=\"55\"", "rendering distance", 55},
            {"movablePlane=\"false\"", "objects on the node", 1},
        },
        RemovePlaneMesh});
}

/// The values of one vertex element of every vertex of a mesh's shared vertices, read back from
/// the copy the engine keeps in memory.
std::vector<Ogre::Vector4> VertexValues(const Ogre::Mesh& mesh, Ogre::VertexElementSemantic semantic)
{
    // Stays empty when the mesh has no such element, and callers have to cope with that. The mesh
    // must have shared vertex data, which is used without a check.
    std::vector<Ogre::Vector4> values;
    const Ogre::VertexData* vertices = mesh.sharedVertexData;
    // No index is given, so for texture coordinates this finds the first set only. The tiling
    // fields therefore describe set 0, however many sets the mesh has.
    const Ogre::VertexElement* element = vertices->vertexDeclaration->findElementBySemantic(semantic);
    if (!element)
        return values;
    // Elements may be spread over several buffers, so the buffer is found through the element's
    // own source number.
    const Ogre::HardwareVertexBufferSharedPtr& buffer = vertices->vertexBufferBinding->getBuffer(element->getSource());
    // The guard unlocks the buffer when the function returns, also if adding to the vector throws.
    // The lock is read-only because the mesh is only inspected.
    Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    const unsigned char* vertex = static_cast<const unsigned char*>(lock.pData);
    // Steps by the size of a whole vertex, as the elements of one vertex lie side by side in the
    // buffer. With three floats of position, three of normal and two of texture coordinates, a
    // step is 32 bytes, and the element's offset picks the part wanted.
    for (size_t index = 0; index < vertices->vertexCount; ++index, vertex += buffer->getVertexSize())
    {
        // Valid only for elements stored as floats; a packed colour or a short type would be
        // misread here.
        const auto* floats = reinterpret_cast<const float*>(vertex + element->getOffset());
        Ogre::Vector4 value(0, 0, 0, 0);
        // Only as many floats are read as the element has, so reading does not run into the next
        // element. A position fills x, y and z, a texture coordinate fills x and y, and the rest
        // stay 0.
        const unsigned short components = Ogre::VertexElement::getTypeCount(element->getType());
        for (unsigned short component = 0; component < components; ++component)
            value[component] = floats[component];
        values.push_back(value);
    }
    return values;
}

/// How far the mesh's vertices reach along one axis (0 x, 1 y, 2 z) or texture coordinate.
double Extent(const Ogre::Mesh& mesh, Ogre::VertexElementSemantic semantic, size_t axis)
{
    // The set keeps its values in order, so the last less the first is the largest less the
    // smallest. A width of 10 centred on the origin runs from -5 to 5 and gives 10; a u tiling of
    // 2.5 runs over a range of 2.5. A mesh without the element gives 0.
    std::set<float> seen;
    for (const Ogre::Vector4& value : VertexValues(mesh, semantic))
        seen.insert(value[axis]);
    return seen.empty() ? 0 : *seen.rbegin() - *seen.begin();
}

/// How many rows of vertices the mesh has along one axis, less one: its segments there.
double Segments(const Ogre::Mesh& mesh, size_t axis)
{
    // Counts distinct coordinates, which works because vertices of one row share exactly the same
    // float; a plane turned away from the axes would give more values than rows. Three segments
    // have four rows of vertices, so four values less one gives 3.
    std::set<float> seen;
    for (const Ogre::Vector4& value : VertexValues(mesh, Ogre::VES_POSITION))
        seen.insert(value[axis]);
    // Converted before the subtraction, so a mesh without vertices gives -1 and not a huge
    // unsigned number.
    return static_cast<double>(seen.size()) - 1;
}

TEST(PlaneFields, EachMeshAttributeShapesItsOwnPartOfTheMesh)
{
    // A plane facing up with the default up vector (z): width along x, height along z.
    CheckFieldTable(FieldTable<Ogre::Mesh>{
        [](const std::string& row) { return InNode("<plane " + row + "><normal x=\"0\" y=\"1\" z=\"0\" /></plane>"); },
        [](const LoadedScene&) -> const Ogre::Mesh& {
            // Looked up by name in the global manager, not through the loaded scene. If the mesh
            // of an earlier row were still registered, this could measure the wrong one, so the
            // clean-up after each load matters here.
            return *Ogre::MeshManager::getSingleton().getByName("N", TarnTest::TEST_GROUP);
        },
        {
            {"width", [](const Ogre::Mesh& mesh) { return Extent(mesh, Ogre::VES_POSITION, 0); }, 10},
            {"height", [](const Ogre::Mesh& mesh) { return Extent(mesh, Ogre::VES_POSITION, 2); }, 10},
            {"distance along the normal",
             [](const Ogre::Mesh& mesh) { return VertexValues(mesh, Ogre::VES_POSITION).at(0).y; }, 0},
            {"x segments", [](const Ogre::Mesh& mesh) { return Segments(mesh, 0); }, 1},
            {"y segments", [](const Ogre::Mesh& mesh) { return Segments(mesh, 2); }, 1},
            {"u tiling", [](const Ogre::Mesh& mesh) { return Extent(mesh, Ogre::VES_TEXTURE_COORDINATES, 0); }, 1},
            {"v tiling", [](const Ogre::Mesh& mesh) { return Extent(mesh, Ogre::VES_TEXTURE_COORDINATES, 1); }, 1},
            {"texture coordinate sets",
             [](const Ogre::Mesh& mesh) {
                 // Both the count so far and the index of the next set to ask for. With one set,
                 // index 0 is found and index 1 is not, so the loop ends at 1. It relies on the
                 // sets being numbered from 0 without gaps.
                 unsigned short sets = 0;
                 while (mesh.sharedVertexData->vertexDeclaration->findElementBySemantic(Ogre::VES_TEXTURE_COORDINATES,
                                                                                        sets))
                     ++sets;
                 return sets;
             },
             1},
            {"normals",
             [](const Ogre::Mesh& mesh) {
                 // A mesh built without normals has no such element in its declaration, so its
                 // presence is what the attribute controls.
                 return mesh.sharedVertexData->vertexDeclaration->findElementBySemantic(Ogre::VES_NORMAL) != nullptr;
             },
             1},
        },
        {
            {"width=\"6.5\"", "width", 6.5},
            {"height=\"7.5\"", "height", 7.5},
            {"distance=\"2.25\"", "distance along the normal", 2.25},
            {"xSegments=\"3\"", "x segments", 3},
            {"ySegments=\"4\"", "y segments", 4},
            {"uTile=\"2.5\"", "u tiling", 2.5},
            {"vTile=\"3.5\"", "v tiling", 3.5},
            {"numTexCoordSets=\"2\"", "texture coordinate sets", 2},
            {"normals=\"false\"", "normals", 0},
        },
        RemovePlaneMesh});
}

// --- Nodes -------------------------------------------------------------------------------------

TEST(NodeFields, EachScaleAxisReachesItsOwnAxis)
{
    // Each row writes the other two axes at 1, so only one of them differs from the default.
    CheckFieldTable(FieldTable<Ogre::SceneNode>{
        [](const std::string& row) { return SceneXml("<nodes><node name=\"N\">" + row + "</node></nodes>"); },
        [](const LoadedScene& loaded) -> const Ogre::SceneNode& { return *loaded.sceneManager->getSceneNode("N"); },
        {
            {"scale x", [](const Ogre::SceneNode& node) { return node.getScale().x; }, 1},
            {"scale y", [](const Ogre::SceneNode& node) { return node.getScale().y; }, 1},
            {"scale z", [](const Ogre::SceneNode& node) { return node.getScale().z; }, 1},
        },
        {
            {"<scale x=\"2.5\" y=\"1\" z=\"1\" />", "scale x", 2.5},
            {"<scale x=\"1\" y=\"3.5\" z=\"1\" />", "scale y", 3.5},
            {"<scale x=\"1\" y=\"1\" z=\"4.5\" />", "scale z", 4.5},
        }});
}

// --- Fog ---------------------------------------------------------------------------------------

TEST(FogFields, EachFogAttributeReachesItsOwnSetting)
{
    // Linear fog is given as fractions of the far clip distance, 100000 without clipping.
    CheckFieldTable(FieldTable<Ogre::SceneManager>{
        [](const std::string& row) { return InEnvironment("<fog mode=\"linear\" " + row + " />"); },
        SceneManagerOf,
        {
            {"density", [](const Ogre::SceneManager& engine) { return engine.getFogDensity(); }, 0.001},
            {"start", [](const Ogre::SceneManager& engine) { return engine.getFogStart(); }, 0},
            {"end", [](const Ogre::SceneManager& engine) { return engine.getFogEnd(); }, 100000},
        },
        {
            {"expDensity=\"0.0025\"", "density", 0.0025},
            {"linearStart=\"0.3\"", "start", 30000},
            {"linearEnd=\"0.6\"", "end", 60000},
        }});
}

// The rows for red, green and blue leave out the alpha attribute, and alpha must still read 1, so
// they also show that a colour without alpha is opaque.
TEST(FogFields, EachColourChannelReachesItsOwnChannel)
{
    // Fog is white unless coloured; each row writes the other channels at 1.
    CheckFieldTable(FieldTable<Ogre::SceneManager>{
        [](const std::string& row) { return InEnvironment("<fog mode=\"exp\">" + row + "</fog>"); },
        SceneManagerOf,
        {
            {"red", [](const Ogre::SceneManager& engine) { return engine.getFogColour().r; }, 1},
            {"green", [](const Ogre::SceneManager& engine) { return engine.getFogColour().g; }, 1},
            {"blue", [](const Ogre::SceneManager& engine) { return engine.getFogColour().b; }, 1},
            {"alpha", [](const Ogre::SceneManager& engine) { return engine.getFogColour().a; }, 1},
        },
        {
            {"<colourDiffuse r=\"0.2\" g=\"1\" b=\"1\" />", "red", 0.2},
            {"<colourDiffuse r=\"1\" g=\"0.3\" b=\"1\" />", "green", 0.3},
            {"<colourDiffuse r=\"1\" g=\"1\" b=\"0.4\" />", "blue", 0.4},
            {"<colourDiffuse r=\"1\" g=\"1\" b=\"1\" a=\"0.5\" />", "alpha", 0.5},
        }});
}

// --- Skies -------------------------------------------------------------------------------------

TEST(SkyFields, SkyBoxAttributesReachTheirOwnSetting)
{
    // The row that disables the sky still expects a distance of 5000: the parameters are recorded
    // even when the box is not shown.
    CheckFieldTable(FieldTable<Ogre::SceneManager>{
        [](const std::string& row) { return InEnvironment("<skyBox material=\"Test/Red\" " + row + " />"); },
        SceneManagerOf,
        {
            {"enabled", [](const Ogre::SceneManager& engine) { return engine.isSkyBoxEnabled(); }, 1},
            {"distance",
             [](const Ogre::SceneManager& engine) { return engine.getSkyBoxGenParameters().skyBoxDistance; }, 5000},
        },
        {
            {"enable=\"false\"", "enabled", 0},
            {"distance=\"350\"", "distance", 350},
        }});
}

// The x and y segments share the default 16, so only the rows can tell them apart: writing 7 for x
// must leave y at 16, and writing 12 for y must leave x at 16.
TEST(SkyFields, SkyDomeAttributesReachTheirOwnSetting)
{
    // Apart from the switch, the values come from the generation parameters the scene manager
    // keeps, so the dome's geometry need not be measured. They must hold their defaults in the
    // disabled row too.
    CheckFieldTable(FieldTable<Ogre::SceneManager>{
        [](const std::string& row) { return InEnvironment("<skyDome material=\"Test/Blue\" " + row + " />"); },
        SceneManagerOf,
        {
            {"enabled", [](const Ogre::SceneManager& engine) { return engine.isSkyDomeEnabled(); }, 1},
            {"curvature",
             [](const Ogre::SceneManager& engine) { return engine.getSkyDomeGenParameters().skyDomeCurvature; }, 10},
            {"tiling",
             [](const Ogre::SceneManager& engine) { return engine.getSkyDomeGenParameters().skyDomeTiling; }, 8},
            {"distance",
             [](const Ogre::SceneManager& engine) { return engine.getSkyDomeGenParameters().skyDomeDistance; }, 4000},
            {"x segments",
             [](const Ogre::SceneManager& engine) { return engine.getSkyDomeGenParameters().skyDomeXSegments; }, 16},
            {"y segments",
             [](const Ogre::SceneManager& engine) { return engine.getSkyDomeGenParameters().skyDomeYSegments; }, 16},
        },
        {
            {"enable=\"false\"", "enabled", 0},
            {"curvature=\"5.5\"", "curvature", 5.5},
            {"tiling=\"3.5\"", "tiling", 3.5},
            {"distance=\"900\"", "distance", 900},
            {"xSegments=\"7\"", "x segments", 7},
            {"ySegments=\"12\"", "y segments", 12},
        }});
}

// Has an attribute name or two in common with the box and the dome but other defaults, for example
// a tiling of 10 against the dome's 8, so values borrowed from another sky's reader would fail.
TEST(SkyFields, SkyPlaneAttributesReachTheirOwnSetting)
{
    // Bow is the one number here that defaults to 0, which is a flat plane; its row of 2.5 must
    // leave both segment counts at 1.
    CheckFieldTable(FieldTable<Ogre::SceneManager>{
        [](const std::string& row) { return InEnvironment("<skyPlane material=\"Test/Red\" " + row + " />"); },
        SceneManagerOf,
        {
            {"enabled", [](const Ogre::SceneManager& engine) { return engine.isSkyPlaneEnabled(); }, 1},
            {"scale",
             [](const Ogre::SceneManager& engine) { return engine.getSkyPlaneGenParameters().skyPlaneScale; }, 1000},
            {"bow", [](const Ogre::SceneManager& engine) { return engine.getSkyPlaneGenParameters().skyPlaneBow; }, 0},
            {"tiling",
             [](const Ogre::SceneManager& engine) { return engine.getSkyPlaneGenParameters().skyPlaneTiling; }, 10},
            {"x segments",
             [](const Ogre::SceneManager& engine) { return engine.getSkyPlaneGenParameters().skyPlaneXSegments; }, 1},
            {"y segments",
             [](const Ogre::SceneManager& engine) { return engine.getSkyPlaneGenParameters().skyPlaneYSegments; }, 1},
        },
        {
            {"enable=\"false\"", "enabled", 0},
            {"scale=\"450\"", "scale", 450},
            {"bow=\"2.5\"", "bow", 2.5},
            {"tiling=\"4.5\"", "tiling", 4.5},
            {"xSegments=\"3\"", "x segments", 3},
            {"ySegments=\"5\"", "y segments", 5},
        }});
}

// The engine keeps no flag to ask for, so the draw order is judged by the render queue of what was
// created.
TEST(SkyFields, EachSkyIsDrawnFirstUnlessToldOtherwise)
{
    // Pairs the name of an element with the engine call that finds its node; the attribute under
    // test is the same for each sky.
    struct Sky
    {
        const char* element;
        // A pointer to a const member function, so that it can be called on the const scene
        // manager that the getters receive.
        Ogre::SceneNode* (Ogre::SceneManager::*node)() const;
    };
    // Every sky is drawn by the objects on its node, all in one render queue.
    const Sky skies[] = {
        {"skyBox", &Ogre::SceneManager::getSkyBoxNode},
        {"skyDome", &Ogre::SceneManager::getSkyDomeNode},
        {"skyPlane", &Ogre::SceneManager::getSkyPlaneNode},
    };
    // One table per sky, as both the scene text and the getter depend on it.
    for (const Sky& sky : skies)
    {
        SCOPED_TRACE(sky.element);
        const std::string element = sky.element;
        // Copied into a local so that the getter can capture it by value, as the element's name is
        // captured above.
        const auto node = sky.node;
        CheckFieldTable(FieldTable<Ogre::SceneManager>{
            [element](const std::string& row) {
                return InEnvironment("<" + element + " material=\"Test/Red\" " + row + " />");
            },
            SceneManagerOf,
            {
                {"drawn first",
                 [node](const Ogre::SceneManager& engine) {
                     // The parentheses around engine.*node are required, since a call binds
                     // tighter than .* does. Only the first object on the node is looked at, so
                     // the node and at least one object must exist. The comparison yields 1 or 0:
                     // the row with false shows that the queue is not the early one, but not which
                     // queue it is.
                     return (engine.*node)()->getAttachedObject(0)->getRenderQueueGroup() ==
                            Ogre::RENDER_QUEUE_SKIES_EARLY;
                 },
                 1},
            },
            {
                {"drawFirst=\"false\"", "drawn first", 0},
            }});
    }
}

// --- Shadows -----------------------------------------------------------------------------------

TEST(ShadowFields, ShadowAttributesReachTheirOwnSetting)
{
    // The technique is written in every load, so that shadow textures are in use and the rows
    // differ in nothing but the attribute tested.
    CheckFieldTable(FieldTable<Ogre::SceneManager>{
        [](const std::string& row) {
            // The row's text goes inside the start tag of an element without children, so this
            // table can only test attributes; the tables below put theirs into child elements.
            return InEnvironment("<shadows technique=\"textureModulative\" " + row + " />");
        },
        SceneManagerOf,
        {
            {"self shadow", [](const Ogre::SceneManager& engine) { return engine.getShadowTextureSelfShadow(); }, 1},
            {"far distance", [](const Ogre::SceneManager& engine) { return engine.getShadowFarDistance(); }, 0},
        },
        {
            {"selfShadow=\"false\"", "self shadow", 0},
            {"farDistance=\"250\"", "far distance", 250},
        }});
}

// Unlike the fog colour rows, each row writes a single channel and leaves the others out, so it
// also shows that a missing channel counts as 0. With r="0.35" alone, green and blue must read 0.
TEST(ShadowFields, EachShadowColourChannelReachesItsOwnChannel)
{
    // Shadows are black unless coloured, whatever colour the engine had.
    CheckFieldTable(FieldTable<Ogre::SceneManager>{
        [](const std::string& row) {
            return InEnvironment("<shadows technique=\"textureModulative\">" + row + "</shadows>");
        },
        SceneManagerOf,
        {
            {"red", [](const Ogre::SceneManager& engine) { return engine.getShadowColour().r; }, 0},
            {"green", [](const Ogre::SceneManager& engine) { return engine.getShadowColour().g; }, 0},
            {"blue", [](const Ogre::SceneManager& engine) { return engine.getShadowColour().b; }, 0},
        },
        {
            {"<colourShadow r=\"0.35\" />", "red", 0.35},
            {"<colourShadow g=\"0.45\" />", "green", 0.45},
            {"<colourShadow b=\"0.55\" />", "blue", 0.55},
        }});
}

TEST(ShadowFields, ShadowTextureAttributesReachTheirOwnSetting)
{
    // The test window allows render to texture of any size.
    CheckFieldTable(FieldTable<Ogre::SceneManager>{
        [](const std::string& row) {
            // Size is read from the first texture's configuration and count from the length of the
            // list. The row with count 3 must leave the first width at 512, and the row with size
            // 256 must leave two textures.
            return InEnvironment("<shadows technique=\"textureModulative\"><shadowTextures " + row + " /></shadows>");
        },
        SceneManagerOf,
        {
            {"size",
             [](const Ogre::SceneManager& engine) { return engine.getShadowTextureConfigList().at(0).width; }, 512},
            {"count", [](const Ogre::SceneManager& engine) { return engine.getShadowTextureConfigList().size(); }, 2},
            {"offset", [](const Ogre::SceneManager& engine) { return engine.getShadowDirLightTextureOffset(); }, 0.6},
        },
        {
            {"size=\"256\"", "size", 256},
            {"count=\"3\"", "count", 3},
            {"offset=\"0.45\"", "offset", 0.45},
        }});
}

// Both switches are on by default, so their rows turn them off one at a time, and each must leave
// the other at 1.
TEST(ShadowFields, LiSPSMSetupAttributesReachTheirOwnSetting)
{
    // The subject throws if the loader made an unrelated set-up, so the type attribute is tested
    // along with the fields.
    CheckFieldTable(FieldTable<Ogre::LiSPSMShadowCameraSetup>{
        [](const std::string& row) {
            return InEnvironment("<shadows technique=\"textureModulative\"><shadowCameraSetup type=\"lispsm\" " + row +
                                 " /></shadows>");
        },
        ShadowCameraSetupOf<Ogre::LiSPSMShadowCameraSetup>,
        {
            {"aggressive focus region",
             [](const Ogre::LiSPSMShadowCameraSetup& setup) { return setup.getUseAggressiveFocusRegion(); }, 1},
            {"simple optimal adjust",
             [](const Ogre::LiSPSMShadowCameraSetup& setup) { return setup.getUseSimpleOptimalAdjust(); }, 1},
            {"light direction threshold",
             [](const Ogre::LiSPSMShadowCameraSetup& setup) {
                 // Read in radians, the unit the attribute is written in, so 0.6 comes back as
                 // 0.6. Below 1 the tolerance is a plain 1e-5, which is why the default is given
                 // to so many digits.
                 return setup.getCameraLightDirectionThreshold().valueRadians();
             },
             0.45102623},
        },
        {
            {"useAggressiveFocusRegion=\"false\"", "aggressive focus region", 0},
            {"useSimpleOptimalAdjust=\"false\"", "simple optimal adjust", 0},
            {"lightDirectionThreshold=\"0.6\"", "light direction threshold", 0.6},
        }});
}

// The first and last split points stand for the near and far distance. Points between them depend
// on the count and on both distances, so they would move in several rows and are not asked for.
TEST(ShadowFields, PSSMSetupAttributesReachTheirOwnSetting)
{
    // Raising the count from 3 to 4 adds a point in between but must leave the ends at 100 and
    // 100000. Writing a near distance of 7 moves only the first point, and a far distance of 600
    // only the last.
    CheckFieldTable(FieldTable<Ogre::PSSMShadowCameraSetup>{
        [](const std::string& row) {
            return InEnvironment("<shadows technique=\"textureModulative\"><shadowCameraSetup type=\"pssm\" " + row +
                                 " /></shadows>");
        },
        ShadowCameraSetupOf<Ogre::PSSMShadowCameraSetup>,
        {
            {"aggressive focus region",
             [](const Ogre::PSSMShadowCameraSetup& setup) { return setup.getUseAggressiveFocusRegion(); }, 1},
            {"split count", [](const Ogre::PSSMShadowCameraSetup& setup) { return setup.getSplitCount(); }, 3},
            {"first split point",
             [](const Ogre::PSSMShadowCameraSetup& setup) { return setup.getSplitPoints().front(); }, 100},
            {"last split point",
             [](const Ogre::PSSMShadowCameraSetup& setup) { return setup.getSplitPoints().back(); }, 100000},
            {"split padding", [](const Ogre::PSSMShadowCameraSetup& setup) { return setup.getSplitPadding(); }, 1},
        },
        {
            {"useAggressiveFocusRegion=\"false\"", "aggressive focus region", 0},
            {"splitCount=\"4\"", "split count", 4},
            {"splitNearDistance=\"7\"", "first split point", 7},
            {"splitFarDistance=\"600\"", "last split point", 600},
            {"splitPadding=\"2.5\"", "split padding", 2.5},
        }});
}

} // namespace
