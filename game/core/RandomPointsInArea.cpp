#include "game/core/RandomPointsInArea.h"

#include "engine/log/Log.h"
#include "engine/math/Scalar.h"
#include "engine/random/Random.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace dh {

// Cell (x, y) holds 0 when empty, otherwise the 1-based position in the result of the
// point that lies in it; a cell is small enough to hold at most one point.
struct RandomPointsInArea::Grid {
    int columns;
    int rows;
    std::vector<int> cells;

    Grid(int c, int r) : columns(c), rows(r), cells(static_cast<size_t>(c) * static_cast<size_t>(r), 0) {}
    int& At(int x, int y) {
        return cells[static_cast<size_t>(y) * static_cast<size_t>(columns) + static_cast<size_t>(x)];
    }
    int At(int x, int y) const {
        return cells[static_cast<size_t>(y) * static_cast<size_t>(columns) + static_cast<size_t>(x)];
    }
    // The cell of a point inside the region. Clamped because x / cellSize can round up
    // to the column count for an x just below the region's width.
    int Column(float x, float cellSize) const {
        return std::min(static_cast<int>(x / cellSize), columns - 1);
    }
    int Row(float y, float cellSize) const { return std::min(static_cast<int>(y / cellSize), rows - 1); }
};

namespace {
// A cell's diagonal equals the radius, so two points in one cell would be too close.
constexpr float SQRT2 = 1.4142135f;
} // namespace

std::vector<Vec2> RandomPointsInArea::GeneratePoints(float radius, Vec2 sampleRegionSize,
                                                     int numSamplesBeforeRejection) {
    std::vector<Vec2> points;
    if (!(radius > 0.0f) || !(sampleRegionSize.x > 0.0f) || !(sampleRegionSize.y > 0.0f)) {
        LogTagged("points", "sampling needs a positive radius and region, got radius " +
                                std::to_string(radius) + " and region " + std::to_string(sampleRegionSize.x) +
                                " x " + std::to_string(sampleRegionSize.y));
        return points;
    }
    float cellSize = radius / SQRT2;
    Grid grid(static_cast<int>(std::ceil(sampleRegionSize.x / cellSize)),
              static_cast<int>(std::ceil(sampleRegionSize.y / cellSize)));
    std::vector<Vec2> spawnPoints{sampleRegionSize / 2.0f};

    while (!spawnPoints.empty()) {
        int spawnIndex = Random::Range(0, static_cast<int>(spawnPoints.size()));
        Vec2 spawnCentre = spawnPoints[static_cast<size_t>(spawnIndex)];
        bool candidateAccepted = false;
        for (int i = 0; i < numSamplesBeforeRejection; ++i) {
            float angle = Random::Value() * PI * 2.0f;
            Vec2 dir(std::sin(angle), std::cos(angle));
            Vec2 candidate = spawnCentre + dir * Random::Range(radius, 2.0f * radius);
            if (IsValid(candidate, sampleRegionSize, cellSize, radius, points, grid)) {
                points.push_back(candidate);
                spawnPoints.push_back(candidate);
                grid.At(grid.Column(candidate.x, cellSize), grid.Row(candidate.y, cellSize)) =
                    static_cast<int>(points.size());
                candidateAccepted = true;
                break;
            }
        }
        if (!candidateAccepted)
            spawnPoints.erase(spawnPoints.begin() + spawnIndex);
    }
    return points;
}

bool RandomPointsInArea::IsValid(Vec2 candidate, Vec2 sampleRegionSize, float cellSize, float radius,
                                 const std::vector<Vec2>& points, const Grid& grid) {
    if (!(candidate.x >= 0.0f && candidate.x < sampleRegionSize.x && candidate.y >= 0.0f &&
          candidate.y < sampleRegionSize.y))
        return false;
    int cellX = grid.Column(candidate.x, cellSize);
    int cellY = grid.Row(candidate.y, cellSize);
    int searchStartX = std::max(0, cellX - 2);
    int searchEndX = std::min(cellX + 2, grid.columns - 1);
    int searchStartY = std::max(0, cellY - 2);
    int searchEndY = std::min(cellY + 2, grid.rows - 1);
    for (int x = searchStartX; x <= searchEndX; ++x) {
        for (int y = searchStartY; y <= searchEndY; ++y) {
            int pointIndex = grid.At(x, y) - 1;
            if (pointIndex != -1 &&
                (candidate - points[static_cast<size_t>(pointIndex)]).SqrLength() < radius * radius)
                return false;
        }
    }
    return true;
}

} // namespace dh
