// The overlay scene with the board pieces on its text boards, and the level-record helpers of the piece tests.
// Rows top first as in the overlay scene, plus: n a nut, k a coconut, p a pinata, y a candy, q a compass, a a jam
// jar, f a colour flower, i an ice cube, u a sculpture, t a stone, c a cupcake, r a
// refrigerator, b a bottle, m a moves addition, g a bugs jar, x an amanita, s a
// mystery sack, w a snow heap, v a grass tuft, d a dog, e its bone, j a treat, h a hose piece.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/control/smart/SmartRocketPackToken.h"
#include "engine/core/NewPuzzleJson.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/json/JsonRecord.h"
#include "platform/scene/ObjectTemplate.h"
#include "tests/engine/mechanics/OverlayScene.h"

namespace PiecesTest {

using MechanicsTest::GridPoint;

using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::PuzzleTargetType;
using Quorvane::Match3::TokenColor;
namespace M3 = Quorvane::Match3;
namespace Ctl = Quorvane::Match3::Control;

class PieceScene : public MechanicsTest::OverlayScene {
public:
    // The scene's control has no maker table of its own: the kinds of the classic control's table (its bombs and
    // pieces) come from their template resources, as the classic control makes them.
    PieceScene() {
        Ctl::RegisterSmartBombComponentTypes();
        auto& templates = M3Templates::Instance();
        templates.TokenMakers();
        for (const char* kind :
             {"BombMatch4", "BombMatch5", "BombMatch6", "BombMatch7", "RainbowToken", "BugsJarToken",
              "SmartRocketPackToken", "JamJarToken", "MysterySackToken", "ColorMatchToken", "IceCubeToken",
              "SculptureToken", "DogToken", "DogBoneToken", "DogTreatToken", "GrassToken"}) {
            const std::string name = kind;
            templates._tokenMakers->insert_or_assign(
                name, [name] { return Platform::TemplateRegistry::FindOrLoad("Templates/" + name); });
        }
    }

    static const char* KindOf(char c) {
        switch (c) {
            case 'n':
                return "NutToken";
            case 'k':
                return "CocosNutToken";
            case 'p':
                return "PinjataNutToken";
            case 'y':
                return "PinjataCandyToken";
            case 'q':
                return "CompassToken";
            case 'a':
                return "JamJarToken";
            case 'f':
                return "ColorMatchToken";
            case 'i':
                return "IceCubeToken";
            case 'u':
                return "SculptureToken";
            case 't':
                return "StoneToken";
            case 'c':
                return "ColorfulCupcakeToken";
            case 'r':
                return "RefrigeratorToken";
            case 'b':
                return "RefrigeratorBottleToken";
            case 'm':
                return "MovesAdditionToken";
            case 'g':
                return "BugsJarToken";
            case 'x':
                return "AmanitaToken";
            case 's':
                return "MysterySackToken";
            case 'w':
                return "SnowToken";
            case 'v':
                return "GrassToken";
            case 'd':
                return "DogToken";
            case 'e':
                return "DogBoneToken";
            case 'j':
                return "DogTreatToken";
            case 'h':
                return "HoseHandleToken";
            default:
                return nullptr;
        }
    }

    void Board(const std::vector<std::string>& rows, int maxSteps = 20, int colors = 5) {
        std::vector<std::string> plain = rows;
        for (auto& row : plain)
            for (char& c : row)
                if (KindOf(c)) c = '.';
        OverlayScene::Board(plain, maxSteps, colors);
        const int height = static_cast<int>(rows.size());
        for (int row = 0; row < height; ++row) {
            const std::string& line = rows[static_cast<std::size_t>(row)];
            for (int x = 0; x < static_cast<int>(line.size()); ++x)
                if (const char* kind = KindOf(line[static_cast<std::size_t>(x)])) Add({x, height - 1 - row}, kind);
        }
        Core().GoingToPopAttempt.Clear();
    }

    // Refills of cones only (a plain token once in a great while): no cascade reaches the pieces by chance.
    void RefillWithCones() {
        Setting("ConeToken", "tFreq", 1000000);
        M3::M3Gravity::UpdateTokenWeights();
    }

    AbstractToken* Add(GridPoint p, const std::string& kind) { return scene.board->AddByPoint(p, kind); }

    template <class T>
    T* PieceAt(GridPoint p) const {
        return dynamic_cast<T*>(At(p));
    }

    // A pop of the cells from a host piece, then the board settled and refilled; false when it did not settle.
    bool Hit(const std::vector<GridPoint>& cells, AbstractToken* host = nullptr) {
        PopCells(cells, host);
        return Settle();
    }
};

class PieceSceneTest : public ::testing::Test {
protected:
    PieceScene s;
};

// A 5 x 3 level whose colours load as written, with the token records given and the settings.
inline std::string LevelWith(const std::string& records, const std::string& mechanics = "{}",
                             const std::string& targets = "[]") {
    return R"({"width":5,"height":3,"maxRainbowValue":5,"colors":5,"maxSteps":20,"maxTime":0,"targets":)" + targets +
           R"(,"tokens":[)" + records + R"(],"cells":[],"Mechanics":)" + mechanics + "}";
}

inline std::string Ints(const std::string& ints, const std::string& flags = "{}") {
    return R"({"mechanics":[],"mechArgs":{},"mechTokenArgs":{},"flags":)" + flags + R"(,"ints":)" + ints + "}";
}

inline std::string Record(const std::string& name, const std::string& args, int color = 0, int x = 2, int y = 1) {
    return R"({"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(,"name":")" + name + R"(","color":)" +
           std::to_string(color) + R"(,"args":)" + args + "}";
}

inline std::string Written(const PieceScene& s, GridPoint p = {2, 1}) {
    const AbstractToken* token = s.At(p);
    return token ? Platform::ToJsonText(token->ToJson()) : std::string("none");
}

// The arguments the piece at the point writes, "none" without a piece.
inline std::string WrittenArgs(const PieceScene& s, GridPoint p = {2, 1}) {
    const AbstractToken* token = s.At(p);
    if (!token) return "none";
    const auto args = token->ToJson().args;
    return args ? Platform::ToJsonText(*args) : std::string("null");
}

// One piece record of a level: what its arguments are stored as, what the piece writes back, and whether loading
// it warns (a value out of range); -1 leaves the warning unchecked.
struct ArgsCase {
    const char* name;
    std::string stored;
    std::string written;
    int warned = -1;
};

// Each record loaded alone on a level and written back: the piece's arguments as the case says.
inline void ExpectArgsRoundTrip(PieceScene& s, const std::vector<ArgsCase>& cases) {
    for (const ArgsCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.stored);
        const int warnings = Platform::Log::WarningCount();
        ASSERT_TRUE(s.scene.LoadText("pieces-args", LevelWith(Record(c.name, c.stored))));
        EXPECT_EQ(WrittenArgs(s), c.written);
        if (c.warned >= 0) EXPECT_EQ(Platform::Log::WarningCount() > warnings, c.warned == 1);
    }
}

}  // namespace PiecesTest
