// One piece of a hose (goal Hose): a chain of pieces through neighbouring cells, its tail end in a hole (index 0)
// and its head the highest index. Any pop beside or on a piece of the hose takes its head; the piece at the hole
// goes last and counts the hose. Owned by the board pieces.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"
#include "engine/core/GoalFacts.h"

namespace Platform {
class SpriteView;
}

namespace Quorvane::Match3 {

class HoseHandleToken : public AbstractToken,
                        public ICollectableMechanic,
                        public ICanUpdateTarget,
                        public IHoseSegment {
    PLATFORM_TYPE(HoseHandleToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.HoseHandleToken")

public:
    static const std::array<Platform::GridPoint, 4> MainDirections;  // N, E, S, W
    static inline Platform::GridPoint prevInsertPoint{0, 0};         // the editor's previous hose insertion

    Platform::SpriteView* hoseImage = nullptr;  // "Scaler/Hose"
    Platform::SpriteView* holeImage = nullptr;  // "Scaler/Hole"
    int _hostX = 0;
    int _hostY = 0;
    int _index = 0;
    bool _isPopped = false;       // a pop request was made for it as its hose's head
    bool _didShowDebris = false;  // its own last hit has run
    /// The pop request that has already taken a head of this piece's hose: one request takes one head, however
    /// many of the hose's pieces it reaches.
    std::weak_ptr<PopContext> _takenBy;

    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::Hose;
    }
    void UpdateTarget() override;
    bool CanChangeCollectableNumber() const override { return false; }

    int Index() const override { return _index; }
    void SetIndex(int value);
    void SetNotTail() { UpdateView(); }
    /// "hostX,hostY".
    std::string GetHostId() const override;
    bool HasSameHost(const HoseHandleToken& other) const;
    /// The first neighbour, N, E, S, W, of the same hose with the index; none otherwise.
    HoseHandleToken* FindTokenAroundWithIndex(int index) const;
    /// The head of start's hose: followed piece by piece from start.
    static HoseHandleToken* GetLastToken(HoseHandleToken* start);

    /// Draws the piece as a body or tail piece, turned along its neighbours.
    void UpdateView();
    /// Draws the piece as the head of its hose.
    void SetHead();

    JsonArgs GetArgs() const override;
    /// Laying a hose cell by cell: the new piece becomes the head of the hose it touches.
    void RunOnEditorInsert() override;
    void Clear() override;
    bool IsFixed() const override { return true; }
    bool IsInteractive() const override { return false; }
    /// Only the head leaves.
    bool CanBeRemovedByThisPop() const override;
    void LoadArgsImpl(const JsonArgs& args) override;
    /// Whichever piece is hit, the head is taken.
    void OnPop() override;
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;
    OrderedSet<std::string> ProhibitOverwriteBy() const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPuzzleLoaded();
    void TurnToward(const HoseHandleToken* other);
    void PopHead(HoseHandleToken& head);
    bool TakenByThisPop(const HoseHandleToken& head) const;
    Platform::EventToken _loadedToken = 0;
};

}  // namespace Quorvane::Match3
