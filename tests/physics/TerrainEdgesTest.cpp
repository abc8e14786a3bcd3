// The ground's table of inner edges, filled where contacts need it, holds for every triangle what
// Bullet's routine makes when it fills the whole table at once, in whatever order it is asked.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/internal/LazyEdgeHeightfield.h"

namespace dh {
namespace {

TEST(TerrainEdges, FilledBlockByBlockTheyMatchTheWholeTable) {
    struct Grid {
        int columns, rows;
        btVector3 scale;
    };
    // Sizes that leave part blocks at the far edges; square and stretched cells.
    const Grid grids[] = {{41, 37, {5, 1, 5}}, {18, 50, {2, 1.5f, 3}}};
    for (const Grid& g : grids) {
        SCOPED_TRACE(std::to_string(g.columns) + " x " + std::to_string(g.rows));
        // Flat ground by a road, an embankment, rolling hills and a sharp ridge.
        std::vector<float> heights;
        float lo = 1e9f, hi = -1e9f;
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.columns; ++c) {
                const float x = static_cast<float>(c), z = static_cast<float>(r);
                float h = c < g.columns / 4 ? 0.5f : 0.5f + 2 * std::sin(0.3f * x) * std::cos(0.2f * z);
                if (c == g.columns / 2) h += 3;
                heights.push_back(h);
                lo = std::min(lo, h);
                hi = std::max(hi, h);
            }

        btHeightfieldTerrainShape whole(g.columns, g.rows, heights.data(), lo, hi, 1, false);
        whole.setLocalScaling(g.scale);
        btTriangleInfoMap all;
        btGenerateInternalEdgeInfo(&whole, &all);

        btTriangleInfoMap some;
        internal::LazyEdgeHeightfield lazy(g.columns, g.rows, heights.data(), lo, hi, &some);
        lazy.setLocalScaling(g.scale);
        EXPECT_EQ(some.size(), 0);  // nothing is made before a contact asks
        // From the far corner back, asking for each triangle of every cell.
        for (int r = g.rows - 2; r >= 0; --r)
            for (int c = g.columns - 2; c >= 0; --c)
                for (int k = 1; k >= 0; --k) lazy.PrepareEdges(2 * c + k, r);

        ASSERT_GT(all.size(), 0);
        EXPECT_EQ(some.size(), all.size());
        for (int i = 0; i < all.size(); ++i) {
            const btTriangleInfo* want = all.getAtIndex(i);
            const btTriangleInfo* got = some.find(all.getKeyAtIndex(i));
            ASSERT_NE(got, nullptr) << "entry " << i;
            EXPECT_EQ(got->m_flags, want->m_flags);
            EXPECT_EQ(got->m_edgeV0V1Angle, want->m_edgeV0V1Angle);
            EXPECT_EQ(got->m_edgeV1V2Angle, want->m_edgeV1V2Angle);
            EXPECT_EQ(got->m_edgeV2V0Angle, want->m_edgeV2V0Angle);
        }
    }
}

}  // namespace
}  // namespace dh
