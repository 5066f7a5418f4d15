// Undoable token steps of the line mode: swapping two cells, turning a line bomb round, and the empty step.
// Owned by the controls subsystem; the line control keeps them on its undo stacks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/M3Scanner.h"
#include "engine/core/OrderedSet.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3 {
class AbstractToken;
}

namespace Quorvane::Match3::Control {

class ITokenAction {
public:
    virtual ~ITokenAction() = default;
    virtual void Do() = 0;
    virtual void Undo() = 0;
};

// A piece that can be turned into its mirrored kind (a line bomb and its other direction).
class IInvertibleToken {
public:
    virtual ~IInvertibleToken() = default;
    virtual std::string InvertedTokenName() const = 0;
};

class SwapTokenAction : public ITokenAction {
public:
    using TokenList = Utils::CollectionUtils::OrderedSet<AbstractToken*>;

    // Lifts a token back up into the line being drawn; the line control installs it.
    static inline std::function<void(AbstractToken*)> PutUp;

    SwapTokenAction(Platform::GridPoint p1, Platform::GridPoint p2, std::shared_ptr<TokenList> tokens)
        : _p1(p1), _p2(p2), _tokens(std::move(tokens)) {}

    void Do() override { Swap(_p1, _p2); }
    void Undo() override;

    // Exchanges the tokens of two cells in the model and puts both on their new cells at once.
    static void Swap(Platform::GridPoint p1, Platform::GridPoint p2);

private:
    Platform::GridPoint _p1;
    Platform::GridPoint _p2;
    std::shared_ptr<TokenList> _tokens;
};

class RotateBombAction : public ITokenAction {
public:
    explicit RotateBombAction(Platform::GridPoint point) : _point(point) {}
    void Do() override { Toggle(); }
    void Undo() override { Toggle(); }

private:
    void Toggle();
    Platform::GridPoint _point;
};

class NullAction : public ITokenAction {
public:
    void Do() override {}
    void Undo() override {}
};

// Pairs of (possible move, number) compared by the move alone.
struct Comparer {
    using Pair = std::pair<M3Scanner::ScannerResult, int>;
    bool operator()(const Pair& a, const Pair& b) const;
    std::size_t operator()(const Pair& p) const;
};

}  // namespace Quorvane::Match3::Control
