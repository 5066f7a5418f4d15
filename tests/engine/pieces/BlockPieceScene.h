// The piece scene with the kinds that cover a block of cells and the kinds that act once the board has settled:
// their templates come from their resources, as the classic control makes them. Boards are written as text with
// plain tokens; the block pieces are put on afterwards.
#pragma once

#include <string>

#include "tests/engine/pieces/PieceScene.h"

namespace PiecesTest {

class BlockPieceScene : public PieceScene {
public:
    BlockPieceScene() {
        auto& templates = M3Templates::Instance();
        for (const char* kind :
             {"BoomBox", "BagOfLeaves", "SackOfIvy", "Cooler", "TrayToken", "ButterflyToken", "ColoredTractorToken",
              "BlackieOnCarpet", "GunToken", "RocketBasket", "DuplicatorToken", "CountdownToken"}) {
            const std::string name = kind;
            templates._tokenMakers->insert_or_assign(
                name, [name] { return Platform::TemplateRegistry::FindOrLoad("Templates/" + name); });
        }
    }

    template <class T>
    T* Put(GridPoint p) {
        scene.board->RemoveByPoint(p);
        return dynamic_cast<T*>(Add(p, std::string(T::StaticType().name)));
    }

    std::string KindAt(GridPoint p) const {
        const AbstractToken* t = At(p);
        return t ? std::string(t->TypeName()) : std::string("none");
    }

    // Pop requests the piece led.
    int RequestsHostedBy(const AbstractToken* host) const {
        int n = 0;
        for (const auto& request : pops) n += request->host == host;
        return n;
    }
    // Pop requests that popped the piece itself.
    int RequestsPopping(AbstractToken* token) const {
        int n = 0;
        for (const auto& request : pops) n += request->tokens.Contains(token);
        return n;
    }
};

class BlockPieceTest : public ::testing::Test {
protected:
    BlockPieceScene s;
};

}  // namespace PiecesTest
