// The table of what each element of scene and model files is read with. It lists the names the
// readers look up, in the places they look them up: the format's own, those of OGRE's dotScene
// DTD in the DTD's places (some of which the loader keeps or drops without a word: a node's
// "isTarget", an entity's "static"), and those of older exporters and a scene editor that the
// readers take where the format's own name is absent. A reader that learns a name learns it here
// too, or its files are warned about.
#include "Tarn/TarnVocabularyTable.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace Tarn {
namespace Vocabulary {

namespace {

/// One row: its name, the attributes an element of the row reads and the children it reads.
/// Attributes and children are lists of words. A child is "name" (read as the row of that name),
/// "name=row", "*=row" (any child whose name the list does not give) or "..." (the content is the
/// file's own and is not looked at, though the children the list gives are read). A word ending
/// in "@scene" or "@model" counts in that kind of file only.
struct RowText
{
    const char* name;
    const char* attributes;
    const char* children;
};

// Rows in no particular order; the first words of a list are the format's, the later ones the
// DTD's and other exporters'.
const RowText rowTexts[] = {
    // --- the scene element and its sections ----------------------------------------------------
    {"scene",
     "id formatVersion minOgreVersion exporterVersion author application upAxis unitsPerMeter unitType sceneManager",
     "nodes externals externalUserData terrain light camera queryFlags visibilityFlags instancedGeometries "
     "staticGeometries portalConnectedZones environment renderTextures resourceLocations userData userDataReference "
     "terrainGroup"},
    {"nodes", "", "node modelInstance=node position=vector rotation quaternion scale=vector"},
    {"node", "name modelFile modelName id visibility isTarget",
     "userDataReference userData position=vector rotation quaternion scale=vector lookTarget@scene trackTarget@scene "
     "node modelInstance=node@scene entity light camera particleSystem billboardSet plane animations"},
    {"lookTarget", "nodeName relativeTo", "position=vector localDirection=vector"},
    {"trackTarget", "nodeName", "offset=vector localDirection=vector"},
    {"animations", "", "animation"},
    {"animation", "name enable loop length interpolationMode rotationInterpolationMode", "keyframe"},
    {"keyframe", "time", "translation=vector rotation quaternion scale=vector"},

    // --- objects ---------------------------------------------------------------------------------
    {"entity",
     "name id queryFlags visibilityFlags visible meshFile materialFile skeletonAnimationBlendMode castShadows "
     "renderQueue renderingDistance receiveShadows material static instanced",
     "vertexBuffer=buffer indexBuffer=buffer userDataReference userData noteTracks customParameters subentities "
     "boneAttachments"},
    {"buffer", "usage useShadow", ""},
    {"subentities", "", "subentity *=subentity"},
    {"subentity", "index materialName", ""},
    {"customParameters", "", "customParameter"},
    {"customParameter", "id x y z w", ""},
    // A scene reads every child of "boneAttachments" as a bone attachment, a model only those of
    // that name.
    {"boneAttachments", "", "boneAttachment *=boneAttachment@scene"},
    {"boneAttachment", "bone name@model",
     "position=vector rotation quaternion scale=vector entity light camera particleSystem billboardSet plane"},
    {"light", "name id queryFlags visibilityFlags visible type castShadows power powerScale",
     "colourDiffuse=colour colourSpecular=colour lightRange lightAttenuation position=vector normal=vector "
     "userDataReference userData noteTracks lightSourceSize direction=vector directionVector=vector"},
    {"lightRange", "inner outer falloff", ""},
    {"lightAttenuation", "range constant linear quadric quadratic", ""},
    {"lightSourceSize", "width height", ""},
    {"camera", "name id queryFlags visibilityFlags visible fov aspectRatio projectionType orthoWidth orthoHeight",
     "clipping position=vector rotation quaternion normal=vector lookTarget@scene trackTarget@scene userDataReference "
     "userData noteTracks"},
    {"clipping", "near far nearPlaneDist farPlaneDist", ""},
    {"particleSystem",
     "name id queryFlags visibilityFlags visible file renderQueue renderingDistance receiveShadows@model template",
     "userDataReference userData noteTracks customParameters@model"},
    {"billboardSet",
     "name id queryFlags visibilityFlags visible material width height type origin rotationType poolSize "
     "autoExtendPool cullIndividual sort accurateFacing renderQueue renderingDistance receiveShadows@model",
     "billboard commonDirection=vector commonUpVector=vector customParameters userDataReference userData noteTracks"},
    {"billboard", "width height rotation id",
     "position=vector rotation quaternion colourDiffuse=colour texCoordRectangle"},
    {"texCoordRectangle", "left top right bottom", ""},
    {"plane",
     "name id queryFlags visibilityFlags visible distance width height xSegments ySegments numTexCoordSets uTile "
     "vTile material normals movablePlane castShadows renderQueue renderingDistance receiveShadows",
     "normal=vector upVector=vector vertexBuffer=buffer indexBuffer=buffer userDataReference userData noteTracks "
     "customParameters"},

    // --- the environment ---------------------------------------------------------------------------
    {"environment", "", "fog skyBox skyDome skyPlane clipping colourAmbient=colour colourBackground=colour shadows"},
    {"fog", "expDensity linearStart linearEnd mode density start end", "colourDiffuse=colour colour"},
    {"skyBox", "enable material distance drawFirst", "rotation quaternion userDataReference userData animations"},
    {"skyDome", "enable material curvature tiling distance drawFirst xSegments ySegments",
     "rotation quaternion userDataReference userData animations"},
    {"skyPlane", "enable material planeX planeY planeZ planeD scale bow tiling drawFirst xSegments ySegments",
     "rotation quaternion userDataReference userData animations"},
    // "useDepthTexture" belongs to "shadows", not to "shadowTextures".
    {"shadows", "technique selfShadow farDistance useDepthTexture",
     "shadowTextures colourShadow=colour shadowCameraSetup"},
    {"shadowTextures", "size count offset fadeStart fadeEnd shadowCasterMaterial shadowReceiverMaterial", ""},
    {"shadowCameraSetup",
     "type useAggressiveFocusRegion useSimpleOptimalAdjust optimalAdjustFactor lightDirectionThreshold "
     "splitReduction splitFarDistance splitNearDistance splitCount splitPadding planeX planeY planeZ planeD",
     ""},

    // --- render textures: every child of "renderTextures" is one -----------------------------------
    {"renderTextures", "", "renderTexture *=renderTexture"},
    {"renderTexture",
     "name width height pixelFormat textureType camera scheme clearEveryFrame autoUpdate hideRenderObject "
     "renderObjectName",
     "backgroundColor=colour materials hiddenObjects exclusiveObjects renderPlane"},
    {"materials", "", "material"},
    {"material", "name technique pass textureUnit", ""},
    {"hiddenObjects", "", "hiddenObject=objectName"},
    {"exclusiveObjects", "", "exclusiveObject=objectName"},
    {"objectName", "name", ""},
    {"renderPlane", "x y z d", ""},

    // --- externals, terrain, flag names, geometry, resource locations ------------------------------
    {"externals", "", "item"},
    {"item", "name type",
     "file position=vector rotation quaternion scale=vector boundingVolume userDataReference userData noteTracks"},
    {"file", "name", ""},
    // Faces and their vertices are read by their order, whatever their names.
    {"boundingVolume", "type radius height faceCount", "size=vector faces"},
    {"faces", "", "face *=face"},
    {"face", "", "vertex=vector *=vector"},
    {"externalUserData", "", "userData=externalUserDataEntry"},
    {"externalUserDataEntry", "type name id userDataReference", "..."},
    {"terrain", "renderQueue dataFile x y", "userDataReference userData"},
    {"terrainGroup", "size worldSize", "terrain"},
    {"queryFlags", "", "queryFlag=flagName"},
    {"visibilityFlags", "", "visibilityFlag=flagName"},
    {"flagName", "name bit", ""},
    {"instancedGeometries", "", "instancedGeometry"},
    {"instancedGeometry", "name castShadows visible renderQueue renderingDistance batchCount",
     "origin=vector dimensions=vector entities"},
    {"staticGeometries", "", "staticGeometry"},
    {"staticGeometry", "name castShadows visible renderQueue renderingDistance",
     "origin=vector dimensions=vector entities"},
    {"entities", "", "entity=geometryEntity"},
    {"geometryEntity", "meshFile", "position=vector rotation quaternion scale=vector subentities"},
    {"portalConnectedZones", "", "..."},
    {"resourceLocations", "", "resourceLocation"},
    {"resourceLocation", "name type recursive", ""},

    // --- extra data ----------------------------------------------------------------------------
    {"userDataReference", "id", ""},
    // Text, or the DTD's typed "property" elements, among whatever else the file keeps there.
    {"userData", "", "property ..."},
    {"property", "name type data", ""},
    {"noteTracks", "", "noteTrack"},
    {"noteTrack", "name", "note"},
    {"note", "time", ""},

    // --- values --------------------------------------------------------------------------------
    {"vector", "x y z", ""},
    {"colour", "r g b a", ""},
    {"rotation", "qx qy qz qw axisX axisY axisZ angle angleX angleY angleZ order", ""},
    // Older exporters' orientation names its components plainly, and takes the rotation's forms too.
    {"quaternion", "qx qy qz qw axisX axisY axisZ angle angleX angleY angleZ order x y z w", ""},
};

const std::string_view ANY_CHILD = "*";
const std::string_view FREE_CONTENT = "...";

/// One word of a list: a name, the row a child is read as, and the kinds of file it counts in.
struct Word
{
    std::string_view name;
    std::string_view row;
    bool inScenes = true;
    bool inModels = true;
};

std::vector<Word> WordsOf(std::string_view list, bool children)
{
    std::vector<Word> words;
    while (!list.empty())
    {
        const size_t start = list.find_first_not_of(' ');
        if (start == std::string_view::npos)
            break;
        list.remove_prefix(start);
        std::string_view text = list.substr(0, list.find(' '));
        list.remove_prefix(text.size());
        Word word;
        const size_t mark = text.find('@');
        if (mark != std::string_view::npos)
        {
            const std::string_view kind = text.substr(mark + 1);
            word.inScenes = kind == "scene";
            word.inModels = kind == "model";
            text = text.substr(0, mark);
        }
        const size_t equals = children ? text.find('=') : std::string_view::npos;
        word.name = text.substr(0, equals);
        word.row = equals == std::string_view::npos ? word.name : text.substr(equals + 1);
        words.push_back(word);
    }
    return words;
}

/// The words of every row, read once.
struct RowWords
{
    std::vector<Word> attributes;
    std::vector<Word> children;
};

const std::vector<RowWords>& Rows()
{
    static const std::vector<RowWords> rows = [] {
        std::vector<RowWords> words;
        for (const RowText& row : rowTexts)
            words.push_back(RowWords{WordsOf(row.attributes, false), WordsOf(row.children, true)});
        return words;
    }();
    return rows;
}

/// Every name of one sort the table gives, once, in order.
class Names
{
public:
    explicit Names(bool children)
    {
        for (const RowWords& row : Rows())
            for (const Word& word : children ? row.children : row.attributes)
                if (word.name != ANY_CHILD && word.name != FREE_CONTENT)
                    names.push_back(word.name);
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
    }

    bool Has(std::string_view name) const { return std::binary_search(names.begin(), names.end(), name); }

private:
    std::vector<std::string_view> names;
};

const Names& ElementNames()
{
    static const Names names(true);
    return names;
}

const Names& AttributeNames()
{
    static const Names names(false);
    return names;
}

/// The row of that name, NOT_READ when the table has none.
Row RowNamed(std::string_view name)
{
    typedef std::pair<std::string_view, Row> Named;
    static const std::vector<Named> byName = [] {
        std::vector<Named> rows;
        for (size_t index = 0; index < std::size(rowTexts); ++index)
            rows.emplace_back(rowTexts[index].name, static_cast<Row>(index + 1));
        // A second row of a name stays behind the first, where Problems finds it.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Named& a, const Named& b) { return a.first < b.first; });
        return rows;
    }();
    const auto found = std::lower_bound(byName.begin(), byName.end(), name,
                                        [](const Named& row, std::string_view key) { return row.first < key; });
    return found != byName.end() && found->first == name ? found->second : NOT_READ;
}

bool CountsIn(const Word& word, FileKind fileKind)
{
    return fileKind == SCENE_FILE ? word.inScenes : word.inModels;
}

} // namespace

bool Table::IsElementName(const char* name)
{
    return ElementNames().Has(name);
}

bool Table::IsAttributeName(const char* name)
{
    return AttributeNames().Has(name);
}

Table::Entry Table::EntryOf(std::string_view name, Row row)
{
    return Entry{name.data(), static_cast<std::uint8_t>(name.size()), row};
}

void Table::Fill(Index& index, const std::vector<std::vector<Entry>>& byRow)
{
    index.starts.clear();
    index.entries.clear();
    std::vector<size_t> buckets;
    for (const std::vector<Entry>& entries : byRow)
    {
        buckets.clear();
        for (const Entry& entry : entries)
            buckets.push_back(BucketOf(static_cast<unsigned char>(entry.name[0]),
                                       entry.length > 1 ? static_cast<unsigned char>(entry.name[1]) : 0));
        for (size_t bucket = 0; bucket < BUCKETS; ++bucket)
        {
            index.starts.push_back(static_cast<std::uint16_t>(index.entries.size()));
            for (size_t entry = 0; entry < entries.size(); ++entry)
                if (buckets[entry] == bucket)
                    index.entries.push_back(entries[entry]);
        }
    }
    index.starts.push_back(static_cast<std::uint16_t>(index.entries.size()));
}

Table::Table(FileKind fileKind)
{
    const size_t rowCount = std::size(rowTexts) + 1;
    std::vector<std::vector<Entry>> childrenByRow(rowCount);
    std::vector<std::vector<Entry>> attributesByRow(rowCount);
    anyChild.assign(rowCount, NOT_READ);
    freeContent.assign(rowCount, 0);
    for (size_t index = 0; index < std::size(rowTexts); ++index)
    {
        const size_t row = index + 1;
        for (const Word& attribute : Rows()[index].attributes)
            if (CountsIn(attribute, fileKind))
                attributesByRow[row].push_back(EntryOf(attribute.name, NOT_READ));
        for (const Word& child : Rows()[index].children)
        {
            if (!CountsIn(child, fileKind))
                continue;
            if (child.name == FREE_CONTENT)
                freeContent[row] = 1;
            else if (child.name == ANY_CHILD)
                anyChild[row] = RowNamed(child.row);
            else
                childrenByRow[row].push_back(EntryOf(child.name, RowNamed(child.row)));
        }
    }
    Fill(children, childrenByRow);
    Fill(attributes, attributesByRow);
    // A model file's top element is one of its nodes.
    top = RowNamed(fileKind == SCENE_FILE ? "scene" : "node");
    nodes = RowNamed("nodes");
}

const Table& Table::Of(FileKind fileKind)
{
    if (fileKind == SCENE_FILE)
    {
        static const Table scenes(SCENE_FILE);
        return scenes;
    }
    static const Table models(MODEL_FILE);
    return models;
}

std::vector<std::string> Table::Problems()
{
    std::vector<std::string> problems;
    if (std::size(rowTexts) >= 255)
        problems.push_back("more rows than a Row can number");
    for (size_t index = 0; index < std::size(rowTexts); ++index)
    {
        const RowText& row = rowTexts[index];
        const std::string where = std::string("row \"") + row.name + "\": ";
        if (RowNamed(row.name) != index + 1)
            problems.push_back(where + "a second row of that name");
        for (const bool listsChildren : {false, true})
        {
            std::vector<std::string_view> seen;
            for (const Word& word : listsChildren ? Rows()[index].children : Rows()[index].attributes)
            {
                const std::string what = (listsChildren ? "child " : "attribute ") + std::string(word.name);
                if (!listsChildren || word.name != ANY_CHILD)
                {
                    for (const std::string_view earlier : seen)
                        if (earlier == word.name)
                            problems.push_back(where + what + " given twice");
                    seen.push_back(word.name);
                }
                if (word.name.size() > 255)
                    problems.push_back(where + what + " is longer than an entry's length can say");
                if (!word.inScenes && !word.inModels)
                    problems.push_back(where + what + " has a mark that is neither @scene nor @model");
                if (listsChildren && word.name != FREE_CONTENT && RowNamed(word.row) == NOT_READ)
                    problems.push_back(where + what + " is read as \"" + std::string(word.row) +
                                       "\", which has no row");
            }
        }
    }
    return problems;
}

} // namespace Vocabulary
} // namespace Tarn
