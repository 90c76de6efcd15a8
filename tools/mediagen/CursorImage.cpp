/*
 * Rasterises a polygon into a square RGBA picture and saves it through OGRE. WriteCursorImage
 * walks the pixels row by row, and ShadePixel takes 16 samples in each, testing them against the
 * polygon and measuring how near its edge they lie. Saving needs the engine's image codec to be
 * loaded beforehand.
 */
#include "CursorImage.h"

#include <OgreImage.h>
#include <OgreVector.h>

#include <algorithm>
#include <array>
#include <vector>

namespace MediaGen
{
    namespace
    {
        // The classic arrow, in pixels, tip first, going round counter-clockwise on screen.
        const std::array<Ogre::Vector2, 7> arrow = {{
            {1.0f, 1.0f}, {1.0f, 24.0f}, {6.5f, 19.0f}, {10.0f, 27.5f},
            {14.0f, 26.0f}, {10.5f, 17.5f}, {18.0f, 17.5f},
        }};
        // Measured inwards, since only samples inside the polygon are shaded.
        constexpr float outlineWidth = 1.3f;
        constexpr int samplesPerAxis = 4; // supersampling gives smooth edges
        constexpr unsigned char outlineShade = 16;

        bool InsideArrow(const Ogre::Vector2& p)
        {
            bool inside = false;
            for (size_t i = 0, j = arrow.size() - 1; i < arrow.size(); j = i++)
            {
                const Ogre::Vector2 &a = arrow[i], &b = arrow[j];
                // Counts the edges crossed to the right of p; an odd number means inside. For (5,
                // 10) only the long slanted edge counts, at x = 10.27. The unequal comparisons
                // skip horizontal edges, so the division never meets zero.
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
            }
            return inside;
        }

        float DistanceToOutline(const Ogre::Vector2& p)
        {
            float nearest = 1e9f;
            for (size_t i = 0, j = arrow.size() - 1; i < arrow.size(); j = i++)
            {
                Ogre::Vector2 edge = arrow[i] - arrow[j];
                // The clamp keeps the nearest point on the edge itself instead of on its endless
                // line.
                float along = std::clamp((p - arrow[j]).dotProduct(edge) / edge.squaredLength(), 0.0f, 1.0f);
                nearest = std::min(nearest, p.distance(arrow[j] + edge * along));
            }
            return nearest;
        }

        /// Straight (not premultiplied) RGBA of one pixel from its coverage samples.
        std::array<unsigned char, 4> ShadePixel(int x, int y)
        {
            int covered = 0;
            float brightness = 0.0f;
            for (int sy = 0; sy < samplesPerAxis; ++sy)
                for (int sx = 0; sx < samplesPerAxis; ++sx)
                {
                    Ogre::Vector2 p(x + (sx + 0.5f) / samplesPerAxis, y + (sy + 0.5f) / samplesPerAxis);
                    if (!InsideArrow(p))
                        continue;
                    ++covered;
                    brightness += DistanceToOutline(p) < outlineWidth ? outlineShade : 255.0f;
                }
            if (covered == 0)
                return {0, 0, 0, 0};
            // Averaged over covered samples only, so the transparent part does not darken the
            // edge. With 4 outline and 4 white samples grey is 136 and alpha 128.
            auto grey = static_cast<unsigned char>(brightness / covered + 0.5f);
            auto alpha = static_cast<unsigned char>(255.0f * covered / (samplesPerAxis * samplesPerAxis) + 0.5f);
            return {grey, grey, grey, alpha};
        }
    }

    void WriteCursorImage(const std::string& path)
    {
        std::vector<unsigned char> pixels;
        pixels.reserve(cursorSize * cursorSize * 4);
        for (int y = 0; y < cursorSize; ++y)
            for (int x = 0; x < cursorSize; ++x)
            {
                std::array<unsigned char, 4> rgba = ShadePixel(x, y);
                pixels.insert(pixels.end(), rgba.begin(), rgba.end());
            }
        Ogre::Image image;
        image.loadDynamicImage(pixels.data(), cursorSize, cursorSize, 1, Ogre::PF_BYTE_RGBA);
        image.save(path);
    }
}
