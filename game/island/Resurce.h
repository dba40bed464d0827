#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/Template.h"
#include "game/island/ResurceItem.h"

#include <string>
#include <utility>
#include <vector>

namespace dh {

// A tree or a rock on the island: a stock of whole units of one resource kind, handed
// out to workers a few units per blow. Each blow shakes the model and throws off one
// group of its pieces; a ring of standing points lets several workers work side by side.
// The resource's own node carries its trigger volume, where the workers' tools are felt.
class Resurce : public Component {
public:
    const std::string& ID() const { return id; }
    void SetID(std::string value) { id = std::move(value); }

    // Second start-up phase: the initialisation, unless a restore has run it already.
    void OnStart() override;

    // The next standing point, in turn round the ring; each call counts one more worker
    // sent here. With no point on the ring, the point of the mesh nearest the resource
    // (the resource's own position when there is no mesh at all).
    Vec3 GetPoint();
    // min(stock left, tryCount), never below 0.
    int AvailableCount(int tryCount) const;
    // Takes up to `count` units out of the stock and returns them as one load.
    ResurceItem ResourceExtraction(int count);
    // One carried piece at the resource, unrotated, with no parent; none (logged) when the
    // template has no carried piece.
    SceneNode* InstResurceBackpack();
    // One blow: the model is put back where it started, shakes in position and rotation,
    // and the last group of pieces breaks off.
    void ExtractionEffect();
    // True, marking the resource dead, once the stock is used up.
    bool CheckDead();
    // The stock left, units: the full stock until the initialisation sets it, so that an
    // island saved before its resources have started records them whole.
    int StockLeft() const { return wasInited ? countResuceCurrent : countResuceTotal; }
    void Dead() { isDead = true; }
    // Brings a fresh resource to a partly harvested state: `currentCount2` units left
    // (stored as given), one group of pieces gone, 0.2 s from now, per missing unit.
    void LoadDestroyedRes(int currentCount2);

    // A worker's tool entering the volume plays the hit effect at the tool's head.
    void OnTriggerEnter(Collider& other) override;

private:
    friend struct ResurceInternals;

    void InitRes();
    void SetPoints();
    void SetGroupsPart();
    void SetDestroyEffect();

    std::string id; // the resource kind id, authored

public:
    int countResuceTotal = 0;   // the full stock, units, >= 0; authored
    int countResuceCurrent = 0; // the stock left, units; the full stock once initialised
    bool isDead = false;        // the stock is exhausted; never cleared

private:
    std::vector<Vec3> points; // standing points round the resource, world space
    int curPoint = 0;         // index of the standing point handed out next

public:
    int curPointTotal = 0;       // standing points handed out since the level last reset it: workers sent
    Ref<SceneNode> modelResurce; // the visible model, the node that shakes; authored

private:
    Vec3 startRot; // the model's world rotation at initialisation, Euler degrees
    Vec3 startPos; // the model's world position at initialisation

public:
    Template resBackpackPrefab;             // one harvested unit on its way into a backpack; authored
    std::vector<Ref<SceneNode>> partsOfRes; // the model's breakable pieces in authored order; authored

private:
    // One group per unit of full stock, the remainder of pieces in the last; the last group
    // breaks off next.
    std::vector<std::vector<Ref<SceneNode>>> groupsPartOfRes;
    bool wasInited = false;
};

} // namespace dh
