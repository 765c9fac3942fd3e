#pragma once

namespace Orbel::Document {

// An idea's position and depth on one layer. Stored in single precision:
// positions handed in as doubles come back as the stored floats widened.
struct IdeaLayerPosition
{
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;

    friend bool operator==(const IdeaLayerPosition& a, const IdeaLayerPosition& b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
};

} // namespace Orbel::Document
