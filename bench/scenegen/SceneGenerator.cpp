// Writes a scene file of N nodes for the load benchmark, the same bytes for the same seed on any
// machine. It keeps to what both our loader and OGRE's own scene plug-in read alike: nested
// nodes with position, rotation (quaternion) and scale, named entities of small meshes, point
// lights, user data on some nodes and node animations on some. The "blender" style is shaped like
// a real export (six decimals, four meshes, a light every 25 nodes, user data on every tenth), may
// carry names neither loader knows (as a physics exporter writes them) and may sit in a folder
// with other files, as exports do.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace {

/// splitmix64: tiny, and unlike the standard distributions its output is fixed everywhere.
class Random
{
public:
    explicit Random(std::uint64_t seed) : state(seed) {}

    std::uint64_t Next()
    {
        // Only the added constant moves the state, wrapping at 64 bits; the mixing below works on
        // a copy. A seed of 0 is therefore as good as another.
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    /// In [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Between(double low, double high) { return low + (high - low) * Unit(); }
    // The bound must not be 0; the result runs from 0 to bound - 1.
    unsigned Below(unsigned bound) { return static_cast<unsigned>(Next() % bound); }

private:
    std::uint64_t state;
};

const char* const MESHES[] = {"BenchCube.mesh", "BenchPyramid.mesh", "BenchCylinder.mesh", "BenchPlate.mesh"};
const unsigned ANIMATION_EVERY = 25;
const unsigned ANIMATION_NAMES = 8;
const unsigned MAX_DEPTH = 6;

/// What differs between the plain benchmark scenes and the export-shaped ones.
struct Style
{
    int decimals = 4;
    unsigned meshes = 3;
    unsigned lightEvery = 50;
    unsigned userDataEvery = 7;
};

const Style PLAIN_STYLE{};
const Style BLENDER_STYLE{6, 4, 25, 10};

/// The names a physics exporter adds to every node: one element, its attributes, its children.
const char* const UNKNOWN_ATTRIBUTES[] = {"physics_type", "mass", "friction", "restitution", "damping"};
const char* const UNKNOWN_CHILDREN[] = {"sensors", "actuators", "controllers", "properties"};

struct Options
{
    unsigned long nodes = 1000;
    std::uint64_t seed = 1;
    std::string output;
    Style style;
    bool animations = true;
    /// Names neither loader knows, per node.
    unsigned unknownNames = 0;
    /// Other files written beside the scene.
    unsigned long companions = 0;
};

class SceneWriter
{
public:
    SceneWriter(std::ostream& out_, const Options& options)
        : out(out_), style(options.style), animations(options.animations), unknownNames(options.unknownNames),
          random(options.seed), remaining(options.nodes)
    {
    }

    void Write()
    {
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        out << "<scene formatVersion=\"1.0.0\" author=\"tarn_scenegen\">\n";
        out << " <nodes>\n";
        // Each pass starts another top-level node and takes at least that one off the budget, so
        // the loop ends with exactly the number of nodes asked for.
        while (remaining > 0)
            WriteNode(1);
        out << " </nodes>\n";
        out << "</scene>\n";
    }

private:
    void Indent(unsigned depth) { out << std::string(depth + 1, ' '); }

    std::string Real(double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", style.decimals, value);
        return text;
    }

    void WriteVector(const char* element, double x, double y, double z, unsigned depth)
    {
        Indent(depth);
        out << '<' << element << " x=\"" << Real(x) << "\" y=\"" << Real(y) << "\" z=\"" << Real(z) << "\"/>\n";
    }

    // Draws four components and divides them by their length to get a unit quaternion: (0.3, 0, 0,
    // 0.4) has the squared length 0.25, so it is written as (0.6, 0, 0, 0.8).
    void WriteRotation(unsigned depth)
    {
        double q[4];
        double length = 0;
        for (double& component : q)
        {
            component = random.Between(-1, 1);
            length += component * component;
        }
        // Still the squared length here. A quaternion this close to zero has no usable direction,
        // so the identity rotation takes its place and the division stays sound.
        if (length < 1e-6)
        {
            q[0] = q[1] = q[2] = 0;
            q[3] = length = 1;
        }
        length = std::sqrt(length);
        Indent(depth);
        out << "<rotation qx=\"" << Real(q[0] / length) << "\" qy=\"" << Real(q[1] / length) << "\" qz=\""
            << Real(q[2] / length) << "\" qw=\"" << Real(q[3] / length) << "\"/>\n";
    }

    void WriteTransform(unsigned depth)
    {
        WriteVector("position", random.Between(-50, 50), random.Between(-50, 50), random.Between(-50, 50), depth);
        WriteRotation(depth);
        // About one node in four is scaled, by the same factor on all axes. The second draw
        // happens only for those nodes.
        const double scale = random.Below(4) == 0 ? random.Between(0.5, 2) : 1.0;
        WriteVector("scale", scale, scale, scale, depth);
    }

    void WriteEntity(unsigned long index, unsigned depth)
    {
        Indent(depth);
        out << "<entity name=\"e" << index << "\" meshFile=\"" << MESHES[random.Below(style.meshes)] << "\"/>\n";
    }

    void WriteLight(unsigned long index, unsigned depth)
    {
        Indent(depth);
        out << "<light name=\"l" << index << "\" type=\"point\" castShadows=\"false\">\n";
        WriteColour("colourDiffuse", depth + 1);
        WriteColour("colourSpecular", depth + 1);
        Indent(depth);
        out << "</light>\n";
    }

    void WriteColour(const char* element, unsigned depth)
    {
        Indent(depth);
        out << '<' << element << " r=\"" << Real(random.Unit()) << "\" g=\"" << Real(random.Unit()) << "\" b=\""
            << Real(random.Unit()) << "\"/>\n";
    }

    /// Text for our loader, a property for OGRE's: each keeps the user data in its own way.
    void WriteUserData(unsigned long index, unsigned depth)
    {
        Indent(depth);
        out << "<userData><property name=\"part\" type=\"str\" data=\"P-" << index << "\"/>part=P-" << index
            << ";mass=" << Real(random.Between(0.1, 20)) << "</userData>\n";
    }

    /// unknownNames names in all: a "game" element, then its attributes, then empty children.
    void WriteUnknownNames(unsigned depth)
    {
        const unsigned maxAttributes = sizeof UNKNOWN_ATTRIBUTES / sizeof *UNKNOWN_ATTRIBUTES;
        const unsigned attributes = std::min(unknownNames / 2, maxAttributes);
        const unsigned children = unknownNames - 1 - attributes;
        Indent(depth);
        out << "<game";
        for (unsigned attribute = 0; attribute < attributes; ++attribute)
            out << ' ' << UNKNOWN_ATTRIBUTES[attribute] << "=\"" << Real(random.Unit()) << '"';
        out << ">";
        for (unsigned child = 0; child < children; ++child)
            out << '<' << UNKNOWN_CHILDREN[child % (sizeof UNKNOWN_CHILDREN / sizeof *UNKNOWN_CHILDREN)] << "/>";
        out << "</game>\n";
    }

    // Keys stand at 0, 1, 2 and 3 seconds of a 4 second animation. Since 25 leaves 1 when divided
    // by 8, the animated nodes take the names in turn: node 25 gets move1, node 50 move2, node 200
    // move0, and node 225 shares move1 with node 25.
    void WriteAnimation(unsigned long index, unsigned depth)
    {
        Indent(depth);
        out << "<animations>\n";
        Indent(depth + 1);
        out << "<animation name=\"move" << index % ANIMATION_NAMES << "\" enable=\"true\" loop=\"true\" length=\"4\">\n";
        for (int key = 0; key < 4; ++key)
        {
            Indent(depth + 2);
            out << "<keyframe time=\"" << key << "\">\n";
            WriteVector("translation", random.Between(-5, 5), random.Between(-5, 5), random.Between(-5, 5), depth + 3);
            WriteRotation(depth + 3);
            WriteVector("scale", 1, 1, 1, depth + 3);
            Indent(depth + 2);
            out << "</keyframe>\n";
        }
        Indent(depth + 1);
        out << "</animation>\n";
        Indent(depth);
        out << "</animations>\n";
    }

    /// A node and, depth first, its children; the tree is as wide as the budget and the
    /// depth limit allow, like an assembly of parts.
    void WriteNode(unsigned depth)
    {
        const unsigned long index = ++written;
        --remaining;
        Indent(depth);
        out << "<node name=\"n" << index << "\">\n";
        WriteTransform(depth + 1);
        if (random.Below(5) != 0)
            WriteEntity(index, depth + 1);
        if (index % style.lightEvery == 0)
            WriteLight(index, depth + 1);
        if (index % style.userDataEvery == 0)
            WriteUserData(index, depth + 1);
        if (unknownNames > 0)
            WriteUnknownNames(depth + 1);
        if (animations && index % ANIMATION_EVERY == 0)
            WriteAnimation(index, depth + 1);
        const unsigned children = depth < MAX_DEPTH ? random.Below(depth == 1 ? 6 : 4) : 0;
        for (unsigned child = 0; child < children && remaining > 0; ++child)
            WriteNode(depth + 1);
        Indent(depth);
        out << "</node>\n";
    }

    std::ostream& out;
    const Style style;
    const bool animations;
    const unsigned unknownNames;
    Random random;
    unsigned long remaining;
    unsigned long written = 0;
};

int Usage()
{
    std::cerr << "usage: tarn_scenegen --nodes N [--seed S] [--style plain|blender] [--animations yes|no]\n"
                 "                     [--unknown-names K] [--companions C] --output FILE\n"
                 "  --unknown-names: K names (at least 2) neither loader knows on every node\n"
                 "  --companions: C small files written beside the scene, as an export's folder holds\n";
    return 2;
}

bool ParseArguments(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!value)
            return false;
        char* end = nullptr;
        if (std::strcmp(argument, "--nodes") == 0)
            options.nodes = std::strtoul(value, &end, 10);
        else if (std::strcmp(argument, "--seed") == 0)
            options.seed = std::strtoull(value, &end, 10);
        else if (std::strcmp(argument, "--output") == 0)
            options.output = value;
        else if (std::strcmp(argument, "--style") == 0 && std::strcmp(value, "plain") == 0)
            options.style = PLAIN_STYLE;
        else if (std::strcmp(argument, "--style") == 0 && std::strcmp(value, "blender") == 0)
            options.style = BLENDER_STYLE;
        else if (std::strcmp(argument, "--animations") == 0 && std::strcmp(value, "yes") == 0)
            options.animations = true;
        else if (std::strcmp(argument, "--animations") == 0 && std::strcmp(value, "no") == 0)
            options.animations = false;
        else if (std::strcmp(argument, "--unknown-names") == 0)
            options.unknownNames = static_cast<unsigned>(std::strtoul(value, &end, 10));
        else if (std::strcmp(argument, "--companions") == 0)
            options.companions = std::strtoul(value, &end, 10);
        else
            return false;
        if (end && *end)
            return false;
        ++i;
    }
    return options.nodes > 0 && !options.output.empty() && options.unknownNames != 1;
}

/// The other files of an export's folder (textures, meshes, caches): a few bytes each, named so
/// that no loader takes them for anything it reads.
bool WriteCompanions(const Options& options)
{
    const std::string::size_type slash = options.output.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : options.output.substr(0, slash);
    for (unsigned long index = 0; index < options.companions; ++index)
    {
        char name[48];
        std::snprintf(name, sizeof name, "/companion_%05lu.bin", index);
        std::ofstream file(folder + name, std::ios::binary);
        file << "companion " << index << "\n";
        if (!file)
        {
            std::cerr << "tarn_scenegen: cannot write " << folder << name << "\n";
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseArguments(argc, argv, options))
        return Usage();
    std::ofstream out(options.output, std::ios::binary);
    if (!out)
    {
        std::cerr << "tarn_scenegen: cannot write " << options.output << "\n";
        return 1;
    }
    SceneWriter(out, options).Write();
    out.close();
    if (!out)
    {
        std::cerr << "tarn_scenegen: writing " << options.output << " failed\n";
        return 1;
    }
    return WriteCompanions(options) ? 0 : 1;
}
